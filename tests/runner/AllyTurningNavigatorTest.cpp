/*
 * Sends crowd members round a quarter turn and checks their path and facing, the TURNING state,
 * and the moment the crowd's movement takes over the new direction. StartTurning only begins the
 * turn: it advances frame by frame while the finger is held, so the tests press the finger before
 * stepping. A frame lasts 1/40 s and the turn used here 1.18786 s, so 47 frames (1.175 s) leave it
 * unfinished and 48 (1.2 s) complete it.
 */
#include "runner/AllyTurningNavigator.h"

#include <gtest/gtest.h>

#include "tests/support/CrowdFixture.h"

namespace {

using testing_support::CrowdTest;

// Headings in the ground plane; as yaw angles they are 0 degrees for forward, -90 for left and 90
// for right.
constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kLeft{-1, 0, 0};
constexpr glm::vec3 kRight{1, 0, 0};
// A left turn: the pivot 5 units to the left of the hero, the next straight's centre line at z = 5.
constexpr glm::vec3 kAnchor{-5, 0, 0};
// Not used for the curve itself: it becomes the movement's RunningPathAnchor once the turn is
// over.
constexpr glm::vec3 kNextPathAnchor{-20, 0, 5};

class AllyTurningNavigatorTest : public CrowdTest {
protected:
    AllyTurningNavigator* Navigator(engine::GameObject* member) {
        return member->GetComponent<AllyTurningNavigator>();
    }
    void TurnLeft(engine::GameObject* member) {
        // In order: the pivot, the old forward, the new forward, the new right and the next path's
        // anchor. After a left turn the new right is the old forward.
        Navigator(member)->StartTurning(kAnchor, kForward, kLeft, kForward, kNextPathAnchor);
    }
};

TEST_F(AllyTurningNavigatorTest, QuarterTurnTakesItsTimeAndHandsTheDirectionOver) {
    StartRun();
    TurnLeft(Hero());
    EXPECT_EQ(master->ingameStates, INGAME_STATES::TURNING);
    EXPECT_EQ(master->alliesMovement.Get(), movement);
    finger->Press({540, 300});
    StepFrames(47);  // 1.175 s: still turning
    EXPECT_EQ(master->ingameStates, INGAME_STATES::TURNING);
    EXPECT_TRUE(crowd->AlliesStatus.front()->turning);
    StepFrames(1);  // 1.2 s ≥ 1.18786 s
    EXPECT_EQ(master->ingameStates, INGAME_STATES::USUAL_BEHAVIOR);
    const glm::vec3 end = Hero()->transform().position();
    // A quarter circle of radius 5 about the pivot (-5, 0, 0), starting at the origin, ends at
    // (-5, 0, 5), on the next straight's centre line.
    EXPECT_NEAR(end.x, -5.0f, 1e-4f);
    EXPECT_NEAR(end.z, 5.0f, 1e-4f);
    EXPECT_EQ(movement->ForwardDirection, kLeft);
    EXPECT_EQ(movement->RightDirection, kForward);
    EXPECT_FLOAT_EQ(movement->CurrentForwardUnityAngle, -90.0f);
    EXPECT_EQ(movement->RunningPathAnchor, kNextPathAnchor);
    EXPECT_TRUE(log.Contains("TURNING TESTING: \nTurning of Main Player is over"));
    // Running on along the new direction.
    StepFrames(1);
    EXPECT_LT(Hero()->transform().position().x, end.x);
}

TEST_F(AllyTurningNavigatorTest, FacingJumpsBy168PerMilleThenTurnsEvenly) {
    StartRun();
    TurnLeft(Hero());
    finger->Press({540, 300});
    StepFrames(1);
    // The facing at 0.2 s of an even turn: 0.2 / 1.18786 is about 0.168, so -90 degrees gives
    // about -15.15. It is taken at once in the first frame and held until 0.2 s.
    const float jump = -90.0f * 0.2f / 1.18786f;
    // Wrapped to the range around zero, because an Euler angle may come back as about 344.85
    // instead of -15.15.
    EXPECT_NEAR(engine::WrapAngle180(Hero()->transform().eulerAngles().y), jump, 1e-3f);
    StepFrames(7);  // 0.2 s: still held at the jump
    EXPECT_NEAR(engine::WrapAngle180(Hero()->transform().eulerAngles().y), jump, 1e-3f);
    StepFrames(20);  // 0.7 s
    // The remaining 74.85 degrees are spread evenly from 0.2 s to the end. At 0.7 s a share of 0.5
    // / 0.98786, about 0.506, is done, which gives about -53.04.
    const float expected = jump + (-90.0f - jump) * (0.7f - 0.2f) / (1.18786f - 0.2f);
    EXPECT_NEAR(engine::WrapAngle180(Hero()->transform().eulerAngles().y), expected, 1e-2f);
}

TEST_F(AllyTurningNavigatorTest, LiftedFingerFreezesTheTurnAndHoldingResumesItWithOneSound) {
    StartRun();
    auto* animator = RecordAnimator(Hero());
    TurnLeft(Hero());
    // The script matches the steps below: 10 frames down, 11 frames up, then 5 frames down again.
    finger->Press({540, 300}).Hold(9).Release().Idle(10).Press({540, 300}).Hold(4);
    StepFrames(10);
    const glm::vec3 paused = Hero()->transform().position();
    const float turned = Navigator(Hero())->currentTurningTime;
    StepFrames(11);
    EXPECT_EQ(Hero()->transform().position(), paused);
    EXPECT_FLOAT_EQ(Navigator(Hero())->currentTurningTime, turned);
    EXPECT_GE(animator->idles, 10);
    const int plays = AudioCount("Play", "Running");
    StepFrames(5);
    EXPECT_GT(Navigator(Hero())->currentTurningTime, turned);
    // Exactly one more than before the finger came back, so the sound starts on resuming and not
    // on each held frame.
    EXPECT_EQ(AudioCount("Play", "Running"), plays + 1);
}

TEST_F(AllyTurningNavigatorTest, NavigatorOutsideACrowdIsIgnored) {
    StartRun();
    engine::GameObject* neutral = Neutral({0, 0, 10});
    StepFrames(1);
    // Cleared so that any write by the ignored turn would show up.
    master->alliesMovement = nullptr;
    TurnLeft(neutral);
    EXPECT_EQ(master->alliesMovement.Get(), nullptr);
    EXPECT_EQ(master->ingameStates, INGAME_STATES::USUAL_BEHAVIOR);
    EXPECT_FALSE(neutral->GetComponent<AllyStatus>()->turning);
    EXPECT_TRUE(log.Contains("is not in a crowd; no turn"));
}

// The hand-over of direction hangs on the last member in the crowd's list, not on the first to
// finish, so members behind the hero keep running straight to the corner.
TEST_F(AllyTurningNavigatorTest, DirectionChangesWhenTheLastMemberInListOrderFinishes) {
    StartRun();
    engine::GameObject* last = Member({2, 0, -3}, "Last");
    TurnLeft(Hero());
    finger->Press({540, 300});
    StepFrames(48);
    // The hero is done and no one turns, but the last member still runs forward.
    EXPECT_EQ(master->ingameStates, INGAME_STATES::USUAL_BEHAVIOR);
    EXPECT_EQ(movement->ForwardDirection, kForward);
    Navigator(last)->StartTurning(kAnchor + glm::vec3(0, 0, -3), kForward, kLeft, kForward, kNextPathAnchor);
    EXPECT_EQ(master->ingameStates, INGAME_STATES::TURNING);
    StepFrames(48);
    EXPECT_EQ(master->ingameStates, INGAME_STATES::USUAL_BEHAVIOR);
    EXPECT_EQ(movement->ForwardDirection, kLeft);
}

TEST_F(AllyTurningNavigatorTest, MembersNotTurningRunStraightAlongTheirOwnDirection) {
    StartRun();
    engine::GameObject* other = Member({2, 0, -3}, "Other");
    TurnLeft(Hero());
    finger->Press({540, 300});
    StepFrames(4);
    // At 12 units per second a frame covers 0.3 units, so four frames take it from z = -3 to z =
    // -1.8 while x stays at 2.
    EXPECT_NEAR(other->transform().position().z, -3.0f + 4 * 12.0f / 40.0f, 1e-4f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2.0f);
}

// Mirrors the left turn: the pivot lies at x = 5, the yaw ends at +90, and the right-hand side of
// a runner heading along +x is -z.
TEST_F(AllyTurningNavigatorTest, RightTurnFromForwardEndsOnTheRight) {
    StartRun();
    Navigator(Hero())->StartTurning({5, 0, 0}, kForward, kRight, {0, 0, -1}, {20, 0, 5});
    finger->Press({540, 300});
    StepFrames(48);
    EXPECT_NEAR(Hero()->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Hero()->transform().position().z, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(movement->CurrentForwardUnityAngle, 90.0f);
    EXPECT_EQ(movement->RightDirection, glm::vec3(0, 0, -1));
}

}  // namespace
