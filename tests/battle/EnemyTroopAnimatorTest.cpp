/*
 * The tests check how a troop's triggers move its animator to a named state and record that state
 * in currentState. The table runs each trigger through two tests, one for the normal cross-fade
 * and one for the instant start. The recorded state decides whether a repeated trigger does
 * anything, so the tests compare it along with the animator's own target. Two single tests cover
 * the flip and gun calls and a troop without an animator.
 */
#include "battle/EnemyTroopAnimator.h"

#include <gtest/gtest.h>

#include "FighterAnimatorFixture.h"

namespace {

// A trigger of the table as a plain function, so each case calls its member directly.
template <void (EnemyTroopAnimator::*Trigger)(bool)>
void Call(EnemyTroopAnimator& troop, bool instant) {
    (troop.*Trigger)(instant);
}

struct TriggerCase {
    const char* label;
    void (*trigger)(EnemyTroopAnimator&, bool);
    const char* state;
    AnimationStates recorded;
    // Upper bound of the point in the clip where a normal cross-fade may start, as normalized
    // time. With 0.5, a dance may start anywhere in the first half of its clip.
    float maxOffset;
};

class EnemyTroopTriggerTest : public testing_support::FighterAnimatorTest,
                              public ::testing::WithParamInterface<TriggerCase> {
protected:
    void SetUp() override {
        FighterAnimatorTest::SetUp();
        engine::GameObject* root = CreateFighter("Trooper");
        troop = root->AddComponent<EnemyTroopAnimator>();
        // The link is set by hand to the animator that CreateFighter made, so the checks on the
        // fixture's animator see what the troop does.
        troop->selfAnimator = animator;
    }
    EnemyTroopAnimator* troop = nullptr;
};

TEST_P(EnemyTroopTriggerTest, CrossFadesOnceAndRecordsItsState) {
    const TriggerCase& c = GetParam();
    // Any earlier fade has to be over first, so that the target read below belongs to this
    // trigger.
    Settle();
    c.trigger(*troop, false);
    EXPECT_EQ(Target().name, c.state);
    EXPECT_EQ(troop->currentState, c.recorded);
    // A normal trigger may start the clip at an offset, so the test checks a range and not one
    // value.
    EXPECT_GE(Target().normalizedTime, 0.0f);
    EXPECT_LE(Target().normalizedTime, c.maxOffset);

    Settle();
    // No frame runs between this reading and the comparison, so any difference in time could only
    // come from the repeated trigger restarting the clip.
    const float before = animator->GetCurrentState().normalizedTime;
    c.trigger(*troop, false);
    EXPECT_FALSE(animator->IsInTransition()) << "a recorded state is not asked for again";
    EXPECT_EQ(animator->GetCurrentState().normalizedTime, before);
}

TEST_P(EnemyTroopTriggerTest, InstantActStartsAtTheClipsBeginning) {
    const TriggerCase& c = GetParam();
    Settle();
    c.trigger(*troop, true);
    EXPECT_EQ(Target().name, c.state);
    // The instant form must skip the offset, so exactly zero is expected even where the table
    // allows up to 1.0.
    EXPECT_EQ(Target().normalizedTime, 0.0f);
}

// The last argument names each case by its label, so a failing case can be told from the test's
// name.
INSTANTIATE_TEST_SUITE_P(Triggers, EnemyTroopTriggerTest,
                         ::testing::Values(TriggerCase{"Dance", &Call<&EnemyTroopAnimator::OnDanceTrigger>,
                                                       "Dance", AnimationStates::Dancing, 0.5f},
                                           TriggerCase{"Idle", &Call<&EnemyTroopAnimator::OnIdleTrigger>,
                                                       "Idle", AnimationStates::Idle, 1.0f},
                                           TriggerCase{"Run", &Call<&EnemyTroopAnimator::OnRunTrigger>, "Run",
                                                       AnimationStates::Running_Straight, 1.0f},
                                           TriggerCase{"Shoot1", &Call<&EnemyTroopAnimator::OnShoot1Trigger>,
                                                       "Shoot1", AnimationStates::Shooting_1, 0.7f},
                                           TriggerCase{"Shoot2", &Call<&EnemyTroopAnimator::OnShoot2Trigger>,
                                                       "Shoot2", AnimationStates::Shooting_2, 0.7f}),
                         [](const auto& info) { return std::string(info.param.label); });

class EnemyTroopAnimatorTest : public testing_support::FighterAnimatorTest {};

TEST_F(EnemyTroopAnimatorTest, FlipIsIgnoredAndUpdateGunGoesIdle) {
    auto* troop = CreateFighter("Trooper")->AddComponent<EnemyTroopAnimator>();
    troop->selfAnimator = animator;
    // Even with the instant flag set, the flip must leave the state at None. UpdateGun then starts
    // from a troop that has recorded nothing.
    troop->OnFlipTrigger(true);
    EXPECT_EQ(troop->currentState, AnimationStates::None);
    troop->UpdateGun();
    EXPECT_EQ(Target().name, "Idle");
    EXPECT_EQ(troop->currentState, AnimationStates::Idle);
}

TEST_F(EnemyTroopAnimatorTest, WithoutAnimatorItRecordsAndSaysSo) {
    // Create is used in place of CreateFighter, so the troop has no animator assigned. The state
    // is recorded all the same, and the log is the only sign that nothing was played.
    auto* troop = Create("Trooper")->AddComponent<EnemyTroopAnimator>();
    troop->OnRunTrigger(false);
    EXPECT_EQ(troop->currentState, AnimationStates::Running_Straight);
    EXPECT_TRUE(log.Contains("no animation controller"));
}

}  // namespace
