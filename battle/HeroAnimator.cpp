/*
 * Plays the hero's clips, whose names are the current gun's name followed by the state's name. The
 * triggers go through `Enter`, which drops a state already recorded, and idle and run also give
 * way to a jump. Changing the gun stores the new prefix before it starts a clip, so the clip
 * matches the new weapon.
 */
#include "battle/HeroAnimator.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "runner/AllyStatus.h"

void HeroAnimator::Awake() {
    allyStatus = gameObject().GetComponent<AllyStatus>();
}

// Looks up whichever reference is unset, so a model or status added after `Awake` is found at the
// next use.
engine::Animator* HeroAnimator::Controller() {
    if (!selfAnimator) selfAnimator = FindFirstChildAnimator();
    if (!allyStatus) allyStatus = gameObject().GetComponent<AllyStatus>();
    return selfAnimator.Get();
}

// Without an AllyStatus the hero counts as not jumping.
bool HeroAnimator::Jumping() const {
    const AllyStatus* status = allyStatus.Get();
    return status && status->jumping;
}

void HeroAnimator::Enter(std::string_view state, AnimationStates recorded) {
    if (currentState == recorded) return;
    TriggerAnimation(currentGun + std::string(state), 0.0f);
    currentState = recorded;
}

void HeroAnimator::OnDanceTrigger(bool /*sync*/) {
    Enter(Utilities::DANCE_ANIMATION_NAME, AnimationStates::Dancing);
}

void HeroAnimator::OnIdleTrigger(bool /*instantAct*/) {
    if (Jumping()) return;
    Enter(Utilities::IDLE_ANIMATION_NAME, AnimationStates::Idle);
}

void HeroAnimator::OnRunTrigger(bool /*instantAct*/) {
    if (Jumping()) return;
    Enter(Utilities::RUN_ANIMATION_NAME, AnimationStates::Running_Straight);
}

void HeroAnimator::OnShoot1Trigger(bool /*instantAct*/) {
    Enter(Utilities::SHOOT1_ANIMATION_NAME, AnimationStates::Shooting_1);
}

void HeroAnimator::OnFlipTrigger(bool /*instantAct*/) {
    Enter(Utilities::FLIP_ANIMATION_NAME, AnimationStates::Flipping);
}

void HeroAnimator::TriggerAnimation(std::string_view animationName, float maxOffset) {
    CrossFadeTo(Controller(), animationName, maxOffset);
}

void HeroAnimator::ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier name, float multiplier) {
    if (engine::Animator* animator = Controller())
        animator->SetFloat(AnimationSpeedMultiplierId(name), multiplier);
}

void HeroAnimator::UpdateCurrentGun(const std::string& _gunName) {
    // Called for its lookups: `OnIdleTrigger` below needs `allyStatus` to see a jump.
    Controller();
    currentGun = _gunName;
    OnIdleTrigger(true);
}

void HeroAnimator::UpdateAndShowOffGun(const std::string& _gunName) {
    Controller();
    currentGun = _gunName;
    ShowOffWeapon();
}

void HeroAnimator::ShowOffWeapon() {
    if (currentState != AnimationStates::ShowingOff)
        TriggerAnimation(currentGun + std::string(Utilities::SHOW_OFF_ANIMATION_NAME), 0.0f);
    // Records Idle while the show-off clip plays, so an idle trigger that follows is dropped as a
    // repeat and does not cut the clip; a run or shoot trigger still does.
    currentState = AnimationStates::Idle;
}
