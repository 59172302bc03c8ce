#pragma once

#include <glm/glm.hpp>

// The page rule shared by the shop's swiped strips. A drag of `ratio` of the screen width (press x
// minus release x, over the width) moves one page when at least `threshold`: forward for a positive
// ratio while `page` < `totalPages`, back for a negative one while `page` ≥ 2.
struct SwipeStep {
    static constexpr float kPageWidth = 1080.0f;  // canvas units between two pages

    enum class Result { Stay, Return, Forward, Back };

    [[nodiscard]] static Result Decide(float ratio, float threshold, int page, int totalPages) {
        const float size = ratio < 0.0f ? -ratio : ratio;
        if (size < threshold) return Result::Stay;
        if (ratio > 0.0f && page < totalPages) return Result::Forward;
        if (ratio < 0.0f && page >= 2) return Result::Back;
        return Result::Return;
    }
    // The smooth-step of t in [0, 1]: 3t² − 2t³.
    [[nodiscard]] static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
};
