/*
 * Turns the light by adding the blended running yaw to the angles recorded in Awake, never to the
 * current ones, so rounding does not build up over many turns.
 */
#include "runner/DirectionalLightController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "runner/AlliesMovement.h"

void DirectionalLightController::Awake() {
    originalRotation = transform().eulerAngles();
}

void DirectionalLightController::OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                                                 const glm::vec3& newForwardDirection) {
    const float t = std::clamp(currentLerp, 0.0f, 1.0f);
    const float fromYaw = AlliesMovement::YawOf(fromDirection);
    const float toYaw = AlliesMovement::YawOf(newForwardDirection);
    const float yaw = fromYaw + (toYaw - fromYaw) * t;
    // With a recorded yaw of 30 and a turn from 0 to 90, halfway gives 30 + 45 = 75.
    transform().SetEulerAngles({originalRotation.x, originalRotation.y + yaw, originalRotation.z});
}

void DirectionalLightController::OnReset() {
    transform().SetEulerAngles(originalRotation);
}
