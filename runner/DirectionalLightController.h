#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The scenery light. Only the calls of the game flow are declared so far; the scenery replaces this
// declaration. Main thread only.
class DirectionalLightController final : public engine::Component {
public:
    // Each frame of a turn, with the turn's progress and its directions. Does nothing yet.
    void OnAlliesTurning(float /*currentLerp*/, const glm::vec3& /*fromDirection*/,
                         const glm::vec3& /*newForwardDirection*/) {}
    // Restores the light's rotation of creation. Does nothing yet.
    void OnReset() {}
};
