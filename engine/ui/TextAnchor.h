#pragma once

#include <glm/glm.hpp>

namespace engine {

// Where content sits inside a box: text inside its rect, children inside a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The anchor as fractions of the free space: x from the left, y from the top (0, 0.5 or 1).
[[nodiscard]] constexpr glm::vec2 AlignmentFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace engine
