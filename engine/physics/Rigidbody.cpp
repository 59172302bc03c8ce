/*
 * Moves one body per physics step. Calls between steps only gather: forces add up in pending sums,
 * while a move target is replaced by the next one. Integrate then turns the sums into velocity and
 * velocity into a pose, lets the targets override that pose, and clears sums and targets, so a
 * request acts in one step. Enabling enters the body in the scene's physics world and disabling
 * takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Below this a body would gain unbounded speed from any force.
constexpr float kMinMass = 1e-4f;

std::uint64_t NextBodySerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Clamped so that strong drag stops a body instead of reversing it: drag 20 over 0.1 s gives 0,
// not -1.
float Damping(float perSecond, float seconds) {
    return std::max(0.0f, 1.0f - perSecond * seconds);
}

}  // namespace

Rigidbody::Rigidbody() : creationSerial(NextBodySerial()) {}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            // Uses the mass at the time of the call, while a Force is divided by the mass at the
            // step. It is not scaled by the step's length: at mass 2 and a 0.1 s step, 10 adds a
            // speed of 5 here but 0.5 as a Force.
            pendingVelocityChange += force / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange += force;
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    const glm::vec3 at = position();
    const float distance = glm::distance(at, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // A positive modifier lowers the apparent centre, which tilts the push upwards; range and
    // falloff above still use the real one.
    const glm::vec3 away = at - (explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // At the very centre there is no direction to take, so the push goes straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    targetPosition = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    targetRotation = glm::normalize(q);
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::OnEnable() {
    scene().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

float Rigidbody::EffectiveMass() const {
    return std::max(mass, kMinMass);
}

glm::vec3 Rigidbody::FreePositionAxes() const {
    return {HasConstraint(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 Rigidbody::FreeRotationAxes() const {
    return {HasConstraint(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

void Rigidbody::Integrate(float seconds, const glm::vec3& gravity) {
    Transform& t = transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (!isKinematic) {
        velocity += (pendingForce / EffectiveMass() + pendingAcceleration) * seconds + pendingVelocityChange;
        if (useGravity) velocity += gravity * seconds;
        // Damping comes after forces and gravity, so it acts on this step's gain too; a frozen
        // axis loses its speed here.
        velocity *= Damping(drag, seconds) * FreePositionAxes();
        angularVelocity *= Damping(angularDrag, seconds) * FreeRotationAxes();
        p += velocity * seconds;
        const float turn = glm::length(angularVelocity) * seconds;
        // The guard keeps a zero vector out of normalize, which would yield NaN. Multiplying on
        // the left turns about world axes.
        if (turn > 0.0f) q = glm::normalize(glm::angleAxis(turn, glm::normalize(angularVelocity)) * q);
    }
    if (targetPosition) p = *targetPosition;
    if (targetRotation) q = *targetRotation;
    // Cleared for kinematic bodies too, so nothing left pending acts if the body turns dynamic
    // later.
    pendingForce = pendingAcceleration = pendingVelocityChange = glm::vec3(0.0f);
    targetPosition.reset();
    targetRotation.reset();
    if (p != t.position() || q != t.rotation()) t.SetPositionAndRotation(p, q);
}

}  // namespace engine
