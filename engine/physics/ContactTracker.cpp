#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

enum class Phase { Enter, Stay, Exit };

// Alive, enabled and active: a destroyed component is never active and enabled (it is marked
// destroyed before it dies), so its handle, far from it in memory, need not be read.
bool Valid(const Collider& c) {
    return c.isActiveAndEnabled();
}

glm::vec3 VelocityOf(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->velocity : glm::vec3(0.0f);
}

// Asks for what a delivery reads of an object ahead of it: its components and contact hooks.
void PrefetchComponents(const GameObject& go) {
    const auto& components = go.Components();
    __builtin_prefetch(&components);
    __builtin_prefetch(reinterpret_cast<const char*>(&components) +
                       sizeof(components));  // the hooks after it
}

// What `self` learns about `other`; pair normals point from b towards a, so b's side flips them.
Collision MakeCollision(const Collider& self, Collider& other, const std::vector<ContactPoint>* points,
                        bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    if (points) {
        collision.contacts = *points;
        if (!selfIsA) {
            for (ContactPoint& p : collision.contacts)
                p.normal = -p.normal;
        }
    }
    return collision;
}

Component::ContactHook HookOf(Phase phase, ContactKind kind) {
    using Hook = Component::ContactHook;
    if (kind == ContactKind::Trigger) {
        if (phase == Phase::Enter) return Hook::TriggerEnter;
        return phase == Phase::Stay ? Hook::TriggerStay : Hook::TriggerExit;
    }
    if (phase == Phase::Enter) return Hook::CollisionEnter;
    return phase == Phase::Stay ? Hook::CollisionStay : Hook::CollisionExit;
}

void Call(Component& c, Component::ContactHook hook, Collider& other, const Collision& collision) {
    using Hook = Component::ContactHook;
    switch (hook) {
        case Hook::TriggerEnter:
            c.OnTriggerEnter(other);
            break;
        case Hook::TriggerStay:
            c.OnTriggerStay(other);
            break;
        case Hook::TriggerExit:
            c.OnTriggerExit(other);
            break;
        case Hook::CollisionEnter:
            c.OnCollisionEnter(collision);
            break;
        case Hook::CollisionStay:
            c.OnCollisionStay(collision);
            break;
        case Hook::CollisionExit:
            c.OnCollisionExit(collision);
            break;
    }
}

// Calls every live component of `go` that may have the hook (components added meanwhile wait for
// the next step) while `stillValid` holds, checked before each call (only a call can change it);
// false once it stopped holding. The collision is built at the first call that needs it. An object
// found without such a component is told so, and passed by from then on until it gains one.
template <class StillValid, class CollisionOf>
bool SendToObject(GameObject& go, Component::ContactHook hook, Collider& other,
                  const CollisionOf& collisionOf, const StillValid& stillValid) {
    if (!go.AnyMayHandle(hook)) return true;
    const auto& components = go.Components();
    const std::size_t count = components.size();
    bool candidate = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components[i];
        // Active and enabled implies alive (see Valid); only others have their handle read.
        if (!c.MayHandle(hook) || !(c.isActiveAndEnabled() || c.IsAlive())) continue;
        candidate = true;
        if (!stillValid()) return false;
        Call(c, hook, other, collisionOf());
    }
    // No call ran, so nothing changed while the components were read.
    if (!candidate) go.NoneHandles(hook);
    return true;
}

// One side of a pair: the collider's own object, then its body's object when that is another one.
template <class StillValid>
void SendToSide(Phase phase, ContactKind kind, Collider& self, Collider& other,
                const std::vector<ContactPoint>* points, bool selfIsA, const StillValid& stillValid) {
    if (!stillValid()) return;
    GameObject& own = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    const Component::ContactHook hook = HookOf(phase, kind);
    std::optional<Collision> collision;
    const auto collisionOf = [&]() -> const Collision& {
        if (!collision) {
            collision.emplace();
            if (kind == ContactKind::Collision) *collision = MakeCollision(self, other, points, selfIsA);
        }
        return *collision;
    };
    if (!SendToObject(own, hook, other, collisionOf, stillValid)) return;
    if (bodyObject) SendToObject(*bodyObject, hook, other, collisionOf, stillValid);
}

void DeliverBoth(Phase phase, ContactKind kind, Collider& a, Collider& b,
                 const std::vector<ContactPoint>* points) {
    const auto bothValid = [&] { return Valid(a) && Valid(b); };
    SendToSide(phase, kind, a, b, points, true, bothValid);
    SendToSide(phase, kind, b, a, points, false, bothValid);
}

}  // namespace

void ContactTracker::Process(const std::vector<ContactPair>& found) {
    if (depth == eventsByDepth.size()) eventsByDepth.push_back(std::make_unique<Events>());
    Events& events = *eventsByDepth[depth];
    ++depth;
    Merge(found, events);
    // Callbacks may make colliders leave, which only marks their contacts, or run a step of their
    // own, which lays `current` out afresh; after that each event finds its contact by key.
    const std::uint64_t layout = ++layouts;
    for (const DueExit& e : events.exits) {
        Contact* c = Locate(layout, e.at, e.contact.key);
        if (!c || c->state != State::Live || c->kind != e.contact.kind) continue;
        Exit(*c);
        DeliverBoth(Phase::Exit, e.contact.kind, *e.contact.a, *e.contact.b, nullptr);
    }
    // The colliders of the pairs lie all over memory: each pair's two are fetched a few pairs
    // ahead, then their objects' components.
    constexpr std::size_t kCollidersAhead = 4;
    constexpr std::size_t kObjectsAhead = 2;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + kCollidersAhead < found.size()) {
            found[i + kCollidersAhead].a->Prefetch();
            found[i + kCollidersAhead].b->Prefetch();
        }
        if (i + kObjectsAhead < found.size()) {
            PrefetchComponents(found[i + kObjectsAhead].a->gameObject());
            PrefetchComponents(found[i + kObjectsAhead].b->gameObject());
        }
        const ContactPair& pair = found[i];
        const Touch& touch = events.touches[i];
        Collider& a = *pair.a;
        Collider& b = *pair.b;
        if (touch.enters) {
            if (!Valid(a) || !Valid(b)) continue;
            Contact* c = nullptr;
            if (layouts == layout) {
                c = &current[touch.at];
            } else {
                const Key key{pair.serialA, pair.serialB};
                if (FindLive(key)) continue;
                c = &Insert({key, &a, &b, pair.kind, State::Pending});
            }
            if (c->state != State::Pending) continue;
            Enter(*c);
            DeliverEnter(*c, pair.points);
            continue;
        }
        Contact* c = Locate(layout, touch.at, {pair.serialA, pair.serialB});
        if (!c || c->state != State::Live || c->kind != pair.kind) continue;
        // Each side is checked valid before its first call.
        DeliverBoth(Phase::Stay, pair.kind, a, b, &pair.points);
    }
    --depth;
}

void ContactTracker::Merge(const std::vector<ContactPair>& found, Events& events) {
    spare.clear();
    spare.reserve(current.size() + found.size());
    events.exits.clear();
    events.touches.clear();
    events.touches.reserve(found.size());
    auto old = current.begin();
    const auto exitUpTo = [&](const auto& before) {
        for (; old != current.end() && before(old->key); ++old) {
            if (old->state != State::Live) continue;
            events.exits.push_back({spare.size(), *old});
            spare.push_back(*old);
        }
    };
    for (const ContactPair& pair : found) {
        const Key key{pair.serialA, pair.serialB};
        exitUpTo([&](const Key& k) { return k < key; });
        // A key may stand more than once, at most once live (the others exited or left).
        const Contact* match = nullptr;
        for (; old != current.end() && old->key == key; ++old) {
            if (old->state == State::Live) match = &*old;
        }
        if (match && match->kind == pair.kind) {
            events.touches.push_back({spare.size(), false});
            spare.push_back(*match);
            continue;
        }
        if (match) {
            events.exits.push_back({spare.size(), *match});
            spare.push_back(*match);
        }
        events.touches.push_back({spare.size(), true});
        spare.push_back({key, pair.a, pair.b, pair.kind, State::Pending});
    }
    exitUpTo([](const Key&) { return true; });
    current.swap(spare);
}

ContactTracker::Contact* ContactTracker::FindLive(const Key& key) {
    auto it = std::lower_bound(current.begin(), current.end(), key,
                               [](const Contact& c, const Key& k) { return c.key < k; });
    for (; it != current.end() && it->key == key; ++it) {
        if (it->state == State::Live) return &*it;
    }
    return nullptr;
}

ContactTracker::Contact* ContactTracker::Locate(std::uint64_t layout, std::size_t at, const Key& key) {
    return layouts == layout ? &current[at] : FindLive(key);
}

ContactTracker::Contact& ContactTracker::Insert(const Contact& contact) {
    auto at = std::upper_bound(current.begin(), current.end(), contact.key,
                               [](const Key& k, const Contact& c) { return k < c.key; });
    ++layouts;
    return *current.insert(at, contact);
}

void ContactTracker::Enter(Contact& contact) {
    contact.state = State::Live;
    ++live;
    ++contact.a->contacts;
    ++contact.b->contacts;
}

void ContactTracker::Exit(Contact& contact) {
    contact.state = State::Dead;
    --live;
    --contact.a->contacts;
    --contact.b->contacts;
}

void ContactTracker::DeliverEnter(Contact& contact, const std::vector<ContactPoint>& points) {
    Collider& a = *contact.a;
    Collider& b = *contact.b;
    const Key key = contact.key;
    const ContactKind kind = contact.kind;
    const auto bothValid = [&] { return Valid(a) && Valid(b); };
    // Each side is marked before its callbacks, which may already make either side leave.
    if (!bothValid()) return;
    contact.enteredA = true;
    const std::size_t at = static_cast<std::size_t>(&contact - current.data());
    const std::uint64_t layout = layouts;
    SendToSide(Phase::Enter, kind, a, b, &points, true, bothValid);
    Contact* now = Locate(layout, at, key);
    if (!now || now->state != State::Live || !bothValid()) return;
    now->enteredB = true;
    SendToSide(Phase::Enter, kind, b, a, &points, false, bothValid);
}

void ContactTracker::Leave(Collider& leaving, bool deliverExits) {
    if (leaving.contacts == 0) return;
    std::vector<Contact> left;
    left.reserve(leaving.contacts);
    for (Contact& c : current) {
        if (c.state != State::Live || (c.a != &leaving && c.b != &leaving)) continue;
        left.push_back(c);
        Exit(c);
        if (leaving.contacts == 0) break;
    }
    if (!deliverExits) return;
    for (const Contact& c : left) {
        const bool leavingIsA = c.a == &leaving;
        if (!(leavingIsA ? c.enteredB : c.enteredA)) continue;
        Collider& other = leavingIsA ? *c.b : *c.a;
        const auto otherValid = [&] { return leaving.IsAlive() && Valid(other); };
        SendToSide(Phase::Exit, c.kind, other, leaving, nullptr, !leavingIsA, otherValid);
    }
}

}  // namespace engine
