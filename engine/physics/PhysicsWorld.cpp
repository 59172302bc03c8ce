/*
 * Runs a scene's physics step from a frame hook and answers its queries. Colliders and bodies
 * enter and leave through the Add and Remove overloads; the body list is shared, since the
 * collision scene is built on it and an entered collider keeps a pointer to it. In a step, poses
 * flow from bodies to transforms, then through Sync into the collision scene, whose pairs feed
 * first the push-out and then the callbacks. The push-out moves transforms after Sync, so queries
 * sync again before they look.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Position corrections of one body from all its contacts of a step: per axis the largest push each
// way, so two contacts pushing the same way do not add up.
struct Correction {
    Rigidbody* body;
    glm::vec3 up{0.0f};
    glm::vec3 down{0.0f};
    // Pushes of +0.2 and +0.3 on an axis keep 0.3 in `up`, and one of -0.1 goes to `down`; their
    // sum later moves the body by 0.2.
    void Add(const glm::vec3& push) {
        up = glm::max(up, push);
        down = glm::min(down, push);
    }
};

// Zero stands for a side that contacts cannot move: no body at all, or a kinematic one.
float InverseMass(const Rigidbody* body) {
    return body && !body->isKinematic ? 1.0f / std::max(body->mass, 1e-4f) : 0.0f;
}

glm::vec3 VelocityOf(const Rigidbody* body) {
    return body ? body->velocity : glm::vec3(0.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : owner(scene), collision(std::make_unique<CollisionScene>(bodies)) {
    hookId = owner.AddPhaseHook(FramePhase::Physics, [this] { Step(owner.time().deltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures `this`, so it must not outlive the world.
    owner.RemovePhaseHook(hookId);
}

std::size_t PhysicsWorld::colliderCount() const {
    return collision->size();
}

void PhysicsWorld::Add(Collider& collider) {
    if (!collider.proxy) {
        collider.proxy = collision->Add(collider);
        collider.worldBodies = &bodies;
    } else {
        collision->Unpark(*collider.proxy);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.proxy || collider.proxy->parked) return;
    // Out of the world first, so queries made by exit callbacks no longer see it.
    collision->Park(*collider.proxy);
    contacts.Leave(collider, !owner.isTearingDown());
}

void PhysicsWorld::Drop(Collider& collider) {
    Remove(collider);
    collision->Remove(collider.proxy);
    collider.proxy = nullptr;
    collider.worldBodies = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    // Sorted by serial, so a body enabled again returns to its old place: 7 goes between 5 and 9.
    // The pointer check below keeps a body from entering twice.
    const auto at =
        std::lower_bound(bodies.begin(), bodies.end(), &body,
                         [](const Rigidbody* x, const Rigidbody* y) { return x->serial() < y->serial(); });
    if (at == bodies.end() || *at != &body) bodies.insert(at, &body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    std::erase(bodies, &body);
}

void PhysicsWorld::Step(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    IntegrateBodies(seconds);
    collision->Sync();
    // The pairs go into the last step's list, so its room is reused; a step run from inside a
    // callback below takes a list of its own.
    std::vector<ContactPair> found = std::move(spareFound);
    collision->Detect(found);
    collision->EndStep();
    ResolvePenetrations(found);
    contacts.Process(found);
    spareFound = std::move(found);
}

void PhysicsWorld::IntegrateBodies(float seconds) {
    const glm::vec3 g = Physics::gravity();
    for (Rigidbody* body : bodies)
        body->Integrate(seconds, g);
}

void PhysicsWorld::ResolvePenetrations(const std::vector<ContactPair>& found) {
    std::vector<Correction> corrections;
    const auto correctionOf = [&](Rigidbody* body) -> Correction& {
        for (Correction& c : corrections) {
            if (c.body == body) return c;
        }
        // A later new entry may move the list in memory, so callers use the reference at once and
        // do not keep it.
        return corrections.emplace_back(Correction{body});
    };
    for (const ContactPair& pair : found) {
        if (pair.kind != ContactKind::Collision || pair.points.empty()) continue;
        const float invA = InverseMass(pair.bodyA);
        const float invB = InverseMass(pair.bodyB);
        const float invSum = invA + invB;
        if (invSum <= 0.0f) continue;
        const ContactPoint& deepest = *std::min_element(
            pair.points.begin(), pair.points.end(),
            [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
        const glm::vec3 n = deepest.normal;  // from b towards a
        const float depth = -deepest.separation;
        // The lighter body moves further: masses 1 and 3 at depth 0.4 give 0.3 and 0.1.
        if (invA > 0.0f) correctionOf(pair.bodyA).Add(n * (depth * invA / invSum));
        if (invB > 0.0f) correctionOf(pair.bodyB).Add(-n * (depth * invB / invSum));
        const float approach = glm::dot(VelocityOf(pair.bodyA) - VelocityOf(pair.bodyB), n);
        if (approach >= 0.0f) continue;
        // On free axes this just stops the approach, with no bounce: closing at 2 with masses 1
        // and 3 gives 1.5, which changes the speeds by 1.5 and 0.5. Velocities change at once, so
        // later pairs see them; positions wait for the loop below.
        const float impulse = -approach / invSum;
        if (invA > 0.0f) pair.bodyA->velocity += n * (impulse * invA) * pair.bodyA->FreePositionAxes();
        if (invB > 0.0f) pair.bodyB->velocity -= n * (impulse * invB) * pair.bodyB->FreePositionAxes();
    }
    for (const Correction& c : corrections) {
        // Opposite pushes cancel here, so a body squeezed equally from both sides stays put.
        const glm::vec3 push = (c.up + c.down) * c.body->FreePositionAxes();
        Transform& t = c.body->transform();
        t.SetPosition(t.position() + push);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, unsigned mask,
                           bool hitTriggers) {
    collision->Sync();
    return collision->Raycast(ray, hit, maxDistance, mask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, unsigned mask,
                                                 bool hitTriggers) {
    collision->Sync();
    return collision->RaycastAll(ray, maxDistance, mask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, unsigned mask,
                                                   bool hitTriggers) {
    collision->Sync();
    return collision->OverlapSphere(centre, radius, mask, hitTriggers);
}

}  // namespace engine
