#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"

struct btCollisionAlgorithmCreateFunc;
struct btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btDefaultCollisionConfiguration;

namespace engine {

class GameObject;
class LayeredBroadphase;
class Rigidbody;

// The Bullet object of one registered collider and what it was last posed from. The first cache
// line holds what every pair test and every step's check of an unmoved collider read; the second
// what that check compares the collider with; the rest is read when it is posed.
struct alignas(64) ColliderProxy {
    // The collider's object and serial, kept here for the pair tests.
    const GameObject* owner = nullptr;
    Collider* collider = nullptr;
    // Contact rules of this step.
    Rigidbody* body = nullptr;
    std::uint64_t serial = 0;
    // The detection pass (CollisionScene's count) before which it was last posed or had its rules
    // changed; pairs of two colliders unchanged since the last pass keep that pass's result.
    std::uint64_t changedAt = 0;
    // The detection pass before which its Bullet shape last changed kind (sphere to capsule): the
    // algorithms of its pairs, chosen by the kinds of the two shapes, are made afresh in that pass.
    std::uint64_t kindChangedAt = ~std::uint64_t{0};
    // The layer as a bit and the layers it may touch, from the layer matrix at the last Refresh
    // (an invalid layer is no bit and touches every layer, as the matrix reads it).
    unsigned layerBit = 0;
    unsigned touchesLayers = ~0u;
    int layer = 0;
    bool dynamic = false;
    bool trigger = false;
    // Disabled: kept in the world out of every pair and query until it is enabled again.
    bool parked = false;
    // Swept spheres: see sweepFrom.
    bool sweeps = false;

    // Last pose source, so unchanged colliders skip the broadphase update.
    std::uint64_t transformChanges = 0;
    std::uint64_t matrixVersion = ~std::uint64_t{0};  // of the layer matrix touchesLayers was read from
    glm::vec3 center{0.0f};
    ColliderShape localShape;
    // The kind of the collider's shape, fixed by its class.
    ColliderShape::Kind kind = ColliderShape::Kind::Box;

    // Its Bullet object and shape, which live in one block with the proxy (see CollisionScene::Add).
    btCollisionObject* object = nullptr;
    btCollisionShape* shape = nullptr;
    ColliderShape worldShape;
    std::size_t index = 0;  // place in CollisionScene::proxies
    // Swept spheres: the world centre at the last physics step, and the one the posed shape starts at.
    glm::vec3 sweepFrom{0.0f};
    glm::vec3 sweptFrom{0.0f};
    // The unswept world centre it was last posed at, the world scale it was posed with and whether
    // its shape was swept then.
    glm::vec3 posedCenter{0.0f};
    glm::vec3 posedScale{1.0f};
    bool posedSwept = false;
    // Added but not yet in Bullet's broadphase (CollisionScene inserts new colliders in batches).
    bool queued = false;
    std::size_t queueIndex = 0;  // place in CollisionScene::queue while queued
    int broadphaseId = 0;        // Bullet's proxy id, given in the order of Add
};

// Bullet's collision world (over a LayeredBroadphase) holding one object per registered collider: posing
// from transforms, the narrow-phase overlap of eligible pairs, and ray and sphere queries. Pairs
// that the layer matrix, a shared object or body, or a parked side rule out never enter Bullet's
// pair cache. Main thread only.
class CollisionScene final {
public:
    // `worldBodies`: the enabled bodies of the world it serves (outlives it).
    explicit CollisionScene(const std::vector<Rigidbody*>& worldBodies);
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    // Creates and poses the collider's object, which joins Bullet's broadphase with the next Sync (a
    // batch of new colliders goes in at once, shuffled); the proxy lives until Remove.
    ColliderProxy* Add(Collider& collider);
    void Remove(ColliderProxy* proxy);
    // Takes a proxy out of every pair and query while keeping its Bullet object (a disabled
    // collider, often a pooled one that comes back soon), and brings it back posed afresh.
    void Park(ColliderProxy& proxy);
    void Unpark(ColliderProxy& proxy);
    // Puts the colliders added since the last sync into the broadphase, reads layers, trigger flags
    // and bodies again and re-poses every collider whose transform or shape changed since then.
    void Sync();
    // Every eligible pair whose shapes overlap now (touching counts), sorted by (a, b) serials, into
    // `pairs` (emptied first; its capacity is reused). Call after Sync.
    void Detect(std::vector<ContactPair>& pairs);
    // Ends a physics step: swept shapes start their next sweep where they stand now.
    void EndStep();

    // Queries over the current poses (Sync first). See Physics for their contracts.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, unsigned mask, bool hitTriggers);
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned mask,
                                                     bool hitTriggers);
    [[nodiscard]] std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, unsigned mask,
                                                       bool hitTriggers);

    // Colliders in the world, parked ones left out.
    [[nodiscard]] std::size_t size() const { return proxies.size() - parkedCount; }

private:
    class Dispatcher;
    class PairFilter;

    // Reads layer, trigger flag and body again; true when a rule of pairing (layer, body) changed.
    // The layers it touches are read from the matrix again when its layer changed or the matrix is
    // not the version they were read from.
    bool Refresh(ColliderProxy& proxy, std::uint64_t matrixVersion);
    void Pose(ColliderProxy& proxy, const Transform::WorldPose& pose, const ColliderShape& local,
              bool inWorld);
    void SetShape(ColliderProxy& proxy, const ColliderShape& shape);
    // Offers Bullet's pair cache every pair of `proxy` that overlaps now (after a rule changed).
    void Repair(ColliderProxy& proxy);
    // Puts the colliders added since the last call into Bullet's broadphase.
    void InsertQueued();

    const std::vector<Rigidbody*>& bodies;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<LayeredBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::unique_ptr<PairFilter> filter;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> swappedSphereBox;
    // Frees a proxy with the Bullet object and shape allocated with it.
    struct ProxyDelete {
        void operator()(ColliderProxy* proxy) const;
    };
    std::vector<std::unique_ptr<ColliderProxy, ProxyDelete>> proxies;
    // Per proxy, at its place in `proxies`: whether the last Sync posed it, and then its parent
    // transform and broadphase handle, which the next Sync fetches ahead of posing it again. A
    // parent hint may be out of date (it is only ever fetched, never read).
    struct Lookahead {
        const Transform* parent = nullptr;
        const btBroadphaseProxy* handle = nullptr;
        bool moved = false;
    };
    std::vector<Lookahead> lookahead;
    std::size_t parkedCount = 0;
    std::uint64_t detections = 0;  // detection passes run
    std::uint64_t layerMatrixVersion = 0;
    std::uint64_t syncedLayerChanges = ~std::uint64_t{0};  // GameObject's layer change count at the last Sync
    std::vector<ColliderProxy*> repairs;                   // scratch of Sync
    std::vector<ColliderProxy*> sweepers;  // the swept colliders in the world, from the last Sync
    std::vector<ContactPair> found;        // scratch of Detect, in the pair cache's order
    std::vector<ColliderProxy*> queue;     // added, not yet in the broadphase
    int broadphaseIds = 0;                 // ids given so far
};

}  // namespace engine
