#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in pixels (or canvas units): `x`, `y` is the bottom-left corner, y grows
// upwards. A negative width or height is treated as empty by `Contains`.
struct Rect final {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] static Rect MinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    [[nodiscard]] float xMin() const { return x; }
    [[nodiscard]] float yMin() const { return y; }
    [[nodiscard]] float xMax() const { return x + width; }
    [[nodiscard]] float yMax() const { return y + height; }
    [[nodiscard]] glm::vec2 min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 size() const { return {width, height}; }
    [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so a point on a shared border hits both neighbours.
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return width >= 0 && height >= 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
