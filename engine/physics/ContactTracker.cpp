#include "engine/physics/ContactTracker.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

enum class Phase { Enter, Stay, Exit };

bool Valid(const Collider& c) {
    return c.IsAlive() && c.isActiveAndEnabled();
}

glm::vec3 VelocityOf(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->velocity : glm::vec3(0.0f);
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
// false once it stopped holding. The collision is built at the first call that needs it.
template <class StillValid, class CollisionOf>
bool SendToObject(GameObject& go, Component::ContactHook hook, Collider& other,
                  const CollisionOf& collisionOf, const StillValid& stillValid) {
    const auto& components = go.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components[i];
        if (!c.MayHandle(hook) || !c.IsAlive()) continue;
        if (!stillValid()) return false;
        Call(c, hook, other, collisionOf());
    }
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
    struct Event {
        Phase phase;
        Key key;
        const ContactPair* pair;  // null for exits
        Contact contact;
        std::map<Key, Contact>::iterator at;  // the contact found by the merge (exits and stays)
    };
    std::vector<Event> exits;
    std::vector<Event> touches;
    auto old = current.begin();
    for (const ContactPair& pair : found) {
        const Key key{pair.a->serial(), pair.b->serial()};
        for (; old != current.end() && old->first < key; ++old)
            exits.push_back({Phase::Exit, old->first, nullptr, old->second, old});
        const Contact contact{pair.a, pair.b, pair.kind};
        if (old != current.end() && old->first == key) {
            const bool sameKind = old->second.kind == pair.kind;
            if (!sameKind) exits.push_back({Phase::Exit, old->first, nullptr, old->second, old});
            touches.push_back({sameKind ? Phase::Stay : Phase::Enter, key, &pair, contact, old});
            ++old;
        } else {
            touches.push_back({Phase::Enter, key, &pair, contact, current.end()});
        }
    }
    for (; old != current.end(); ++old)
        exits.push_back({Phase::Exit, old->first, nullptr, old->second, old});

    // Callbacks may disable colliders; Leave then removes their contacts, so once it has, each
    // event looks its contact up again before it acts. This pass erases only the exits' own
    // contacts, and no stay shares its key with an exit.
    const std::uint64_t mergedAt = leaveErasures;
    const auto lookUp = [&](const Event& e) {
        return leaveErasures == mergedAt ? e.at : current.find(e.key);
    };
    for (const Event& e : exits) {
        auto it = lookUp(e);
        if (it == current.end() || it->second.kind != e.contact.kind) continue;
        current.erase(it);
        DeliverBoth(Phase::Exit, e.contact.kind, *e.contact.a, *e.contact.b, nullptr);
    }
    for (const Event& e : touches) {
        Collider& a = *e.contact.a;
        Collider& b = *e.contact.b;
        if (!Valid(a) || !Valid(b)) continue;
        if (e.phase == Phase::Enter) {
            if (current.contains(e.key)) continue;
            current.emplace(e.key, e.contact);
            DeliverEnter(e.key, a, b, e.contact.kind, e.pair->points);
            continue;
        }
        auto it = lookUp(e);
        if (it == current.end() || it->second.kind != e.contact.kind) continue;
        DeliverBoth(Phase::Stay, e.contact.kind, a, b, &e.pair->points);
    }
}

void ContactTracker::DeliverEnter(const Key& key, Collider& a, Collider& b, ContactKind kind,
                                  const std::vector<ContactPoint>& points) {
    const auto bothValid = [&] { return Valid(a) && Valid(b); };
    // Each side is marked before its callbacks, which may already make either side leave.
    if (!bothValid()) return;
    current.at(key).enteredA = true;
    SendToSide(Phase::Enter, kind, a, b, &points, true, bothValid);
    auto it = current.find(key);
    if (it == current.end() || !bothValid()) return;
    it->second.enteredB = true;
    SendToSide(Phase::Enter, kind, b, a, &points, false, bothValid);
}

void ContactTracker::Leave(Collider& leaving, bool deliverExits) {
    std::vector<Contact> left;
    for (auto it = current.begin(); it != current.end();) {
        if (it->second.a == &leaving || it->second.b == &leaving) {
            left.push_back(it->second);
            it = current.erase(it);
            ++leaveErasures;
        } else {
            ++it;
        }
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
