#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"

class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;

namespace engine {

class Rigidbody;

// The Bullet object of one registered collider and what it was last posed from.
struct ColliderProxy {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::size_t index = 0;  // place in CollisionScene::proxies
    // Last pose source, so unchanged colliders skip the broadphase update.
    glm::mat4 pose{0.0f};
    glm::vec3 center{0.0f};
    ColliderShape localShape;
    ColliderShape worldShape;
    // Contact rules of this step.
    Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
    int layer = 0;
    // Swept spheres: the world centre at the last physics step, and the one the posed shape starts at.
    bool sweeps = false;
    glm::vec3 sweepFrom{0.0f};
    glm::vec3 sweptFrom{0.0f};
};

// Bullet's collision world (btDbvtBroadphase) holding one object per registered collider: posing
// from transforms, the narrow-phase overlap of eligible pairs, and ray and sphere queries.
// Main thread only.
class CollisionScene final {
public:
    CollisionScene();
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    // Creates and poses the collider's object; the proxy lives until Remove.
    ColliderProxy* Add(Collider& collider);
    void Remove(ColliderProxy* proxy);
    // Reads layers, trigger flags and bodies again and re-poses every collider whose transform or
    // shape changed since the last sync.
    void Sync();
    // Every eligible pair whose shapes overlap now (touching counts), sorted by (a, b) serials.
    // Call after Sync.
    [[nodiscard]] std::vector<ContactPair> Detect();
    // Ends a physics step: swept shapes start their next sweep where they stand now.
    void EndStep();

    // Queries over the current poses (Sync first). See Physics for their contracts.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, unsigned mask, bool hitTriggers);
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned mask,
                                                     bool hitTriggers);
    [[nodiscard]] std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, unsigned mask,
                                                       bool hitTriggers);

    [[nodiscard]] std::size_t size() const { return proxies.size(); }

private:
    class Dispatcher;

    void Refresh(ColliderProxy& proxy);
    void Pose(ColliderProxy& proxy, const glm::mat4& pose, const ColliderShape& local, bool inWorld);
    void SetShape(ColliderProxy& proxy, const ColliderShape& shape, bool inWorld);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<std::unique_ptr<ColliderProxy>> proxies;
};

}  // namespace engine
