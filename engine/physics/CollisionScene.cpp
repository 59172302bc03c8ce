#include "engine/physics/CollisionScene.h"

#include <algorithm>
#include <optional>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Shapes thinner than this would break the narrow phase; they are thickened to it.
constexpr float kMinExtent = 1e-4f;
// Rounding of box edges used by the convex tests (box–sphere and box–box are exact).
constexpr float kBoxMargin = 0.01f;
// Rays are cut to this length so single-precision casts stay accurate.
constexpr float kMaxRayLength = 1e5f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

ColliderProxy& ProxyOf(const btCollisionObject* object) {
    return *static_cast<ColliderProxy*>(object->getUserPointer());
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, kMinExtent));
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(shape.radius, kMinExtent);
            const float segment = std::max(0.0f, shape.height - 2.0f * radius);
            if (segment <= 0.0f) return std::make_unique<btSphereShape>(radius);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, segment);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, segment);
            return std::make_unique<btCapsuleShape>(radius, segment);
        }
    }
    return nullptr;
}

// The contact rule of two colliders this step, or none: never within one object or one body;
// the layer matrix of the moment; a trigger on either side makes a trigger pair (no body needed);
// two solid colliders make a collision pair when at least one has a dynamic body.
std::optional<ContactKind> PairKind(const ColliderProxy& p, const ColliderProxy& q) {
    if (&p.collider->gameObject() == &q.collider->gameObject()) return std::nullopt;
    if (p.body && p.body == q.body) return std::nullopt;
    if (Physics::GetIgnoreLayerCollision(p.layer, q.layer)) return std::nullopt;
    if (p.trigger || q.trigger) return ContactKind::Trigger;
    if (p.dynamic || q.dynamic) return ContactKind::Collision;
    return std::nullopt;
}

// Whether a query accepts a collider.
bool QueryAccepts(const ColliderProxy& p, unsigned mask, bool hitTriggers) {
    if (p.layer < 0 || p.layer > 31 || (mask & (1u << p.layer)) == 0) return false;
    return hitTriggers || !p.trigger;
}

}  // namespace

// Bullet's dispatcher with the engine's pair rules: the near callback runs the narrow phase only
// for eligible pairs, from fresh manifolds, and records the pairs that overlap.
class CollisionScene::Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        setNearCallback(&Dispatcher::NearCallback);
    }
    // Eligibility is decided in the near callback, with the rules of the moment.
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }

    std::vector<ContactPair>* sink = nullptr;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base,
                             const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(base);
        const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ColliderProxy& p0 = ProxyOf(object0);
        const ColliderProxy& p1 = ProxyOf(object1);
        const std::optional<ContactKind> kind = PairKind(p0, p1);
        if (!kind || !self.sink) return;
        btManifoldArray manifolds;
        // Persistent points would outlive the overlap they came from; each step starts afresh.
        if (pair.m_algorithm) {
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        btCollisionDispatcher::defaultNearCallback(pair, base, info);
        if (!pair.m_algorithm) return;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        const bool zeroFirst = p0.collider->serial() < p1.collider->serial();
        const ColliderProxy& a = zeroFirst ? p0 : p1;
        const ColliderProxy& b = zeroFirst ? p1 : p0;
        ContactPair found{a.collider, b.collider, *kind, a.body, b.body, {}};
        bool touching = false;
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *manifolds[m];
            // Bullet's normal points from the manifold's body 1 towards its body 0.
            const float towardsA = manifold.getBody0() == a.object.get() ? 1.0f : -1.0f;
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold.getContactPoint(i);
                if (point.getDistance() > 0.0f) continue;
                touching = true;
                if (*kind == ContactKind::Trigger) break;
                const glm::vec3 at =
                    ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                found.points.push_back({at, ToGlm(point.m_normalWorldOnB) * towardsA, point.getDistance()});
            }
        }
        if (touching) self.sink->push_back(std::move(found));
    }
};

CollisionScene::CollisionScene()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<Dispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      world(std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get())) {
    // Only colliders that moved get a new bounding box (Pose updates it).
    world->setForceUpdateAllAabbs(false);
}

CollisionScene::~CollisionScene() {
    for (auto& proxy : proxies)
        world->removeCollisionObject(proxy->object.get());
}

ColliderProxy* CollisionScene::Add(Collider& collider) {
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->object = std::make_unique<btCollisionObject>();
    proxy->object->setUserPointer(proxy.get());
    proxy->index = proxies.size();
    Refresh(*proxy);
    // A swept shape joins where it stands: its first sweep starts here.
    proxy->sweepFrom = proxy->sweptFrom = collider.worldCenter();
    Pose(*proxy, collider.transform().localToWorldMatrix(), collider.LocalShape(), false);
    world->addCollisionObject(proxy->object.get());
    // Asleep, so Bullet's own bounding-box pass skips it; Pose refreshes moved objects.
    proxy->object->forceActivationState(ISLAND_SLEEPING);
    proxies.push_back(std::move(proxy));
    return proxies.back().get();
}

void CollisionScene::Remove(ColliderProxy* proxy) {
    if (!proxy) return;
    world->removeCollisionObject(proxy->object.get());
    const std::size_t index = proxy->index;
    if (index + 1 != proxies.size()) {
        std::swap(proxies[index], proxies.back());
        proxies[index]->index = index;
    }
    proxies.pop_back();
}

void CollisionScene::Refresh(ColliderProxy& proxy) {
    const Collider& c = *proxy.collider;
    proxy.layer = c.gameObject().layer();
    proxy.trigger = c.isTrigger;
    proxy.body = c.attachedRigidbody();
    proxy.dynamic = proxy.body && !proxy.body->isKinematic;
    proxy.sweeps = c.SweepsMotion();
}

void CollisionScene::Sync() {
    for (auto& proxy : proxies) {
        Refresh(*proxy);
        const Collider& c = *proxy->collider;
        const glm::mat4 pose = c.transform().localToWorldMatrix();
        const ColliderShape local = c.LocalShape();
        const bool sweepMoved = proxy->sweeps && proxy->sweepFrom != proxy->sweptFrom;
        if (pose == proxy->pose && local == proxy->localShape && c.center == proxy->center && !sweepMoved)
            continue;
        Pose(*proxy, pose, local, true);
    }
}

void CollisionScene::SetShape(ColliderProxy& proxy, const ColliderShape& shape, bool inWorld) {
    if (proxy.shape && shape == proxy.worldShape) return;
    auto built = BuildShape(shape);
    proxy.object->setCollisionShape(built.get());
    // Cached algorithms were made for the old shape.
    if (inWorld && proxy.object->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy.object->getBroadphaseHandle(),
                                                                   dispatcher.get());
    proxy.shape = std::move(built);
    proxy.worldShape = shape;
}

void CollisionScene::Pose(ColliderProxy& proxy, const glm::mat4& pose, const ColliderShape& local,
                          bool inWorld) {
    const Collider& c = *proxy.collider;
    const Transform& t = c.transform();
    ColliderShape scaled = local.Scaled(t.lossyScale());
    glm::vec3 origin = glm::vec3(pose * glm::vec4(c.center, 1.0f));
    glm::quat q = t.rotation();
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
    SetShape(proxy, scaled, inWorld);
    btTransform placed;
    placed.setOrigin(ToBt(origin));
    placed.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    proxy.object->setWorldTransform(placed);
    proxy.pose = pose;
    proxy.center = c.center;
    proxy.localShape = local;
    if (inWorld) world->updateSingleAabb(proxy.object.get());
}

void CollisionScene::EndStep() {
    for (auto& proxy : proxies)
        if (proxy->sweeps) proxy->sweepFrom = glm::vec3(proxy->pose * glm::vec4(proxy->center, 1.0f));
}

std::vector<ContactPair> CollisionScene::Detect() {
    std::vector<ContactPair> found;
    dispatcher->sink = &found;
    world->performDiscreteCollisionDetection();
    dispatcher->sink = nullptr;
    std::sort(found.begin(), found.end(), [](const ContactPair& x, const ContactPair& y) {
        if (x.a->serial() != y.a->serial()) return x.a->serial() < y.a->serial();
        return x.b->serial() < y.b->serial();
    });
    return found;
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
