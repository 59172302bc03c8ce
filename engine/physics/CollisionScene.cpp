#include "engine/physics/CollisionScene.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectHeap.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Shapes thinner than this would break the narrow phase; they are thickened to it.
constexpr float kMinExtent = 1e-4f;
// Rounding of box edges used by the convex tests (box–sphere and box–box are exact).
constexpr float kBoxMargin = 0.01f;
// How far ahead of a moving collider its broadphase bounds reach, in halves of its size: a collider
// moving steadily then crosses its bounds (and has its pairs searched again) every few steps
// instead of every step. It only widens the candidate pairs; contacts are decided by the shapes.
constexpr float kBoundsPrediction = 2.0f;
// Rays are cut to this length so single-precision casts stay accurate.
constexpr float kMaxRayLength = 1e5f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Asks for the cache line holding `address` ahead of its use.
inline void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

// The parts of a Bullet object that the pair tests read: its pose, and its shape, flags, handle and
// user pointer further on.
void PrefetchObject(const void* object) {
    const char* at = static_cast<const char*>(object);
    Prefetch(at);
    Prefetch(at + 64);
    Prefetch(at + 192);
    Prefetch(at + 256);
}

// The last field of a collider's shape, for its kind (fixed for a collider).
const void* ShapeEndOf(const Collider& collider, ColliderShape::Kind kind) {
    switch (kind) {
        case ColliderShape::Kind::Box:
            return &static_cast<const BoxCollider&>(collider).size.z;
        case ColliderShape::Kind::Sphere:
            return &static_cast<const SphereCollider&>(collider).sweep;
        case ColliderShape::Kind::Capsule:
            return &static_cast<const CapsuleCollider&>(collider).direction;
    }
    return &collider.isTrigger;
}

// What a step's check of a collider reads beyond its proxy: the collider's fields from its centre
// to the end of its shape, and its transform's change count (its object's layer is read only in
// the rare sync after a layer changed).
void PrefetchCollider(const ColliderProxy& proxy) {
    Prefetch(&proxy.collider->center);
    Prefetch(ShapeEndOf(*proxy.collider, proxy.kind));
    proxy.owner->transform().PrefetchChangeCount();
}

// A collider's local shape, read for its kind (fixed for a collider) without a virtual call.
ColliderShape LocalShapeOf(const Collider& collider, ColliderShape::Kind kind) {
    switch (kind) {
        case ColliderShape::Kind::Box:
            return static_cast<const BoxCollider&>(collider).BoxCollider::LocalShape();
        case ColliderShape::Kind::Sphere:
            return static_cast<const SphereCollider&>(collider).SphereCollider::LocalShape();
        case ColliderShape::Kind::Capsule:
            return static_cast<const CapsuleCollider&>(collider).CapsuleCollider::LocalShape();
    }
    return collider.LocalShape();
}

// Bullet's own small blocks (tree nodes, broadphase proxies, algorithms) live in the object heap
// with the colliders they are read with. Set while the program starts, before Bullet makes anything.
void* BulletAllocate(std::size_t size, int alignment) {
    return ObjectHeap::Allocate(size, static_cast<std::size_t>(alignment));
}
void BulletFree(void* block) {
    ObjectHeap::Free(block);
}
[[maybe_unused]] const bool bulletInObjectHeap = [] {
    btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
    return true;
}();

ColliderProxy& ProxyOf(const btCollisionObject* object) {
    return *static_cast<ColliderProxy*>(object->getUserPointer());
}

// The Bullet class a shape is built as (a capsule without a straight part is a sphere).
enum class ShapeClass { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

// The radius of a sphere or capsule, never below the thinnest extent.
float CapsuleRadius(const ColliderShape& shape) {
    return std::max(shape.radius, kMinExtent);
}

float CapsuleSegment(const ColliderShape& shape) {
    return std::max(0.0f, shape.height - 2.0f * CapsuleRadius(shape));
}

ShapeClass ClassOf(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return ShapeClass::Box;
        case ColliderShape::Kind::Sphere:
            return ShapeClass::Sphere;
        case ColliderShape::Kind::Capsule:
            if (CapsuleSegment(shape) <= 0.0f) return ShapeClass::Sphere;
            if (shape.axis == 0) return ShapeClass::CapsuleX;
            if (shape.axis == 2) return ShapeClass::CapsuleZ;
            return ShapeClass::CapsuleY;
    }
    return ShapeClass::Box;
}

// Whether a collider posed with world rotation `q` where it stands is the shape its Bullet object
// already has there: a sphere turned any way, or a capsule whose axis points exactly as before.
bool TurnKeepsShape(const ColliderProxy& proxy, const glm::quat& q) {
    int axis = 0;
    switch (ClassOf(proxy.worldShape)) {
        case ShapeClass::Box:
            return false;
        case ShapeClass::Sphere:
            return true;
        case ShapeClass::CapsuleX:
            axis = 0;
            break;
        case ShapeClass::CapsuleY:
            axis = 1;
            break;
        case ShapeClass::CapsuleZ:
            axis = 2;
            break;
    }
    const btMatrix3x3 turned(btQuaternion(q.x, q.y, q.z, q.w));
    return turned.getColumn(axis) == proxy.object->getWorldTransform().getBasis().getColumn(axis);
}

// A Bullet shape built at `place` (room for the largest class, holding no live shape).
template <class Shape, class... Args>
Shape* Make(void* place, Args... args) {
    return new (place) Shape(args...);
}

btCollisionShape* BuildShape(const ColliderShape& shape, void* place) {
    switch (ClassOf(shape)) {
        case ShapeClass::Box: {
            const glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(kMinExtent));
            btBoxShape* box = Make<btBoxShape>(place, ToBt(half));
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeClass::Sphere:
            return Make<btSphereShape>(place, CapsuleRadius(shape));
        case ShapeClass::CapsuleX:
            return Make<btCapsuleShapeX>(place, CapsuleRadius(shape), CapsuleSegment(shape));
        case ShapeClass::CapsuleY:
            return Make<btCapsuleShape>(place, CapsuleRadius(shape), CapsuleSegment(shape));
        case ShapeClass::CapsuleZ:
            return Make<btCapsuleShapeZ>(place, CapsuleRadius(shape), CapsuleSegment(shape));
    }
    return nullptr;
}

// Whether two colliders may pair at all under the rules that Bullet's pair cache filters on: never
// a parked one, never within one object or one body, and only on layers the matrix lets touch.
bool Pairable(const ColliderProxy& p, const ColliderProxy& q) {
    if (p.parked || q.parked) return false;
    if (p.layerBit && q.layerBit && (p.touchesLayers & q.layerBit) == 0) return false;
    if (p.owner == q.owner) return false;
    return !p.body || p.body != q.body;
}

// Whether the exact bounds of two colliders in the broadphase meet (touching counts).
bool BoundsMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

// The contact rule of two pairable colliders this step, or none: a trigger on either side makes a
// trigger pair (no body needed); two solid colliders make a collision pair when at least one has a
// dynamic body.
std::optional<ContactKind> PairKind(const ColliderProxy& p, const ColliderProxy& q) {
    if (p.trigger || q.trigger) return ContactKind::Trigger;
    if (p.dynamic || q.dynamic) return ContactKind::Collision;
    return std::nullopt;
}

// Whether a query accepts a collider.
bool QueryAccepts(const ColliderProxy& p, unsigned mask, bool hitTriggers) {
    if (p.parked) return false;
    if (p.layer < 0 || p.layer > 31 || (mask & (1u << p.layer)) == 0) return false;
    return hitTriggers || !p.trigger;
}

}  // namespace

// Keeps pairs that can never make a contact out of Bullet's pair cache, with the rules of the
// moment (CollisionScene re-offers a collider's pairs when its rules change).
class CollisionScene::PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return Pairable(ProxyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject)),
                        ProxyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject)));
    }
};

// Bullet's dispatcher with the engine's pair rules: pairs that are no longer pairable leave the
// pair cache, the narrow phase runs only for eligible pairs, from fresh manifolds, and the pairs
// that overlap are recorded. A pair of two colliders unchanged since the last pass keeps the
// points of that pass.
class CollisionScene::Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
    // Eligibility is decided per pair, with the rules of the moment.
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        // Bullet's own walk of the pair cache (a pair dropped from it is replaced by the last one),
        // with the colliders of a few pairs ahead fetched early: the pairs lie in the cache's order,
        // their colliders all over memory.
        constexpr int kHandlesAhead = 12;
        constexpr int kObjectsAhead = 6;
        constexpr int kProxiesAhead = 2;
        btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size();) {
            const int size = pairs.size();
            if (i + kHandlesAhead < size) {
                Prefetch(pairs[i + kHandlesAhead].m_pProxy0);
                Prefetch(pairs[i + kHandlesAhead].m_pProxy1);
            }
            if (i + kObjectsAhead < size) {
                const btBroadphasePair& later = pairs[i + kObjectsAhead];
                PrefetchObject(later.m_pProxy0->m_clientObject);
                PrefetchObject(later.m_pProxy1->m_clientObject);
                Prefetch(later.m_algorithm);
            }
            if (i + kProxiesAhead < size) {
                const btBroadphasePair& next = pairs[i + kProxiesAhead];
                Prefetch(
                    static_cast<const btCollisionObject*>(next.m_pProxy0->m_clientObject)->getUserPointer());
                Prefetch(
                    static_cast<const btCollisionObject*>(next.m_pProxy1->m_clientObject)->getUserPointer());
            }
            btBroadphasePair& pair = pairs[i];
            if (Visit(pair, info)) {
                pairCache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
            } else {
                ++i;
            }
        }
    }

    std::vector<ContactPair>* sink = nullptr;
    std::uint64_t pass = 0;  // this detection pass
    // The (a, b) serials of each recorded pair and its place in the sink, to sort by.
    struct SortKey {
        std::uint64_t a;
        std::uint64_t b;
        std::size_t index;
    };
    std::vector<SortKey> keys;
    std::uint64_t largestSerial = 0;  // of the recorded pairs

private:
    // One pair of the cache; true to drop it from the cache.
    bool Visit(btBroadphasePair& pair, const btDispatcherInfo& info) {
        const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ColliderProxy& p0 = ProxyOf(object0);
        const ColliderProxy& p1 = ProxyOf(object1);
        if (!Pairable(p0, p1)) return true;
        if (pair.m_algorithm && (p0.kindChangedAt == pass || p1.kindChangedAt == pass)) {
            pair.m_algorithm->~btCollisionAlgorithm();
            freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        const std::optional<ContactKind> kind = PairKind(p0, p1);
        if (!kind || !sink) return false;
        const bool unchanged = pair.m_algorithm && p0.changedAt < pass && p1.changedAt < pass;
        // Most pairs of the cache are near one another, not touching: their exact bounds (each
        // grown by Bullet's contact threshold) are apart, so no point of theirs could touch. Their
        // shapes are not tested; only points an earlier pass left are dropped.
        const bool apart = !unchanged && !BoundsMeet(*pair.m_pProxy0, *pair.m_pProxy1);
        if (apart && !pair.m_algorithm) return false;
        // The manifolds of a pair's algorithm stay the same objects while it lives (the convex
        // shapes here make no new ones in a pass), so one reading serves both the clearing and the
        // recording; a pair without them yet reads them after the test.
        manifolds.resize(0);
        if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
        if (!unchanged) {
            // Persistent points would outlive the overlap they came from; each pass starts afresh.
            for (int i = 0; i < manifolds.size(); ++i) {
                if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
            }
            if (apart) return false;
            const bool read = manifolds.size() > 0;
            btCollisionDispatcher::defaultNearCallback(pair, *this, info);
            if (!read && pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
        }
        if (!pair.m_algorithm) return false;
        Record(p0, p1, p0.serial < p1.serial ? object0 : object1, *kind);
        return false;
    }

    // Records the pair when a point of its manifolds touches; `objectA` is the Bullet object of the
    // pair's first collider.
    void Record(const ColliderProxy& p0, const ColliderProxy& p1, const btCollisionObject* objectA,
                ContactKind kind) {
        const bool zeroFirst = p0.serial < p1.serial;
        const ColliderProxy& a = zeroFirst ? p0 : p1;
        const ColliderProxy& b = zeroFirst ? p1 : p0;
        ContactPair found{a.collider, b.collider, kind, a.body, b.body, {}, a.serial, b.serial};
        bool touching = false;
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *manifolds[m];
            // Bullet's normal points from the manifold's body 1 towards its body 0.
            const float towardsA = manifold.getBody0() == objectA ? 1.0f : -1.0f;
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold.getContactPoint(i);
                if (point.getDistance() > 0.0f) continue;
                touching = true;
                if (kind == ContactKind::Trigger) break;
                const glm::vec3 at =
                    ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                found.points.push_back({at, ToGlm(point.m_normalWorldOnB) * towardsA, point.getDistance()});
            }
        }
        if (!touching) return;
        keys.push_back({a.serial, b.serial, sink->size()});
        largestSerial = std::max(largestSerial, b.serial);
        sink->push_back(std::move(found));
    }

    btManifoldArray manifolds;  // scratch, kept to save an allocation per pair
};

CollisionScene::CollisionScene(const std::vector<Rigidbody*>& worldBodies)
    : bodies(worldBodies),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<Dispatcher>(configuration.get())),
      broadphase(std::make_unique<LayeredBroadphase>()),
      world(std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get())),
      filter(std::make_unique<PairFilter>()),
      sphereBox(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()) {
    // Only colliders that moved get a new bounding box (Pose updates it).
    world->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    broadphase->SetVelocityPrediction(kBoundsPrediction);
    // Bullet's dedicated sphere-box test in place of the general convex one: several times faster,
    // and it decides touching as the general test does (random and near-face poses compared), with
    // depths within a tenth of a millimetre.
    auto boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    swappedSphereBox = std::move(boxSphere);
    layerMatrixVersion = Physics::layerMatrixVersion();
}

CollisionScene::~CollisionScene() {
    for (auto& proxy : proxies)
        if (!proxy->queued) world->removeCollisionObject(proxy->object);
}

namespace {

// One collider's proxy, Bullet object and room for its shape in one allocation (from the object
// heap, with the colliders): a step's check and pose of a collider read all three, so they share
// neighbouring cache lines.
struct ProxyBlock final : ColliderProxy, ObjectHeapAllocated {
    ProxyBlock() { object = &bulletObject; }
    ~ProxyBlock() {
        if (shape) shape->~btCollisionShape();
    }
    ProxyBlock(const ProxyBlock&) = delete;
    ProxyBlock& operator=(const ProxyBlock&) = delete;

    btCollisionObject bulletObject;
    alignas(16) unsigned char shapeRoom[std::max({sizeof(btBoxShape), sizeof(btSphereShape),
                                                  sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
                                                  sizeof(btCapsuleShapeZ)})];
};

void* ShapeRoomOf(ColliderProxy& proxy) {
    return static_cast<ProxyBlock&>(proxy).shapeRoom;
}

// Where a proxy's Bullet object lives, known without reading the proxy.
btCollisionObject* ObjectOf(ColliderProxy& proxy) {
    return &static_cast<ProxyBlock&>(proxy).bulletObject;
}

}  // namespace

void CollisionScene::ProxyDelete::operator()(ColliderProxy* proxy) const {
    delete static_cast<ProxyBlock*>(proxy);
}

ColliderProxy* CollisionScene::Add(Collider& collider) {
    std::unique_ptr<ColliderProxy, ProxyDelete> proxy(new ProxyBlock);
    proxy->collider = &collider;
    proxy->serial = collider.serial();
    proxy->owner = &collider.gameObject();
    proxy->object->setUserPointer(proxy.get());
    proxy->index = proxies.size();
    proxy->kind = collider.LocalShape().kind;
    Refresh(*proxy, Physics::layerMatrixVersion());
    // A swept shape joins where it stands: its first sweep starts here.
    proxy->sweepFrom = proxy->sweptFrom = collider.worldCenter();
    Pose(*proxy, collider.transform().worldPose(), collider.LocalShape(), false);
    // It joins the broadphase with the next batch (InsertQueued), under the id it takes now.
    proxy->broadphaseId = ++broadphaseIds;
    proxy->queued = true;
    proxy->queueIndex = queue.size();
    queue.push_back(proxy.get());
    proxies.push_back(std::move(proxy));
    lookahead.emplace_back();
    return proxies.back().get();
}

void CollisionScene::InsertQueued() {
    if (queue.empty()) return;
    // Bullet's bounding-volume tree grows lopsided when objects arrive in order along a line (a map's
    // tiles, module after module), and every later insertion and search walks its depth: a batch goes
    // in shuffled, the same fixed way each time. Bullet orders a pair's two objects by their proxy
    // ids, which decides the numbers of its contact points, so each object keeps the id of its Add.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = queue.size() - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::swap(queue[i], queue[static_cast<std::size_t>(state % (i + 1))]);
    }
    for (ColliderProxy* proxy : queue) {
        proxy->queued = false;
        broadphase->SetLastId(proxy->broadphaseId - 1);
        world->addCollisionObject(proxy->object, static_cast<int>(proxy->layerBit),
                                  static_cast<int>(proxy->touchesLayers));
        if (proxy->parked) broadphase->Park(proxy->object->getBroadphaseHandle());
        // Asleep, so Bullet's own bounding-box pass skips it; Pose refreshes moved objects.
        proxy->object->forceActivationState(ISLAND_SLEEPING);
    }
    broadphase->SetLastId(broadphaseIds);
    queue.clear();
}

void CollisionScene::Remove(ColliderProxy* proxy) {
    if (!proxy) return;
    if (proxy->parked) --parkedCount;
    if (proxy->queued) {
        const std::size_t at = proxy->queueIndex;
        queue[at] = queue.back();
        queue[at]->queueIndex = at;
        queue.pop_back();
    } else {
        world->removeCollisionObject(proxy->object);
    }
    const std::size_t index = proxy->index;
    if (index + 1 != proxies.size()) {
        std::swap(proxies[index], proxies.back());
        proxies[index]->index = index;
        lookahead[index] = lookahead.back();
    }
    proxies.pop_back();
    lookahead.pop_back();
}

void CollisionScene::Park(ColliderProxy& proxy) {
    if (proxy.parked) return;
    // Its pairs leave the pair cache in the next pass, and no new one is made meanwhile.
    proxy.parked = true;
    ++parkedCount;
    if (btBroadphaseProxy* handle = proxy.object->getBroadphaseHandle()) broadphase->Park(handle);
}

void CollisionScene::Unpark(ColliderProxy& proxy) {
    if (!proxy.parked) return;
    proxy.parked = false;
    --parkedCount;
    Refresh(proxy, Physics::layerMatrixVersion());
    // Back in the world where it stands now: its first sweep starts here.
    proxy.sweepFrom = proxy.sweptFrom = proxy.collider->worldCenter();
    Pose(proxy, proxy.collider->transform().worldPose(), proxy.collider->LocalShape(), true);
    // Back in its layer's tree where it stands now, its pairs searched there.
    if (btBroadphaseProxy* handle = proxy.object->getBroadphaseHandle()) broadphase->Unpark(handle);
}

bool CollisionScene::Refresh(ColliderProxy& proxy, std::uint64_t matrixVersion) {
    const Collider& c = *proxy.collider;
    const int layer = proxy.owner->layer();
    const bool trigger = c.isTrigger;
    // A world without enabled bodies has nothing to look for (the collider asks the same).
    Rigidbody* body = bodies.empty() ? nullptr : c.attachedRigidbody();
    const bool dynamic = body && !body->isKinematic;
    const bool layerChanged = layer != proxy.layer;
    const bool rulesChanged = layerChanged || body != proxy.body;
    if (rulesChanged || trigger != proxy.trigger || dynamic != proxy.dynamic) proxy.changedAt = detections;
    if (layerChanged || matrixVersion != proxy.matrixVersion) {
        proxy.layer = layer;
        proxy.matrixVersion = matrixVersion;
        const bool validLayer = layer >= 0 && layer < 32;
        const unsigned layerBit = validLayer ? 1u << layer : 0u;
        const unsigned touchesLayers = validLayer ? Physics::GetLayerCollisionMask(layer) : ~0u;
        if (layerBit != proxy.layerBit || touchesLayers != proxy.touchesLayers) {
            proxy.layerBit = layerBit;
            proxy.touchesLayers = touchesLayers;
            if (btBroadphaseProxy* handle = proxy.object->getBroadphaseHandle())
                broadphase->SetLayers(handle, static_cast<int>(layerBit), static_cast<int>(touchesLayers));
        }
    }
    proxy.trigger = trigger;
    proxy.body = body;
    proxy.dynamic = dynamic;
    proxy.sweeps = proxy.kind == ColliderShape::Kind::Sphere && static_cast<const SphereCollider&>(c).sweep;
    return rulesChanged;
}

void CollisionScene::Repair(ColliderProxy& proxy) {
    btBroadphaseProxy* handle = proxy.object->getBroadphaseHandle();
    if (!handle || proxy.parked) return;
    broadphase->Reoffer(handle);
}

void CollisionScene::Sync() {
    InsertQueued();
    const bool matrixChanged = layerMatrixVersion != Physics::layerMatrixVersion();
    layerMatrixVersion = Physics::layerMatrixVersion();
    // One pass. A pair made while posing may meet another collider's rules of the last step; every
    // collider whose rules changed offers its pairs again at the end, and the dispatcher drops any
    // pair its rules now forbid.
    repairs.clear();
    sweepers.clear();
    // The colliders lie all over memory: each one's proxy, then its collider and object, then what
    // those point to, are fetched a few turns before their check. One posed at the last sync most
    // likely moves again; what posing it reads is fetched from the hints kept in `lookahead`, read
    // in order, so nothing waits for the proxy to arrive first.
    constexpr std::size_t kProxiesAhead = 8;
    constexpr std::size_t kCollidersAhead = 4;
    constexpr std::size_t kLeavesAhead = 2;
    const std::size_t count = proxies.size();
    const bool noBodies = bodies.empty();
    // Each proxy read its object's layer when added, unparked or refreshed: with no layer changed
    // anywhere since the last sync, the layers are not read again.
    const bool layersKept = GameObject::layerChangeCount() == syncedLayerChanges;
    syncedLayerChanges = GameObject::layerChangeCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kProxiesAhead < count) {
            ColliderProxy& later = *proxies[i + kProxiesAhead];
            const char* at = reinterpret_cast<const char*>(&later);
            Prefetch(at);
            Prefetch(at + 64);
            const Lookahead& hint = lookahead[i + kProxiesAhead];
            if (hint.moved) {
                Prefetch(at + 128);
                PrefetchObject(ObjectOf(later));
                Prefetch(reinterpret_cast<const char*>(ObjectOf(later)) + 320);  // its pose's revision
                Prefetch(ShapeRoomOf(later));
                LayeredBroadphase::PrefetchProxy(hint.handle);
                if (hint.parent) hint.parent->PrefetchWorldPose();
            }
        }
        if (i + kCollidersAhead < count) PrefetchCollider(*proxies[i + kCollidersAhead]);
        if (i + kLeavesAhead < count) {
            const Lookahead& hint = lookahead[i + kLeavesAhead];
            if (hint.moved) LayeredBroadphase::PrefetchLeaf(hint.handle);
        }
        ColliderProxy* proxy = proxies[i].get();
        Lookahead& hint = lookahead[i];
        hint.moved = false;
        if (proxy->parked) continue;
        if (matrixChanged) proxy->changedAt = detections;
        const Collider& c = *proxy->collider;
        // Most colliders keep their rules from step to step: with no body to look for, the same
        // layer under the same matrix, trigger flag and sweep, a refresh would change nothing.
        const bool sweeps =
            proxy->kind == ColliderShape::Kind::Sphere && static_cast<const SphereCollider&>(c).sweep;
        const bool rulesKept = noBodies && !proxy->body &&
                               (layersKept || proxy->layer == proxy->owner->layer()) &&
                               proxy->matrixVersion == layerMatrixVersion && proxy->trigger == c.isTrigger &&
                               proxy->sweeps == sweeps;
        if (!rulesKept && Refresh(*proxy, layerMatrixVersion)) repairs.push_back(proxy);
        if (proxy->sweeps) sweepers.push_back(proxy);
        const Transform& transform = proxy->owner->transform();
        const std::uint64_t changes = transform.changeCount();
        const ColliderShape local = LocalShapeOf(c, proxy->kind);
        const bool sweepMoved = proxy->sweeps && proxy->sweepFrom != proxy->sweptFrom;
        if (changes == proxy->transformChanges && local == proxy->localShape && c.center == proxy->center &&
            !sweepMoved)
            continue;
        Pose(*proxy, transform.worldPose(), local, true);
        hint = {transform.parent(), proxy->object->getBroadphaseHandle(), true};
    }
    if (matrixChanged) {
        for (auto& proxy : proxies)
            Repair(*proxy);
    } else {
        for (ColliderProxy* proxy : repairs)
            Repair(*proxy);
    }
}

void CollisionScene::SetShape(ColliderProxy& proxy, const ColliderShape& shape) {
    if (proxy.shape && shape == proxy.worldShape) return;
    // A new shape (a swept shot is a new capsule every step) is built in the old one's place, in the
    // proxy's own block: no allocation, and the same shape as one built anew.
    int oldType = -1;
    if (proxy.shape) {
        oldType = proxy.shape->getShapeType();
        proxy.shape->~btCollisionShape();
        proxy.shape = nullptr;
    }
    proxy.shape = BuildShape(shape, ShapeRoomOf(proxy));
    proxy.object->setCollisionShape(proxy.shape);
    // Cached algorithms were chosen for the old kind of shape; they keep no shape of their own, so a
    // new size of the same kind keeps them, and a new kind has them made afresh when the dispatcher
    // next meets its pairs.
    if (oldType >= 0 && oldType != proxy.shape->getShapeType()) proxy.kindChangedAt = detections;
    proxy.worldShape = shape;
}

void CollisionScene::Pose(ColliderProxy& proxy, const Transform::WorldPose& pose, const ColliderShape& local,
                          bool inWorld) {
    const Collider& c = *proxy.collider;
    // A collider that only moved keeps the shape it was given last time.
    const bool sameShape = proxy.shape && !proxy.sweeps && !proxy.posedSwept && local == proxy.localShape &&
                           pose.scale == proxy.posedScale;
    ColliderShape scaled = sameShape ? proxy.worldShape : local.Scaled(pose.scale);
    // The matrix applied to the point (centre, 1), summed in the order of the full product.
    const glm::mat4& m = pose.matrix;
    glm::vec3 origin = (glm::vec3(m[0]) * c.center.x + glm::vec3(m[1]) * c.center.y) +
                       (glm::vec3(m[2]) * c.center.z + glm::vec3(m[3]));
    const glm::quat q0 = pose.rotation;
    if (inWorld && sameShape && origin == proxy.posedCenter && TurnKeepsShape(proxy, q0)) {
        // Turned about its own axis where it stood (a fighter aiming): the same shape in the world.
        // It keeps its Bullet pose and bounds, and its pairs the results of the last pass.
        proxy.transformChanges = pose.changeCount;
        proxy.center = c.center;
        proxy.localShape = local;
        return;
    }
    proxy.posedCenter = origin;
    glm::quat q = q0;
    if (proxy.sweeps && scaled.kind == ColliderShape::Kind::Sphere) {
        // The sphere swept from its last step's centre to now: a capsule along the motion.
        const glm::vec3 motion = origin - proxy.sweepFrom;
        const float length = glm::length(motion);
        if (length > kMinExtent) {
            scaled.kind = ColliderShape::Kind::Capsule;
            scaled.axis = 1;
            scaled.height = length + 2.0f * scaled.radius;
            q = glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), motion / length);
            origin = proxy.sweepFrom + motion * 0.5f;
        }
        proxy.sweptFrom = proxy.sweepFrom;
    }
    if (!sameShape) SetShape(proxy, scaled);
    proxy.posedSwept = proxy.sweeps;
    proxy.posedScale = pose.scale;
    btTransform placed;
    placed.setOrigin(ToBt(origin));
    placed.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    proxy.object->setWorldTransform(placed);
    proxy.transformChanges = pose.changeCount;
    proxy.center = c.center;
    proxy.localShape = local;
    proxy.changedAt = detections;
    btBroadphaseProxy* handle = proxy.object->getBroadphaseHandle();
    if (!inWorld || !handle) return;
    // Bullet's own bounds update for an object that is never a rigid body: the shape's bounds
    // grown by the contact threshold.
    btVector3 low;
    btVector3 high;
    proxy.shape->getAabb(placed, low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    broadphase->setAabb(handle, low - threshold, high + threshold, dispatcher.get());
}

void CollisionScene::EndStep() {
    // Parked ones are left out: they start a new sweep when they come back.
    for (ColliderProxy* proxy : sweepers)
        if (proxy->sweeps && !proxy->parked) proxy->sweepFrom = proxy->posedCenter;
}

void CollisionScene::Detect(std::vector<ContactPair>& pairs) {
    found.clear();
    dispatcher->sink = &found;
    dispatcher->keys.clear();
    dispatcher->largestSerial = 0;
    dispatcher->pass = detections;
    // Bullet's own pass over every object's bounds is left out: no object is ever active (each is
    // put to sleep as it joins), and Pose updates the bounds of every collider that moved.
    world->computeOverlappingPairs();
    dispatcher->dispatchAllCollisionPairs(broadphase->getOverlappingPairCache(), world->getDispatchInfo(),
                                          dispatcher.get());
    dispatcher->sink = nullptr;
    ++detections;
    // Sorted through small keys, so the pairs themselves move once. While the two serials of a
    // pair fit in one number (always, short of four billion colliders), the keys are sorted by
    // its bytes that vary (a radix sort: a few passes over the keys, with no comparisons to
    // mispredict); the keys are distinct, so any sort gives the same order.
    std::vector<Dispatcher::SortKey>& keys = dispatcher->keys;
    const int serialBits = std::bit_width(dispatcher->largestSerial);
    constexpr std::size_t kFewKeys = 64;
    if (2 * serialBits <= 64) {
        for (Dispatcher::SortKey& key : keys)
            key.a = key.a << serialBits | key.b;
        const std::size_t count = keys.size();
        if (count <= kFewKeys) {
            std::sort(keys.begin(), keys.end(),
                      [](const Dispatcher::SortKey& x, const Dispatcher::SortKey& y) { return x.a < y.a; });
        } else {
            // The second half of `keys` is the other buffer of each pass.
            keys.resize(2 * count);
            Dispatcher::SortKey* from = keys.data();
            Dispatcher::SortKey* to = keys.data() + count;
            for (int shift = 0; shift < 2 * serialBits; shift += 8) {
                std::array<std::size_t, 257> starts{};
                for (std::size_t i = 0; i < count; ++i)
                    ++starts[(from[i].a >> shift & 0xFF) + 1];
                for (std::size_t d = 1; d < starts.size(); ++d)
                    starts[d] += starts[d - 1];
                for (std::size_t i = 0; i < count; ++i)
                    to[starts[from[i].a >> shift & 0xFF]++] = from[i];
                std::swap(from, to);
            }
            if (from != keys.data()) std::copy(from, from + count, keys.data());
            keys.resize(count);
        }
    } else {
        std::sort(keys.begin(), keys.end(), [](const Dispatcher::SortKey& x, const Dispatcher::SortKey& y) {
            if (x.a != y.a) return x.a < y.a;
            return x.b < y.b;
        });
    }
    pairs.clear();
    pairs.reserve(found.size());
    for (const Dispatcher::SortKey& key : keys)
        pairs.push_back(std::move(found[key.index]));
}

namespace {

struct RaySpan {
    btVector3 from;
    btVector3 to;
    float length = 0;
};

std::optional<RaySpan> SpanOf(const Ray& ray, float maxDistance) {
    const float length = glm::length(ray.direction);
    if (!(length > 1e-8f)) {
        Log::Debug("physics: a ray with a zero direction hits nothing");
        return std::nullopt;
    }
    if (!(maxDistance > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayLength);
    return RaySpan{ToBt(ray.origin), ToBt(ray.origin + ray.direction / length * reach), reach};
}

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float fraction, float length) {
    RaycastHit hit;
    hit.collider = ProxyOf(object).collider;
    hit.point = ToGlm(point);
    hit.normal = normal.length2() > 0 ? ToGlm(normal.normalized()) : glm::vec3(0.0f);
    hit.distance = fraction * length;
    return hit;
}

struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const RaySpan& span, unsigned mask, bool hitTriggers)
        : ClosestRayResultCallback(span.from, span.to), mask(mask), hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask,
                            hitTriggers);
    }
    unsigned mask;
    bool hitTriggers;
};

struct AllHits final : btCollisionWorld::AllHitsRayResultCallback {
    AllHits(const RaySpan& span, unsigned mask, bool hitTriggers)
        : AllHitsRayResultCallback(span.from, span.to), mask(mask), hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask,
                            hitTriggers);
    }
    unsigned mask;
    bool hitTriggers;
};

struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const btCollisionObject* query, unsigned mask, bool hitTriggers)
        : query(query), mask(mask), hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask,
                            hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (point.getDistance() > 0.0f) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* collider = ProxyOf(other).collider;
        if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0;
    }
    const btCollisionObject* query;
    unsigned mask;
    bool hitTriggers;
    std::vector<Collider*> found;
};

}  // namespace

bool CollisionScene::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, unsigned mask,
                             bool hitTriggers) {
    const std::optional<RaySpan> span = SpanOf(ray, maxDistance);
    if (!span) return false;
    ClosestHit result(*span, mask, hitTriggers);
    world->rayTest(span->from, span->to, result);
    if (!result.hasHit()) return false;
    if (hit) {
        *hit = MakeHit(result.m_collisionObject, result.m_hitPointWorld, result.m_hitNormalWorld,
                       result.m_closestHitFraction, span->length);
    }
    return true;
}

std::vector<RaycastHit> CollisionScene::RaycastAll(const Ray& ray, float maxDistance, unsigned mask,
                                                   bool hitTriggers) {
    std::vector<RaycastHit> hits;
    const std::optional<RaySpan> span = SpanOf(ray, maxDistance);
    if (!span) return hits;
    AllHits result(*span, mask, hitTriggers);
    world->rayTest(span->from, span->to, result);
    for (int i = 0; i < result.m_collisionObjects.size(); ++i) {
        hits.push_back(MakeHit(result.m_collisionObjects[i], result.m_hitPointWorld[i],
                               result.m_hitNormalWorld[i], result.m_hitFractions[i], span->length));
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->serial() < y.collider->serial();
    });
    return hits;
}

std::vector<Collider*> CollisionScene::OverlapSphere(const glm::vec3& centre, float radius, unsigned mask,
                                                     bool hitTriggers) {
    if (!(radius >= 0.0f)) {
        Log::Debug("physics: OverlapSphere with a negative radius finds nothing");
        return {};
    }
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    btTransform placed;
    placed.setIdentity();
    placed.setOrigin(ToBt(centre));
    query.setWorldTransform(placed);
    SphereOverlap result(&query, mask, hitTriggers);
    world->contactTest(&query, result);
    std::sort(result.found.begin(), result.found.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    return result.found;
}

}  // namespace engine
