/*
 * Starts a trooper's clips: the state triggers pass through `Enter`, which compares with
 * `currentState` and drops a repeat, so a trigger fired again and again does not restart its clip.
 */
#include "battle/EnemyTroopAnimator.h"

#include "core/Utilities.h"
#include "engine/media/Animator.h"

void EnemyTroopAnimator::Enter(std::string_view state, AnimationStates recorded, bool instantAct,
                               float maxOffset) {
    if (currentState == recorded) return;
    TriggerAnimation(state, instantAct ? 0.0f : maxOffset);
    currentState = recorded;
}

void EnemyTroopAnimator::UpdateGun() {
    OnIdleTrigger(false);
}

// A synced dance starts at offset 0, so troopers triggered together stay in step.
void EnemyTroopAnimator::OnDanceTrigger(bool sync) {
    Enter(Utilities::DANCE_ANIMATION_NAME, AnimationStates::Dancing, sync, kDanceMaxOffset);
}

void EnemyTroopAnimator::OnIdleTrigger(bool instantAct) {
    Enter(Utilities::IDLE_ANIMATION_NAME, AnimationStates::Idle, instantAct, kIdleRunMaxOffset);
}

void EnemyTroopAnimator::OnRunTrigger(bool instantAct) {
    Enter(Utilities::RUN_ANIMATION_NAME, AnimationStates::Running_Straight, instantAct, kIdleRunMaxOffset);
}

void EnemyTroopAnimator::OnShoot1Trigger(bool instantAct) {
    Enter(Utilities::SHOOT1_ANIMATION_NAME, AnimationStates::Shooting_1, instantAct, kShootMaxOffset);
}

void EnemyTroopAnimator::OnShoot2Trigger(bool instantAct) {
    Enter(Utilities::SHOOT2_ANIMATION_NAME, AnimationStates::Shooting_2, instantAct, kShootMaxOffset);
}

// Plays the clip without recording it in `currentState`. After a direct call made while Idle is
// recorded, `OnIdleTrigger` still counts as a repeat and does nothing.
void EnemyTroopAnimator::TriggerAnimation(std::string_view animationName, float maxOffset) {
    CrossFadeTo(selfAnimator.Get(), animationName, maxOffset);
}
