#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space, by centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    [[nodiscard]] glm::vec3 min() const { return center - extents; }
    [[nodiscard]] glm::vec3 max() const { return center + extents; }
    [[nodiscard]] glm::vec3 size() const { return extents * 2.0f; }
    // True when the point lies inside or on the surface.
    [[nodiscard]] bool Contains(const glm::vec3& point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // True when the two boxes overlap or touch.
    [[nodiscard]] bool Intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(other.center - center);
        const glm::vec3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
};

}  // namespace engine
