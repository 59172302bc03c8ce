/*
 * Drives the hero's animation triggers and checks two things after each: the state the animator
 * plays or fades to, and the state the component records. State names are the weapon prefix plus
 * the action, as in Rifle_Run. Settle between triggers ends the running fade, so that the next
 * accepted trigger shows as a transition and an ignored one does not.
 */
#include "battle/HeroAnimator.h"

#include <gtest/gtest.h>

#include "FighterAnimatorFixture.h"
#include "runner/AllyStatus.h"

namespace {

class HeroAnimatorTest : public testing_support::FighterAnimatorTest {
protected:
    void SetUp() override {
        FighterAnimatorTest::SetUp();
        engine::GameObject* root = CreateFighter("Hero");
        status = root->AddComponent<AllyStatus>();
        hero = root->AddComponent<HeroAnimator>();
        // Selects the Rifle_ clips and enters idle. Settling afterwards means each test starts
        // with no fade in progress.
        hero->UpdateCurrentGun("Rifle_");
        Settle();
    }
    AllyStatus* status = nullptr;
    HeroAnimator* hero = nullptr;
};

TEST_F(HeroAnimatorTest, UpdateCurrentGunGoesIdleWithTheWeaponsClips) {
    EXPECT_EQ(animator->GetCurrentState().name, "Rifle_Idle");
    EXPECT_EQ(hero->currentState, AnimationStates::Idle);
    EXPECT_EQ(hero->selfAnimator.Get(), animator);
    EXPECT_EQ(hero->allyStatus.Get(), status);
}

TEST_F(HeroAnimatorTest, JumpingIgnoresIdleAndRunButNotFlipShootOrDance) {
    // Records a state other than idle and run first, so neither trigger could be dropped merely as
    // a repeat. Only the jump can explain why they do nothing.
    hero->OnShoot1Trigger(false);
    Settle();
    status->jumping = true;
    hero->OnIdleTrigger(true);
    hero->OnRunTrigger(true);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(hero->currentState, AnimationStates::Shooting_1);

    struct Case {
        void (HeroAnimator::*trigger)(bool);
        const char* state;
        AnimationStates recorded;
    };
    // Shoot1 comes last because it is the state already recorded at the start; after the dance it
    // is a real change again.
    for (const Case& c :
         {Case{&HeroAnimator::OnFlipTrigger, "Rifle_Flip", AnimationStates::Flipping},
          Case{&HeroAnimator::OnDanceTrigger, "Rifle_Dance", AnimationStates::Dancing},
          Case{&HeroAnimator::OnShoot1Trigger, "Rifle_Shoot1", AnimationStates::Shooting_1}}) {
        (hero->*c.trigger)(false);
        EXPECT_EQ(Target().name, c.state);
        EXPECT_EQ(Target().normalizedTime, 0.0f) << "the hero always starts at the clip's beginning";
        EXPECT_EQ(hero->currentState, c.recorded);
        Settle();
    }

    status->jumping = false;
    hero->OnRunTrigger(false);
    EXPECT_EQ(Target().name, "Rifle_Run");
}

// A show-off is not recorded, so the second one is not taken for a repeat. The price is that an
// idle trigger is then ignored and the animator stays in the show-off clip.
TEST_F(HeroAnimatorTest, TwoShowOffsInARowBothPlayAndLeaveIdleRecorded) {
    for (int i = 0; i < 2; ++i) {
        hero->ShowOffWeapon();
        EXPECT_EQ(Target().name, "Rifle_ShowOff") << "show-off " << i;
        EXPECT_EQ(hero->currentState, AnimationStates::Idle);
        Settle();
    }
    hero->OnIdleTrigger(false);
    EXPECT_FALSE(animator->IsInTransition()) << "idle is already recorded";
    EXPECT_EQ(animator->GetCurrentState().name, "Rifle_ShowOff");
}

// The new prefix must also hold for later triggers, which the run checks.
TEST_F(HeroAnimatorTest, UpdateAndShowOffGunShowsTheNewWeapon) {
    hero->UpdateAndShowOffGun("SMG_");
    EXPECT_EQ(Target().name, "SMG_ShowOff");
    EXPECT_EQ(hero->currentGun, "SMG_");
    Settle();
    hero->OnRunTrigger(false);
    EXPECT_EQ(Target().name, "SMG_Run");
}

// The logged parameter name shows that the speed request reached the animator.
TEST_F(HeroAnimatorTest, ShootTwoIsNotSupportedAndSpeedGoesToTheParameter) {
    hero->OnShoot2Trigger(false);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(hero->currentState, AnimationStates::Idle);
    hero->ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier::Running_Straight_Multiplier, 2.0f);
    EXPECT_TRUE(log.Contains("Running_Straight_Multiplier")) << "the test controller has no such parameter";
}

}  // namespace
