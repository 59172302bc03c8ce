/*
 * Checks which animation state a boss plays for the gun it holds. The gun is saved in preferences,
 * BossEquipment takes it from there, and BossAnimator turns it into a prefix that goes before the
 * action, as in "Gatling_" and "Run". The tests then fire triggers and look at the blend's target
 * state, or at the current state once the blend has settled.
 */
#include "battle/BossAnimator.h"

#include <gtest/gtest.h>

#include "FighterAnimatorFixture.h"
#include "battle/BossEquipment.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class BossAnimatorTest : public testing_support::FighterAnimatorTest {
protected:
    void SetUp() override {
        FighterAnimatorTest::SetUp();
        // Preferences kept in memory give each test an empty store, so a gun saved by one cannot
        // reach another.
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
    }
    void TearDown() override {
        engine::Prefs::Install(nullptr);
        FighterAnimatorTest::TearDown();
    }
    // A boss holding the saved gun `gun`, after its first frame.
    BossAnimator* CreateBoss(BossGuns gun) {
        // The gun is saved before the components exist, so the equipment finds it on its first
        // frame and the animator can read it from there.
        PlayerPrefsUtil::memGunBoss.Set(static_cast<int>(gun));
        engine::GameObject* root = CreateFighter("Boss");
        root->AddComponent<BossEquipment>();
        auto* boss = root->AddComponent<BossAnimator>();
        StepFrames(1);
        // Lets the blend into idle finish; otherwise the current state could still be the one
        // before it.
        Settle();
        return boss;
    }
};

TEST_F(BossAnimatorTest, UpdateGunReadsTheEquipmentAndGoesIdle) {
    BossAnimator* boss = CreateBoss(BossGuns::Gatling);
    EXPECT_EQ(boss->currentGun, BossGuns::Gatling);
    EXPECT_EQ(boss->currentPrefix, BossAnimator::BossAnimationPrefix::Gatling_);
    EXPECT_EQ(animator->GetCurrentState().name, "Gatling_Idle");
    boss->OnRunTrigger(false);
    EXPECT_EQ(Target().name, "Gatling_Run");
    EXPECT_EQ(boss->currentState, AnimationStates::Running_Straight);
}

class BossShootTest : public BossAnimatorTest,
                      public ::testing::WithParamInterface<std::pair<BossGuns, const char*>> {};

// Bazooka and Canon play their Shoot2 state for this trigger, the other two guns Shoot1. A
// repeated trigger must not start the blend again, or continuous fire would keep restarting the
// animation.
TEST_P(BossShootTest, ShootOnePlaysTheGunsShootingState) {
    const auto [gun, state] = GetParam();
    BossAnimator* boss = CreateBoss(gun);
    boss->OnShoot1Trigger(false);
    EXPECT_EQ(Target().name, state);
    Settle();
    boss->OnShoot1Trigger(false);
    EXPECT_FALSE(animator->IsInTransition()) << "asked again, nothing changes";
    EXPECT_EQ(animator->GetCurrentState().name, state);
}

INSTANTIATE_TEST_SUITE_P(Guns, BossShootTest,
                         ::testing::Values(std::pair{BossGuns::Bazooka, "Bazooka_Shoot2"},
                                           std::pair{BossGuns::Canon, "Canon_Shoot2"},
                                           std::pair{BossGuns::Gatling, "Gatling_Shoot1"},
                                           std::pair{BossGuns::Dual_Pistol, "Dual_Pistol_Shoot1"}));

// The death state is shared by the guns and carries no prefix. currentState reads Idle afterwards,
// so it cannot be used to tell a dead boss from an idle one.
TEST_F(BossAnimatorTest, DeadTriggerPlaysEvenFromIdleAndRecordsIdle) {
    BossAnimator* boss = CreateBoss(BossGuns::Canon);
    boss->OnDeadTrigger();
    EXPECT_EQ(Target().name, "Boss_Dead");
    EXPECT_EQ(boss->currentState, AnimationStates::Idle);
    boss->OnFlipTrigger(false);
    EXPECT_EQ(boss->currentState, AnimationStates::Idle) << "the boss does not flip";
}

// The trailing underscore belongs to the text, because state names are formed by joining it
// directly to the action.
TEST(BossAnimationPrefixTest, PrefixTextIsTheValuesName) {
    using P = BossAnimator::BossAnimationPrefix;
    EXPECT_EQ(BossAnimator::PrefixName(P::Dual_Pistol_), "Dual_Pistol_");
    EXPECT_EQ(BossAnimator::PrefixName(P::Rifle_), "Rifle_");
    EXPECT_EQ(BossAnimator::PrefixName(P::Canon_), "Canon_");
}

}  // namespace
