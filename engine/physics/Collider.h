#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// The shape of a collider in its object's local space, before the world scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule: full height, both caps included
    int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z

    bool operator==(const ColliderShape&) const = default;
    // This shape under a world scale: a box scales per axis, a sphere's radius by the largest axis, a
    // capsule's radius by the larger cross axis and its height by its own axis. Signs are ignored.
    [[nodiscard]] ColliderShape Scaled(const glm::vec3& scale) const;
};

// A shape on a game object that takes part in contacts and queries, posed each physics step from
// its object's world transform (rotation and non-uniform scale included). It is in the physics
// world while it is enabled and its object is active in the hierarchy. Main thread only.
class Collider : public Component {
public:
    ~Collider() override;

    // The enabled rigid body on this object or on its nearest ancestor, or null (a static collider).
    [[nodiscard]] Rigidbody* attachedRigidbody() const {
        // In a world without enabled bodies there is nothing to look for (the common case).
        if (worldBodies && worldBodies->empty()) return nullptr;
        return FindAttachedRigidbody();
    }
    // The world-space box around the posed shape, from the current transform.
    [[nodiscard]] Bounds bounds() const;
    // The shape in local space, before the world scale.
    [[nodiscard]] virtual ColliderShape LocalShape() const = 0;
    // Whether the shape is swept along its motion between physics steps (see SphereCollider).
    [[nodiscard]] virtual bool SweepsMotion() const { return false; }
    // The shape's centre in world space, from the current transform.
    [[nodiscard]] glm::vec3 worldCenter() const;
    // Creation order of colliders across the process; contacts are delivered in this order.
    [[nodiscard]] std::uint64_t serial() const { return creationSerial; }

protected:
    Collider();
    // Joins the scene's physics world (created on first use).
    void OnEnable() final;
    // Leaves the physics world; the exits of its contacts are delivered at once (see PhysicsWorld).
    void OnDisable() final;
    // Frees its place in the physics world.
    void OnDestroy() final;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    [[nodiscard]] Rigidbody* FindAttachedRigidbody() const;
    std::uint64_t creationSerial;
    std::uint32_t contacts = 0;      // contacts the physics world's tracker holds for it
    ColliderProxy* proxy = nullptr;  // owned by the physics world from the first enable to destruction
    // The enabled bodies of the world that holds `proxy` (null while it holds none).
    const std::vector<Rigidbody*>* worldBodies = nullptr;

public:
    // Declared last, so that they lie beside the shape's own fields: a physics step reads them all.
    // Offset of the shape's centre in the object's local space (so it moves with the object's scale).
    glm::vec3 center{0.0f};
    // A trigger reports trigger enter/stay/exit and never pushes bodies.
    bool isTrigger = false;
};

// A box of `size` (local units) around `center`.
class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    [[nodiscard]] ColliderShape LocalShape() const override;
};

// A sphere of `radius` (local units) around `center`.
// With `sweep`, each physics step the sphere is swept from where its centre stood at the previous
// step to where it stands now (a capsule), so a small fast shape touches everything it passed
// through and never skips a thin target between two steps; enter, stay and exit keep their meaning.
// The sweep starts afresh whenever the collider joins the world (enabled or activated), so a shape
// parked and sent out again from elsewhere sweeps nothing on its way there. Queries see the same
// swept shape as the last step's contacts.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    bool sweep = false;
    [[nodiscard]] ColliderShape LocalShape() const override;
    [[nodiscard]] bool SweepsMotion() const override { return sweep; }
};

// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z), `height` from tip to tip; a
// height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    [[nodiscard]] ColliderShape LocalShape() const override;
};

// One point of a solid contact: where it is, the normal pointing from the other collider towards
// the receiving one, and the signed separation (negative while penetrating).
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// What a collision callback receives about the other side of the pair.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's rigid-body object, else its own object
    Rigidbody* rigidbody = nullptr;    // the other collider's attached body, or null
    // Velocity of the other side relative to the receiver (world units per second).
    glm::vec3 relativeVelocity{0.0f};
    // Contact points of this step; empty for exits.
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
