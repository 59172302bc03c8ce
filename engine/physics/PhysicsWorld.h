#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class CollisionScene;
class Rigidbody;

// The physics of one scene, created on first use (`scene.System<PhysicsWorld>()`), stepped by a
// hook in FramePhase::Physics. One step:
// 1. dynamic bodies integrate (creation order) and write their objects' poses;
// 2. every collider is posed from its world transform (only changed ones reach the broadphase);
// 3. Bullet finds the eligible pairs that overlap, under the layer matrix and layers of the moment;
// 4. dynamic bodies are pushed out of solid contacts and lose their approaching normal velocity;
// 5. contact callbacks (see ContactTracker).
// A collider leaves the world in its OnDisable (disable, deactivation, destroy) and the exits of its
// contacts are delivered right then, inside that call; a disabled collider's Bullet object is kept
// parked, out of every pair and query, until it is enabled again or destroyed. A step with zero scaled time
// (paused) does nothing. Main thread only.
class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs one step of `seconds` now (the frame hook passes the frame's scaled step).
    void Step(float seconds);

    // Queries over the poses of the moment; contracts as on Physics.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = Physics::kInfinity, unsigned mask = ~0u,
                 bool hitTriggers = true);
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Physics::kInfinity,
                                                     unsigned mask = ~0u, bool hitTriggers = true);
    [[nodiscard]] std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                       unsigned mask = ~0u, bool hitTriggers = true);

    [[nodiscard]] std::size_t colliderCount() const;
    [[nodiscard]] std::size_t bodyCount() const { return bodies.size(); }
    // Pairs entered and not yet exited.
    [[nodiscard]] std::size_t contactCount() const { return contacts.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    // Enters the collider, or brings back its parked object.
    void Add(Collider& collider);
    // Parks the collider (see above) and delivers its exits.
    void Remove(Collider& collider);
    // Removes the collider's object for good (it is destroyed).
    void Drop(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void IntegrateBodies(float seconds);
    void ResolvePenetrations(const std::vector<ContactPair>& found);

    Scene& owner;
    int hookId = 0;
    std::unique_ptr<CollisionScene> collision;
    ContactTracker contacts;
    std::vector<Rigidbody*> bodies;       // enabled bodies, creation order
    std::vector<ContactPair> spareFound;  // the last step's pairs, kept for their room
};

}  // namespace engine
