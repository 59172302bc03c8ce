#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

// How `Rigidbody::AddForce` reads its vector.
enum class ForceMode {
    Force,           // newtons, applied over the step (divided by mass)
    Acceleration,    // world units / s², applied over the step (mass ignored)
    Impulse,         // newton-seconds, applied at once in the next step (divided by mass)
    VelocityChange,  // world units / s, applied at once in the next step (mass ignored)
};

// Axes a body may not move along or turn about. Combine with `|`.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// True when `flags` holds every bit of `test`.
[[nodiscard]] constexpr bool HasConstraint(RigidbodyConstraints flags, RigidbodyConstraints test) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(test)) == static_cast<unsigned>(test);
}

// A simulated body for its object and the colliders on it and below it (a compound body). Each
// physics step a dynamic body integrates gravity, forces and drag (semi-implicit Euler) and writes
// its object's world pose; solid contacts then push it out of static and kinematic colliders. A
// kinematic body is moved by its object's transform (or `MovePosition`) and pushes dynamic bodies.
// Main thread only.
class Rigidbody final : public Component {
public:
    float mass = 1.0f;          // kilograms; values below a small minimum count as that minimum
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 velocity{0.0f};         // world units per second
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes

    // Adds to what the next step applies; see ForceMode for units. Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, shifted down by `upwardsModifier` for the direction (so
    // bodies are thrown upwards), of `explosionForce` × (1 − distance / radius) at the body's
    // position. No push beyond `explosionRadius`; a radius of 0 or less pushes fully at any distance.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // Places the body at this world position in the next step (kinematic or dynamic).
    void MovePosition(const glm::vec3& position);
    // Turns the body to this world rotation in the next step.
    void MoveRotation(const glm::quat& rotation);
    // The body's world position (its object's).
    [[nodiscard]] glm::vec3 position() const;
    // Creation order of bodies; bodies are integrated in this order.
    [[nodiscard]] std::uint64_t serial() const { return creationSerial; }

    Rigidbody();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // One step of `seconds` under `gravity`: velocities, then the object's pose.
    void Integrate(float seconds, const glm::vec3& gravity);
    [[nodiscard]] float EffectiveMass() const;
    [[nodiscard]] glm::vec3 FreePositionAxes() const;
    [[nodiscard]] glm::vec3 FreeRotationAxes() const;

    std::uint64_t creationSerial;
    glm::vec3 pendingForce{0.0f};         // newtons
    glm::vec3 pendingAcceleration{0.0f};  // units / s²
    glm::vec3 pendingVelocityChange{0.0f};
    std::optional<glm::vec3> targetPosition;
    std::optional<glm::quat> targetRotation;
};

}  // namespace engine
