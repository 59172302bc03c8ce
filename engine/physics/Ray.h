#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line in world space: the points `origin` + t × `direction` for t ≥ 0. Queries normalise
// the direction; a zero direction is refused by them.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The point `distance` world units along the normalised direction (the origin for a zero direction).
    [[nodiscard]] glm::vec3 GetPoint(float distance) const {
        const float length = glm::length(direction);
        return length > 0.0f ? origin + direction * (distance / length) : origin;
    }
};

}  // namespace engine
