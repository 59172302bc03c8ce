#include "runner/AlliesMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "runner/AllyTurningNavigator.h"
#include "tests/support/CrowdFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::CrowdTest;

constexpr float kDt = 1.0f / 40.0f;
constexpr glm::vec2 kStart{540.0f, 300.0f};

class AlliesMovementTest : public CrowdTest {
protected:
    // Presses at the start point (the frame of the press takes no sideways step).
    void Press() {
        finger->Press(kStart);
        StepFrames(1);
    }
};

// ---- Steering arithmetic: one frame with a drag of `pixels` after a press, at the default
// sensitivity 45 and the saved sideways caps 10 and 16.
struct SteeringCase {
    const char* name;
    float pixels;
    bool boosting;
    float input;      // pending input after the drag, before the step
    float speed;      // sideways speed after the first step
    float step;       // sideways travel of the first step
    float remaining;  // pending input left
};

class SteeringArithmeticTest : public AlliesMovementTest, public testing::WithParamInterface<SteeringCase> {};

TEST_P(SteeringArithmeticTest, FirstFrameOfADrag) {
    const SteeringCase& c = GetParam();
    StartRun();
    Press();
    if (c.boosting) movement->StartBoosting();
    const glm::vec3 before = Hero()->transform().position();
    finger->Drag({c.pixels, 0.0f}, 1);
    StepFrames(1);
    // What the drag amounted to: the travel taken plus what is left (unless the rest fell into the
    // dead zone and was dropped).
    if (c.remaining != 0.0f) {
        EXPECT_NEAR(movement->XAxisInput + c.step, c.input, 1e-5f) << c.name;
    }
    EXPECT_NEAR(movement->speedmoveHozi, c.speed, 1e-5f) << c.name;
    EXPECT_NEAR(Hero()->transform().position().x - before.x, c.step, 1e-5f) << c.name;
    EXPECT_NEAR(movement->XAxisInput, c.remaining, 1e-5f) << c.name;
    const float forward =
        c.boosting ? Utilities::CROWD_BOOSTED_MOVING_SPEED : Utilities::CROWD_STANDARD_MOVING_SPEED;
    EXPECT_NEAR(Hero()->transform().position().z - before.z, forward * kDt, 1e-5f) << c.name;
}

// 90 px at 45 px per unit is 2 units: the largest cap (16) and gain (2), taken at 0.8 of its size
// below a quarter of the cap: 1.6 units/s, 0.04 units in the frame.
INSTANTIATE_TEST_SUITE_P(
    Table, SteeringArithmeticTest,
    testing::Values(SteeringCase{"90 px", 90.0f, false, 2.0f, 1.6f, 0.04f, 1.96f},
                    SteeringCase{"45 px is one unit", 45.0f, false, 1.0f, 1.6f, 0.04f, 0.96f},
                    SteeringCase{"45 px boosted is 1.5 units", 45.0f, true, 1.5f, 1.6f, 0.04f, 1.46f},
                    SteeringCase{"-90 px", -90.0f, false, -2.0f, 1.6f, -0.04f, -1.96f},
                    // 0.2 units: gain 0.8 + 1.2 × 0.15/0.95 below 1, so taken whole.
                    SteeringCase{"9 px", 9.0f, false, 0.2f, 0.989474f, 0.0247368f, 0.175263f},
                    // Smallest gain 0.8: 0.02 units taken; the 0.0022 left is inside the dead zone.
                    SteeringCase{"1 px", 1.0f, false, 0.0222222f, 0.8f, 0.02f, 0.0f}),
    [](const testing::TestParamInfo<SteeringCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(AlliesMovementTest, SpeedGrowsByTheGainEachFrameUpToTheCap) {
    StartRun();
    Press();
    finger->Drag({2000.0f, 0.0f}, 1).Hold(20);
    StepFrames(1);
    EXPECT_NEAR(movement->speedmoveHozi, 1.6f, 1e-5f);
    StepFrames(1);
    EXPECT_NEAR(movement->speedmoveHozi, 3.2f, 1e-5f);
    StepFrames(1);
    EXPECT_NEAR(movement->speedmoveHozi, 4.8f, 1e-5f);  // 3.2 is below 4 (a quarter of 16)
    StepFrames(1);
    EXPECT_NEAR(movement->speedmoveHozi, 6.8f, 1e-5f);
    StepFrames(10);
    EXPECT_FLOAT_EQ(movement->speedmoveHozi, 16.0f);
}

TEST_F(AlliesMovementTest, ModeOneStepsAFixedDistancePerFrame) {
    PlayerPrefsUtil::IsMoveFollowATouch.Set(1);
    PlayerPrefsUtil::maxMoveWhen1.Set(0.5f);
    StartRun();
    Press();
    finger->Drag({180.0f, 0.0f}, 1).Hold(2);
    StepFrames(1);
    EXPECT_NEAR(Hero()->transform().position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(movement->XAxisInput, 3.5f, 1e-5f);
    StepFrames(1);
    EXPECT_NEAR(Hero()->transform().position().x, 1.0f, 1e-5f);
}

TEST_F(AlliesMovementTest, ReversingTheDragDropsThePendingInput) {
    StartRun();
    Press();
    finger->Drag({90.0f, 0.0f}, 1).Drag({-3.0f, 0.0f}, 1);
    StepFrames(1);
    ASSERT_GT(movement->XAxisInput, 1.0f);
    StepFrames(1);
    // Only the new travel is pending: at most -3/45 of a unit, less the step just taken.
    EXPECT_LT(movement->XAxisInput, 0.0f);
    EXPECT_GT(movement->XAxisInput, -3.0f / 45.0f);
    EXPECT_TRUE(log.Contains("checkrun: change dir2"));
}

TEST_F(AlliesMovementTest, SmallReverseTravelKeepsThePendingInput) {
    StartRun();
    Press();
    finger->Drag({90.0f, 0.0f}, 1).Drag({-2.0f, 0.0f}, 1);
    StepFrames(2);
    EXPECT_GT(movement->XAxisInput, 1.8f);
    EXPECT_FALSE(log.Contains("checkrun: change dir"));
}

TEST_F(AlliesMovementTest, CrowdPressedAgainstTheFenceStaysOnTheLimit) {
    StartRun();
    engine::GameObject* outer = Member({6.9f, 0.0f, 0.0f});
    Press();
    finger->Drag({900.0f, 0.0f}, 1).Hold(10);
    StepFrames(20);
    EXPECT_NEAR(outer->transform().position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(Hero()->transform().position().x, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(movement->XAxisInput, 0.0f);
}

TEST_F(AlliesMovementTest, FenceFollowsThePathAnchorAndTheRunningDirection) {
    StartRun();
    // Running +X: right is world back, the sideways axis is z and grows to the left.
    movement->ForwardDirection = {1, 0, 0};
    movement->RightDirection = {0, 0, -1};
    movement->CurrentForwardUnityAngle = 90.0f;
    movement->RunningPathAnchor = {0, 0, 100};
    Hero()->transform().SetPosition({0, 0, 101});
    crowd->UpdateAllCrowdData();
    Press();
    finger->Drag({-2000.0f, 0.0f}, 1).Hold(30);  // steer to the left: +z
    StepFrames(31);
    EXPECT_NEAR(Hero()->transform().position().z, 107.0f, 1e-4f);
}

TEST_F(AlliesMovementTest, LeanTargetsSixtyDegreesPerUnitWithinLimits) {
    const std::pair<float, float> cases[] = {{2.0f, 70.0f},   {-2.0f, -70.0f}, {0.1f, 25.0f},
                                             {-0.1f, -25.0f}, {0.5f, 30.0f},   {0.004f, 0.0f}};
    StartRun();
    for (const auto& [input, lean] : cases) {
        movement->XAxisInput = input;
        movement->CalculateRotation();
        EXPECT_FLOAT_EQ(movement->CurrRotationY, lean) << input;
    }
}

TEST_F(AlliesMovementTest, LeanTurnsFasterWhileOnTheOtherSideOfZero) {
    StartRun();
    movement->currRotaion.y = 10.0f;
    movement->CurrRotationY = -30.0f;
    movement->ChangeRotation();
    EXPECT_FLOAT_EQ(movement->currRotaion.y, 10.0f - 360.0f * kDt);
    movement->currRotaion.y = -5.0f;
    movement->ChangeRotation();
    EXPECT_FLOAT_EQ(movement->currRotaion.y, -8.0f);
    movement->currRotaion.y = -29.0f;
    movement->ChangeRotation();
    EXPECT_FLOAT_EQ(movement->currRotaion.y, -30.0f);  // no overshoot
}

TEST_F(AlliesMovementTest, FingerLiftedCrowdStandsAndLeanDecaysTwice) {
    StartRun();
    auto* animator = RecordAnimator(Hero());
    movement->currRotaion.y = 20.0f;
    const glm::vec3 before = Hero()->transform().position();
    StepFrames(1);
    EXPECT_EQ(Hero()->transform().position(), before);
    EXPECT_EQ(animator->idles, 1);
    EXPECT_FLOAT_EQ(movement->currRotaion.y, 20.0f - 2.0f * 150.0f * kDt);
}

TEST_F(AlliesMovementTest, HeldOverInterfaceDoesNotRun) {
    StartRun();
    engine::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = Create("Panel", &canvas->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({540.0f, 960.0f});
    rect->SetSizeDelta({1080.0f, 1920.0f});
    panel->AddComponent<engine::Image>();
    const glm::vec3 before = Hero()->transform().position();
    finger->Press(kStart).Hold(3);
    StepFrames(4);
    EXPECT_EQ(Hero()->transform().position(), before);
}

TEST_F(AlliesMovementTest, BoostRunsByItselfFasterForItsDuration) {
    StartRun();
    auto* animator = RecordAnimator(Hero());
    movement->StartBoosting();
    EXPECT_TRUE(crowd->AlliesStatus.front()->invulnerable);
    EXPECT_FLOAT_EQ(movement->kSpeedCurr, 1.5f);
    StepFrames(1);
    EXPECT_NEAR(Hero()->transform().position().z, 35.2f * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(animator->runMultiplier, 2.0f);
    int frames = 1;
    while (movement->boosting && frames < 400) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 168, 1);  // 4.2 s at 40 frames per second
    EXPECT_FALSE(crowd->AlliesStatus.front()->invulnerable);
    EXPECT_FLOAT_EQ(movement->kSpeedCurr, 1.0f);
    const float z = Hero()->transform().position().z;
    StepFrames(1);
    EXPECT_FLOAT_EQ(Hero()->transform().position().z, z);  // finger up: the crowd stands again
}

TEST_F(AlliesMovementTest, BoostDoesNotAdvanceOutsideARun) {
    StartRun();
    movement->StartBoosting();
    master->gameStates = GAME_STATES::MENU;
    StepFrames(200);
    EXPECT_TRUE(movement->boosting);
    EXPECT_FLOAT_EQ(movement->boostingTime, 0.0f);
    movement->OnReset();
    EXPECT_TRUE(movement->boosting);
}

TEST_F(AlliesMovementTest, PreBattleWalksOnWithoutTheFinger) {
    StartRun();
    master->gameStates = GAME_STATES::ENDGAME;
    master->endgameStates = ENDGAME_STATES::PRE_BATTLE;
    StepFrames(4);
    EXPECT_NEAR(Hero()->transform().position().z, 4 * 12.0f * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(master->currentRunDistance, 0.0f);  // no progress between the detectors
}

TEST_F(AlliesMovementTest, BonusLevelDoesNotMove) {
    StartRun();
    master->isBonusLevel = true;
    finger->Press(kStart).Hold(5);
    StepFrames(6);
    EXPECT_EQ(Hero()->transform().position(), glm::vec3(0.0f));
}

TEST_F(AlliesMovementTest, HeldRunAdvancesTheProgressDistance) {
    StartRun();
    finger->Press(kStart).Hold(9);
    StepFrames(10);
    EXPECT_NEAR(master->currentRunDistance, 10 * 12.0f * kDt, 1e-4f);
    EXPECT_EQ(AudioCount("Play", "Running"), 1);
}

TEST_F(AlliesMovementTest, YawOfTheTrackDirections) {
    EXPECT_FLOAT_EQ(AlliesMovement::YawOf({0, 0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(AlliesMovement::YawOf({1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(AlliesMovement::YawOf({-1, 0, 0}), -90.0f);
    EXPECT_FLOAT_EQ(AlliesMovement::YawOf({0, 0, -1}), 180.0f);
}

}  // namespace
