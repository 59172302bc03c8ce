#include <gtest/gtest.h>

#include "runner/AllyJumping.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class AllyJumpingTest : public HazardTest {
protected:
    // The frame (counted from take-off) on which a jump of `speed` lands: the first whose accumulated
    // time is past the minimum and whose height is below the landing height.
    static int ExpectedLandingFrame(float speed) {
        float t = 0.0f;
        for (int frame = 1; frame < 1000; ++frame) {
            t += 1.0f / 40.0f;
            if (AllyJumping::HeightAt(t, speed) < AllyJumping::kLandingHeight &&
                t > AllyJumping::kMinJumpTime)
                return frame;
        }
        return -1;
    }
};

class AllyJumpingSpeedTest : public AllyJumpingTest, public testing::WithParamInterface<float> {};

TEST_P(AllyJumpingSpeedTest, LandsOnTheFirstFrameBelowTheLandingHeightAfterTheMinimumTime) {
    Begin();
    auto* jump = Hero()->GetComponent<AllyJumping>();
    jump->startJumpingSpeed = GetParam();
    jump->StartJumping();
    const int landing = ExpectedLandingFrame(GetParam());
    ASSERT_GT(landing, 0);
    for (int frame = 1; frame < landing; ++frame) {
        StepFrames(1);
        ASSERT_TRUE(jump->isJumping) << "frame " << frame;
        EXPECT_NEAR(Hero()->transform().position().y, AllyJumping::HeightAt(jump->jumpingTime, GetParam()),
                    1e-4f);
        EXPECT_TRUE(Status(Hero())->invulnerable);
        EXPECT_TRUE(Status(Hero())->jumping);
    }
    StepFrames(1);
    EXPECT_FALSE(jump->isJumping);
    EXPECT_EQ(Hero()->transform().position().y, 0.0f);
    EXPECT_FALSE(Status(Hero())->invulnerable);
    EXPECT_FALSE(Status(Hero())->jumping);
}

// A small take-off speed lands on the first frame past 0.6 s; the default clears a gap; a fast one
// flies well beyond the minimum.
INSTANTIATE_TEST_SUITE_P(Speeds, AllyJumpingSpeedTest, testing::Values(1.0f, 26.0f, 40.0f));

TEST_F(AllyJumpingTest, SmallSpeedLandsOnTheFirstFramePastTheMinimum) {
    // 25 frames of 1/40 s are the first past 0.6 s.
    EXPECT_EQ(ExpectedLandingFrame(1.0f), 25);
}

TEST_F(AllyJumpingTest, LandingDuringABoostLeavesTheMemberMortal) {
    Begin();
    movement->boosting = true;
    crowd->UpdateCrowdImmortalityStatus(true);
    auto* jump = Hero()->GetComponent<AllyJumping>();
    jump->StartJumping();
    StepFrames(40);
    EXPECT_FALSE(jump->isJumping);
    EXPECT_TRUE(movement->boosting);
    EXPECT_FALSE(Status(Hero())->invulnerable);
}

TEST_F(AllyJumpingTest, TheCrowdMovesTheMemberAcrossWhileItFlies) {
    Begin();
    auto* jump = Hero()->GetComponent<AllyJumping>();
    jump->StartJumping();
    StepFrames(4);
    Hero()->transform().SetPosition({2, Hero()->transform().position().y, 5});
    StepFrames(1);
    EXPECT_EQ(Hero()->transform().position().x, 2.0f);
    EXPECT_EQ(Hero()->transform().position().z, 5.0f);
    EXPECT_GT(Hero()->transform().position().y, 1.0f);
}

}  // namespace
