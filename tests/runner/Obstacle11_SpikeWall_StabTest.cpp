#include <gtest/gtest.h>

#include <algorithm>

#include "runner/Obstacle11_SpikeWall_Stab.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class Obstacle11_SpikeWall_StabTest : public HazardTest, public testing::WithParamInterface<bool> {};

TEST_P(Obstacle11_SpikeWall_StabTest, SwingsBetweenItsTwoPoints) {
    engine::GameObject* wall = Create("Wall");
    wall->transform().SetLocalPosition({10, 0, 0});
    wall->AddComponent<Obstacle11_SpikeWall_Stab>()->leftSide = GetParam();
    // The first draw-back takes 1 s (40 frames) and ends 2.7 units to local -x on both sides.
    StepFrames(41);
    EXPECT_NEAR(wall->transform().localPosition().x, 7.3f, 1e-3f);
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 400; ++i) {
        StepFrames(1);
        low = std::min(low, wall->transform().localPosition().x);
        high = std::max(high, wall->transform().localPosition().x);
    }
    // A left wall swings between its placed x and 2.7 to local -x; a right wall between that point
    // and 2.7 further.
    EXPECT_NEAR(low, GetParam() ? 7.3f : 4.6f, 2e-2f);
    EXPECT_NEAR(high, GetParam() ? 10.0f : 7.3f, 2e-2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, Obstacle11_SpikeWall_StabTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Left" : "Right";
                         });

}  // namespace
