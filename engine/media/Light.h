#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light source; a directional light shines along its object's forward axis. Plain settings.
class Light final : public Component {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};  // RGBA in [0, 1]
    float intensity = 1.0f;
    float range = 10.0f;      // Point and Spot, world units
    float spotAngle = 30.0f;  // Spot, degrees
    bool shadows = false;
};

}  // namespace engine
