/*
 * Drives a crowd member's animation triggers against an animator and reads which state it fades
 * to, at what start time, and what the member records as its current state. A table runs the same
 * three checks over six triggers; the single tests cover the first frame, repeated requests, the
 * lock during a jump, a missing animator and the neutral soldier built from the game's content.
 * The recorded state links them: a request for the state already recorded is dropped, so a test
 * that wants a second fade has to change or clear it first.
 */
#include "runner/AllyTroopAnimator.h"

#include <gtest/gtest.h>

#include <string>

#include "content/crowd/CrowdContent.h"
#include "content/fighters/FighterContent.h"
#include "engine/core/Transform.h"
#include "runner/AllyStatus.h"
#include "tests/battle/FighterAnimatorFixture.h"

namespace {

// A crowd member whose first child holds the animator, with its status, before its first frame.
class AllyTroopAnimatorTest : public testing_support::FighterAnimatorTest {
protected:
    // The base SetUp runs first because it supplies the animator handed to the member here. No
    // frame is stepped, so each test decides when the member's first frame happens.
    void SetUp() override {
        FighterAnimatorTest::SetUp();
        engine::GameObject* root = CreateFighter("Member");
        status = root->AddComponent<AllyStatus>();
        troop = root->AddComponent<AllyTroopAnimator>();
        troop->selfAnimator = animator;
    }
    AllyStatus* status = nullptr;
    AllyTroopAnimator* troop = nullptr;
};

// A trigger of the table as a plain function, so each case calls its member directly.
template <void (AllyTroopAnimator::*Trigger)(bool)>
void Call(AllyTroopAnimator& troop, bool instant) {
    (troop.*Trigger)(instant);
}

// One trigger with what it must cause: the animator state it fades to, the value it records and
// the largest random start, as a fraction of the clip. The trigger is a plain function pointer, so
// one table can hold different member functions.
struct TriggerCase {
    const char* label;
    void (*trigger)(AllyTroopAnimator&, bool);
    const char* state;
    AnimationStates recorded;
    float maxOffset;
};

class AllyTroopTriggerTest : public AllyTroopAnimatorTest,
                             public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AllyTroopTriggerTest, CrossFadesOnceWithARandomStartAndRecordsItsState) {
    const TriggerCase& c = GetParam();
    // Brings the animator to rest first, so that the transition checked next can only come from
    // this trigger.
    Settle();
    c.trigger(*troop, false);
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_EQ(Target().name, c.state);
    EXPECT_EQ(troop->currentState, c.recorded);
    EXPECT_GE(Target().normalizedTime, 0.0f);
    // The start is random, so only its range can be checked here; for Dance it lies between 0 and
    // 0.5.
    EXPECT_LE(Target().normalizedTime, c.maxOffset);

    Settle();
    // With no frame stepped in between, an unchanged time shows that the repeated request did not
    // restart the clip either.
    const float before = animator->GetCurrentState().normalizedTime;
    c.trigger(*troop, false);
    EXPECT_FALSE(animator->IsInTransition()) << "a recorded state is not asked for again";
    EXPECT_EQ(animator->GetCurrentState().normalizedTime, before);
}

// The instant flag switches off the random start, so the exact value 0 can be expected.
TEST_P(AllyTroopTriggerTest, InstantActStartsAtTheClipsBeginning) {
    const TriggerCase& c = GetParam();
    Settle();
    c.trigger(*troop, true);
    EXPECT_EQ(Target().name, c.state);
    EXPECT_EQ(Target().normalizedTime, 0.0f);
}

// Over many requests the random start spreads over [0, maxOffset]: never beyond it, and not stuck at 0.
TEST_P(AllyTroopTriggerTest, RandomStartsSpreadUpToTheLargestOffset) {
    const TriggerCase& c = GetParam();
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // Without this reset only the first pass would start a fade: the state would already be
        // recorded, the request would be dropped and no new start would be drawn.
        troop->currentState = AnimationStates::None;
        Settle();
        c.trigger(*troop, false);
        const float start = Target().normalizedTime;
        EXPECT_LE(start, c.maxOffset);
        highest = std::max(highest, start);
    }
    // At least one of the 40 starts must lie in the top quarter of the range, so above 0.375 for
    // Dance. With evenly spread starts, the chance that all 40 miss it is 0.75 to the 40th power,
    // about 1 in 100,000.
    EXPECT_GT(highest, c.maxOffset * 0.75f);
}

// The last argument names each case by its label, so labels must be unique and made of letters,
// digits or underscores, as GoogleTest requires for test names.
INSTANTIATE_TEST_SUITE_P(Triggers, AllyTroopTriggerTest,
                         ::testing::Values(TriggerCase{"Dance", &Call<&AllyTroopAnimator::OnDanceTrigger>,
                                                       "Dance", AnimationStates::Dancing, 0.5f},
                                           TriggerCase{"Flip", &Call<&AllyTroopAnimator::OnFlipTrigger>,
                                                       "Flip", AnimationStates::Flipping, 0.6f},
                                           TriggerCase{"Idle", &Call<&AllyTroopAnimator::OnIdleTrigger>,
                                                       "Idle", AnimationStates::Idle, 1.0f},
                                           TriggerCase{"Run", &Call<&AllyTroopAnimator::OnRunTrigger>, "Run",
                                                       AnimationStates::Running_Straight, 1.0f},
                                           TriggerCase{"Shoot1", &Call<&AllyTroopAnimator::OnShoot1Trigger>,
                                                       "Shoot1", AnimationStates::Shooting_1, 0.7f},
                                           TriggerCase{"Shoot2", &Call<&AllyTroopAnimator::OnShoot2Trigger>,
                                                       "Shoot2", AnimationStates::Shooting_2, 0.7f}),
                         [](const auto& info) { return std::string(info.param.label); });

// The member looks up its status in its first frame, not when it is added, so before that frame
// the reference is empty and nothing is recorded.
TEST_F(AllyTroopAnimatorTest, WhenFirstActiveItTakesItsStatusAndGoesIdle) {
    EXPECT_EQ(troop->allyStatus.Get(), nullptr);
    EXPECT_EQ(troop->currentState, AnimationStates::None);
    StepFrames(1);
    EXPECT_EQ(troop->allyStatus.Get(), status);
    EXPECT_EQ(troop->currentState, AnimationStates::Idle);
    EXPECT_EQ(Target().name, "Idle");
}

TEST_F(AllyTroopAnimatorTest, RunEveryFrameCrossFadesOnceAndAgainAfterAnotherTrigger) {
    StepFrames(1);
    Settle();
    troop->OnRunTrigger(false);
    ASSERT_TRUE(animator->IsInTransition());
    Settle();
    // Stands for a caller that asks for the run each frame; none of the ten repeats may start a
    // new fade.
    for (int frame = 0; frame < 10; ++frame) {
        troop->OnRunTrigger(false);
        EXPECT_FALSE(animator->IsInTransition()) << "frame " << frame;
        StepFrames(1);
    }
    // Shooting replaces the recorded state, so the next run request counts as new again.
    troop->OnShoot1Trigger(false);
    Settle();
    troop->OnRunTrigger(false);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(Target().name, "Run");
}

TEST_F(AllyTroopAnimatorTest, WhileJumpingIdleAndRunAreIgnoredSoTheFlipPlaysToTheLanding) {
    StepFrames(1);
    // Set after the first frame, because only then does the member hold the status in which it
    // looks for a jump.
    status->jumping = true;
    troop->OnFlipTrigger(false);
    EXPECT_EQ(Target().name, "Flip");
    Settle();
    // The instant flag does not get past the jump lock. UpdateGun is held back as well, since it
    // works by going idle.
    troop->OnRunTrigger(true);
    troop->OnIdleTrigger(true);
    troop->UpdateGun();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentState().name, "Flip");
    // An ignored request must not be recorded either, or the real run request after a landing
    // could be taken for a repeat and dropped.
    EXPECT_EQ(troop->currentState, AnimationStates::Flipping);

    troop->OnDanceTrigger(true);
    EXPECT_EQ(Target().name, "Dance") << "only idle and run wait for the landing";

    status->jumping = false;
    troop->OnRunTrigger(false);
    EXPECT_EQ(Target().name, "Run");
    EXPECT_EQ(troop->currentState, AnimationStates::Running_Straight);
}

// No frame is stepped here, so the triggers also have to work before the member has taken its
// status.
TEST_F(AllyTroopAnimatorTest, UpdateGunGoesIdleAndRunAndShootStraightDoesNothing) {
    troop->OnShoot2Trigger(true);
    // Does nothing at all: neither the recorded state nor the later switch to idle is affected by
    // it.
    troop->OnRunAndShootStraightTrigger(true);
    EXPECT_EQ(troop->currentState, AnimationStates::Shooting_2);
    troop->UpdateGun();
    EXPECT_EQ(Target().name, "Idle");
    EXPECT_EQ(troop->currentState, AnimationStates::Idle);
}

// The state is recorded even though nothing can play it, and neither call may crash; the missing
// controller is reported in the log instead.
TEST_F(AllyTroopAnimatorTest, WithoutAnyAnimatorItRecordsAndSaysSo) {
    auto* bare = Create("Bare")->AddComponent<AllyTroopAnimator>();
    bare->OnRunTrigger(false);
    bare->ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier::Running_Straight_Multiplier, 2.0f);
    EXPECT_EQ(bare->currentState, AnimationStates::Running_Straight);
    EXPECT_TRUE(log.Contains("no animation controller"));
}

// The neutral soldier of the crowd's content: the controller sits on its mesh, not on the first child.
TEST_F(AllyTroopAnimatorTest, ANeutralSoldierFindsItsMeshControllerAndSetsTheRunSpeed) {
    // The soldier is built by the content code, so its animations and the crowd layers are set up
    // before the build.
    content::fighters::RegisterFighterAnimations();
    content::crowd::ConfigureCrowdLayers();
    engine::GameObject* soldier = Create("NeutralSoldier");
    content::crowd::BuildNeutralSoldier(*scene, *soldier);
    auto* member = soldier->GetComponent<AllyTroopAnimator>();
    ASSERT_NE(member, nullptr);
    StepFrames(1);

    engine::Animator* mesh = member->selfAnimator.Get();
    ASSERT_NE(mesh, nullptr);
    // The animator in use has to be the one on the third child. SetUp's member is given its
    // animator by hand; this soldier is not.
    EXPECT_EQ(&mesh->gameObject(), &soldier->transform().GetChild(2)->gameObject());
    EXPECT_EQ(member->allyStatus.Get(), soldier->GetComponent<AllyStatus>());
    EXPECT_EQ(member->currentState, AnimationStates::Idle);

    member->ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier::Running_Straight_Multiplier, 1.6f);
    EXPECT_FLOAT_EQ(mesh->GetFloat("Running_Straight_Multiplier"), 1.6f);
    member->OnRunTrigger(false);
    // The run may still be fading in or may already be the current state, so the right one of the
    // two is read.
    const engine::AnimatorStateInfo run =
        mesh->IsInTransition() ? mesh->GetNextState() : mesh->GetCurrentState();
    EXPECT_EQ(run.name, "Run");
    // The state reports its speed with the multiplier applied, so a value set before the run began
    // takes effect in it.
    EXPECT_FLOAT_EQ(run.speed, 1.6f);
}

}  // namespace
