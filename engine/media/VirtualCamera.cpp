/*
 * Computes a follow camera's pose from its target. UpdateCameraState takes the desired position,
 * closes part of the gap to it along the binding frame's axes, then turns the camera if it aims.
 * OnEnable clears stateValid, so the next update snaps instead of damping.
 */
#include "engine/media/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraRigSystem.h"

namespace engine {
namespace {

// ln(100): with it, `damping` seconds leave 1% of a gap.
constexpr float kLogResidualInverse = 4.60517019f;

unsigned long nextActivation = 0;

}  // namespace

// Steps compose: with damping 1, one update of 0.5 s closes 90%, and a second leaves 10% of 10%,
// or 1%. Damping is tested first, so zero damping snaps even when dt is zero.
float VirtualCamera::DampingFraction(float dampingSeconds, float dt) {
    if (dampingSeconds <= 0) return 1.0f;
    if (dt <= 0) return 0.0f;
    return 1.0f - std::exp(-kLogResidualInverse * dt / dampingSeconds);
}

glm::quat VirtualCamera::BindingFrame() const {
    const GameObject* target = follow.Get();
    if (!target || binding == CameraBinding::WorldSpace) return glm::quat(1, 0, 0, 0);
    const glm::quat rotation = target->transform().rotation();
    if (binding == CameraBinding::LockToTarget) return rotation;
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Looking straight up or down has no yaw; keep the world frame then.
    if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return glm::quat(1, 0, 0, 0);
    // Yaw that carries +z onto the flattened forward: forward (1, 0, 0) gives 90 degrees about +y.
    return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

glm::vec3 VirtualCamera::DesiredPosition() const {
    const GameObject* target = follow.Get();
    if (!target) return transform().position();
    return target->transform().position() + BindingFrame() * followOffset;
}

void VirtualCamera::OnTargetObjectWarped(const glm::vec3& delta) {
    transform().SetPosition(transform().position() + delta);
}

void VirtualCamera::UpdateCameraState(float dt) {
    const glm::vec3 desired = DesiredPosition();
    glm::vec3 position = desired;
    if (stateValid) {
        const glm::quat frame = BindingFrame();
        const glm::vec3 current = transform().position();
        // The gap is turned into the binding frame so each damping value acts on its own axis,
        // then turned back below.
        glm::vec3 gap = glm::inverse(frame) * (desired - current);
        for (int axis = 0; axis < 3; ++axis)
            gap[axis] *= DampingFraction(damping[axis], dt);
        position = current + frame * gap;
    }
    stateValid = true;
    transform().SetPosition(position);
    if (aim != CameraAim::LookAt) return;
    // Runs after the move, so the camera faces the target from its new position.
    const GameObject* target = lookAt ? lookAt.Get() : follow.Get();
    if (target) transform().LookAt(target->transform().position());
}

void VirtualCamera::Awake() {
    if (registered) return;
    // Keeps a repeated Awake from adding this camera to the rig system twice.
    registered = true;
    scene().System<CameraRigSystem>().Add(*this);
}

void VirtualCamera::OnEnable() {
    stateValid = false;
    // The counter is shared by all virtual cameras, so a later enable gets a larger number.
    activation = ++nextActivation;
}

}  // namespace engine
