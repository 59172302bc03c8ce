/*
 * Describes collider shapes in local space, scales and bounds them in world space, and ties each
 * collider to its scene's physics world. The subclasses supply LocalShape; bounds() passes it
 * through Scaled, then fits a box using the object's rotation. Enabling adds the collider to the
 * world, disabling removes it, and destruction drops it, which must happen before the destructor
 * runs. Body lookup walks up the transform parents and takes the nearest enabled body.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CollisionScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::uint64_t NextColliderSerial() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, because the serial only has to be unique and increasing and
    // publishes no other data.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Half the straight part of a capsule (centre to cap centre), never negative.
float CapsuleHalfSegment(const ColliderShape& shape) {
    // Height 2 with radius 0.5 gives 0.5; height 0.6 would give −0.2, so it becomes 0 and the
    // capsule acts as a sphere.
    return std::max(0.0f, shape.height * 0.5f - shape.radius);
}

}  // namespace

ColliderShape ColliderShape::Scaled(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    ColliderShape scaled = *this;
    switch (kind) {
        case Kind::Box:
            scaled.halfExtents = glm::abs(halfExtents) * s;
            break;
        case Kind::Sphere:
            scaled.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
            break;
        case Kind::Capsule: {
            const int a = std::clamp(axis, 0, 2);
            // The two axes across the capsule set its radius. With axis 1, radius 0.5, height 2
            // and scale (2, 3, 1), the radius becomes 1 and the height 6.
            const float cross = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            scaled.axis = a;
            scaled.radius = std::abs(radius) * cross;
            scaled.height = std::abs(height) * s[a];
            break;
        }
    }
    return scaled;
}

Collider::Collider() : creationSerial(NextColliderSerial()) {}

Collider::~Collider() {
    // A proxy still set here would leave the physics world with a pointer to a freed collider.
    assert(proxy == nullptr && "a collider is freed while still in the physics world");
}

namespace {

// The first live, enabled body among an object's components.
Rigidbody* BodyOn(const GameObject& object) {
    for (const auto& component : object.Components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body && body->IsAlive() && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

bool CarriesOneOf(const GameObject& object, const std::vector<Rigidbody*>& bodies) {
    return std::any_of(bodies.begin(), bodies.end(),
                       [&](const Rigidbody* body) { return &body->gameObject() == &object; });
}

}  // namespace

// Starts at the collider's own object, so a body there wins over one on a parent. With worldBodies
// null, each object on the way up is searched; otherwise the list skips the component scan on
// objects that carry none of its bodies.
Rigidbody* Collider::FindAttachedRigidbody() const {
    // In a world, only the objects that carry one of its enabled bodies need a look.
    const std::vector<Rigidbody*>* enabled = worldBodies;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (enabled && !CarriesOneOf(t->gameObject(), *enabled)) continue;
        if (Rigidbody* body = BodyOn(t->gameObject())) return body;
    }
    return nullptr;
}

glm::vec3 Collider::worldCenter() const {
    return transform().TransformPoint(center);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const ColliderShape shape = LocalShape().Scaled(t.lossyScale());
    const glm::mat3 rotation = glm::mat3_cast(t.rotation());
    Bounds box{worldCenter(), glm::vec3(0.0f)};
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Absolute rotation columns add up each local axis's reach along the world axes: half
            // extents (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
            const glm::mat3 reach(glm::abs(rotation[0]), glm::abs(rotation[1]), glm::abs(rotation[2]));
            box.extents = reach * shape.halfExtents;
            break;
        }
        case ColliderShape::Kind::Sphere:
            box.extents = glm::vec3(shape.radius);
            break;
        case ColliderShape::Kind::Capsule:
            // The straight part is projected onto the world axes and the radius is added on each:
            // radius 0.5, height 2 along world x gives (1, 0.5, 0.5).
            box.extents =
                glm::abs(rotation[shape.axis]) * CapsuleHalfSegment(shape) + glm::vec3(shape.radius);
            break;
    }
    return box;
}

void Collider::OnEnable() {
    scene().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // A scene may have no physics world to leave, hence the null check.
    if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

void Collider::OnDestroy() {
    if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Drop(*this);
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // The size is a full edge length, so the default 1 gives half extents of 0.5.
    shape.halfExtents = size * 0.5f;
    return shape;
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = radius;
    return shape;
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius;
    shape.height = height;
    // Keeps the axis a valid index for the rotation columns in bounds(): direction 5 becomes 2 and
    // −1 becomes 0.
    shape.axis = std::clamp(direction, 0, 2);
    return shape;
}

}  // namespace engine
