#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Sits on the scene's directional light and turns it about the vertical axis by the same yaw as the
// crowd's running direction during turns, so the shading of the scenery stays the same on every
// straight. Main thread only.
class DirectionalLightController final : public engine::Component {
public:
    // The light's Euler angles (degrees) recorded at creation.
    glm::vec3 originalRotation{0.0f};

    // Every frame of a turn (from the game flow), with the turn's progress `currentLerp` (clamped
    // to 0..1) and its directions: the light's rotation becomes the creation angles with the
    // interpolated running yaw added to their yaw.
    void OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                         const glm::vec3& newForwardDirection);
    // Before each run and before an attack on a base: back to the rotation of creation.
    void OnReset();

protected:
    void Awake() override;
};
