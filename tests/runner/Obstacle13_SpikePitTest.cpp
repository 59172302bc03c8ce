/*
 * Records the lowest and highest local x of the pit over windows of frames, once from its placed x
 * of 3 and once after the test has put it at 20, and expects the same two ends, -4.5 and 3, both
 * times.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runner/Obstacle13_SpikePit.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class Obstacle13_SpikePitTest : public HazardTest {
protected:
    // The smallest and largest local x over `frames` frames.
    std::pair<float, float> Range(engine::GameObject& pit, int frames) {
        float low = 1e9f;
        float high = -1e9f;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            low = std::min(low, pit.transform().localPosition().x);
            high = std::max(high, pit.transform().localPosition().x);
        }
        return {low, high};
    }
};

TEST_F(Obstacle13_SpikePitTest, SwingsBetweenTwoFixedPointsAfterAMoveByOtherMeans) {
    engine::GameObject* pit = Create("Pit");
    pit->transform().SetLocalPosition({3, 0, 0});
    pit->AddComponent<Obstacle13_SpikePit>()->movingTime = 1.0f;
    auto [low, high] = Range(*pit, 100);
    EXPECT_NEAR(low, 3.0f - 7.5f, 1e-4f);
    EXPECT_NEAR(high, 3.0f, 1e-4f);
    pit->transform().SetLocalPosition({20, 0, 0});  // pushed away by other means
    // The range is dropped because it includes positions near 20. Ninety frames outlast two 1 s
    // moves of 40 frames.
    Range(*pit, 90);                                // the move under way ends from there
    std::tie(low, high) = Range(*pit, 100);
    EXPECT_NEAR(low, 3.0f - 7.5f, 1e-4f);
    EXPECT_NEAR(high, 3.0f, 1e-4f);
}

}  // namespace
