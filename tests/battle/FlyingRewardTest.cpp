/*
 * Follows reward pickups from their start to the counter by stepping the scene to chosen times and
 * reading position, scale and a payment count. Each test creates a pickup from the effect
 * templates and passes a callback that adds to the count. StepUntil takes a scene time and not a
 * duration, so the times within a test must increase.
 */
#include "battle/FlyingReward.h"

#include <gtest/gtest.h>

#include "content/effects/EffectsContent.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

constexpr float kTol = 1e-3f;

class FlyingRewardTest : public BattleEffectsTest {
protected:
    // Registers the templates before loading by path. The default height of 2 matters: the tests
    // expect a rise of 10, to y = 12.
    engine::GameObject* Pickup(std::string_view path, const glm::vec3& at = {1, 2, 3}) {
        content::effects::RegisterEffectTemplates();
        return engine::Instantiate(engine::TemplateRegistry::Load(path), at, glm::quat(1, 0, 0, 0));
    }
};

// The rise ends by 1.3 s and the payment falls between 2.55 and 2.7 s. The Ref reads as empty once
// the gem is destroyed, which the raw pointer could not show.
TEST_F(FlyingRewardTest, ADiamondRisesGrowsThenShrinksOntoTheCounterAndPaysOnArrival) {
    engine::GameObject* gem = Pickup(content::effects::kDiamondPath);
    engine::Ref<engine::GameObject> handle(gem);
    int paid = 0;
    FlyingReward::FlyDiamond(*gem, diamondCounter, [&] { ++paid; });
    StepUntil(1.3);
    EXPECT_NEAR(gem->transform().position().y, 12.0f, kTol);
    EXPECT_NEAR(gem->transform().localScale().x, 1.25f, kTol);
    StepUntil(2.55);
    EXPECT_EQ(paid, 0);
    StepUntil(2.7);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(handle);
}

// Killing the tween at 0.5 s must start the second leg at once. It takes 1.3 s, so with two frames
// of slack the payment is due by about 1.86 s, well before the usual 2.6.
TEST_F(FlyingRewardTest, AKilledRiseStillTurnsTheDiamondTowardsTheCounter) {
    engine::GameObject* gem = Pickup(content::effects::kDiamondPath);
    int paid = 0;
    FlyingReward::FlyDiamond(*gem, diamondCounter, [&] { ++paid; });
    StepUntil(0.5);
    engine::Tweens::Kill(gem->transform());
    StepUntil(0.5 + 1.3 + 2.0 / 32);
    EXPECT_EQ(paid, 1);
}

TEST_F(FlyingRewardTest, WithoutACounterTheDiamondEndsWhereItIsAndStillPays) {
    engine::GameObject* gem = Pickup(content::effects::kDiamondPath);
    int paid = 0;
    FlyingReward::FlyDiamond(*gem, nullptr, [&] { ++paid; });
    StepUntil(2.7);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(log.Contains("has no counter to fly to"));
}

// Waits until 3 s, past the normal arrival, so a payment that was merely late would be caught.
TEST_F(FlyingRewardTest, ADiamondDestroyedOnTheWayPaysNothing) {
    engine::GameObject* gem = Pickup(content::effects::kDiamondPath);
    int paid = 0;
    FlyingReward::FlyDiamond(*gem, diamondCounter, [&] { ++paid; });
    StepUntil(1.5);
    engine::Destroy(gem);
    StepUntil(3.0);
    EXPECT_EQ(paid, 0);
}

TEST_F(FlyingRewardTest, ACoinRisesThenShrinksOntoTheCounterTurningItsFaceAndLivesThreeSeconds) {
    engine::GameObject* coin = Pickup(content::effects::kCoinPath);
    engine::Ref<engine::GameObject> handle(coin);
    int paid = 0;
    FlyingReward::FlyCoin(*coin, coinCounter, [&] { ++paid; });
    StepUntil(1.5);
    EXPECT_NEAR(coin->transform().position().y, 12.0f, kTol);
    StepUntil(2.85);
    EXPECT_EQ(paid, 0);
    StepUntil(2.95);
    EXPECT_EQ(paid, 1);
    // The coin is read through its raw pointer below, so the test must stop here if it is already
    // gone.
    ASSERT_TRUE(handle) << "at " << scene->time().time;
    const glm::vec3 at = coin->transform().position();
    EXPECT_NEAR(glm::distance(at, coinCounter->transform().position()), 0.0f, kTol);
    EXPECT_NEAR(coin->transform().localScale().x, FlyingReward::kArrivalScale, kTol);
    // Euler angles can read close to 360 for a face that is almost straight, so they are wrapped
    // before their length is compared with zero.
    const glm::vec3 face = coin->transform().GetChild(0)->eulerAngles();
    EXPECT_NEAR(glm::length(glm::vec3(engine::WrapAngle180(face.x), engine::WrapAngle180(face.y),
                                      engine::WrapAngle180(face.z))),
                0.0f, 0.05f);
    StepUntil(3.05);
    EXPECT_FALSE(handle);
}

}  // namespace
