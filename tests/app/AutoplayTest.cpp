// The autoplay's lanes: how far the fences let a crowd move across the path.
#include <gtest/gtest.h>

#include <vector>

#include "app/Autoplay.h"

namespace {

struct LaneCase {
    const char* name;
    app::CrowdSpan span;
    float current;
    float lowest, highest;
};

TEST(LaneLimitsTest, EachSideOfTheCrowdMeetsItsOwnFence) {
    // Fences 7 units either side of the middle line, lanes every half unit.
    const std::vector<LaneCase> cases = {
        {"a lone member", {0.5f, 0.5f}, 0.0f, -7.0f, 7.0f},
        {"an even crowd", {3.0f, 3.0f}, 1.0f, -4.5f, 4.5f},
        // The centre member at the crowd's right edge: it may go far left, hardly right.
        {"a crowd to the left of its centre member", {6.6f, 0.5f}, 0.0f, -0.5f, 7.0f},
        {"a crowd mostly to the right", {3.5f, 6.6f}, 0.0f, -4.0f, 0.5f},
        // Wider than the path: it stays in the lane nearest where it runs, between the two limits.
        {"a crowd wider than the path", {8.0f, 8.0f}, 3.2f, 0.5f, 0.5f},
    };
    for (const LaneCase& c : cases) {
        const glm::vec2 limits = app::LaneLimits(7.0f, c.span, 0.5f, c.current);
        EXPECT_FLOAT_EQ(limits.x, c.lowest) << c.name;
        EXPECT_FLOAT_EQ(limits.y, c.highest) << c.name;
    }
}

}  // namespace
