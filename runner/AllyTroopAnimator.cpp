/*
 * Turns animation requests for one soldier into cross-fades and drops a request for the state
 * already recorded. The named triggers pass through a shared step that picks the start offset,
 * plays the state and then records it. The jump check reads the member's status component, so it
 * has an effect only once that component has been taken at start.
 */
#include "runner/AllyTroopAnimator.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "runner/AllyStatus.h"

void AllyTroopAnimator::Start() {
    allyStatus = gameObject().GetComponent<AllyStatus>();
    // The status has to be taken first, because the idle request consults it.
    OnIdleTrigger(false);
}

engine::Animator* AllyTroopAnimator::Controller() {
    // The soldier templates keep the controller on the mesh, below the member's root.
    if (!selfAnimator) selfAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
    return selfAnimator.Get();
}

// A member without a status counts as not jumping, so idle and run requests go through.
bool AllyTroopAnimator::Jumping() const {
    const AllyStatus* status = allyStatus.Get();
    return status && status->jumping;
}

void AllyTroopAnimator::Enter(std::string_view state, AnimationStates recorded, bool instantAct,
                              float maxOffset) {
    // The comparison uses the last recorded request, not what the animator is playing. A direct
    // TriggerAnimation call leaves the record alone, so it neither blocks nor unblocks later
    // requests.
    if (currentState == recorded) return;
    TriggerAnimation(state, instantAct ? 0.0f : maxOffset);
    currentState = recorded;
}

void AllyTroopAnimator::UpdateGun() {
    OnIdleTrigger(false);
}

void AllyTroopAnimator::OnDanceTrigger(bool sync) {
    Enter(Utilities::DANCE_ANIMATION_NAME, AnimationStates::Dancing, sync, kDanceMaxOffset);
}

void AllyTroopAnimator::OnIdleTrigger(bool instantAct) {
    if (Jumping()) return;
    Enter(Utilities::IDLE_ANIMATION_NAME, AnimationStates::Idle, instantAct, kIdleRunMaxOffset);
}

void AllyTroopAnimator::OnRunTrigger(bool instantAct) {
    if (Jumping()) return;
    Enter(Utilities::RUN_ANIMATION_NAME, AnimationStates::Running_Straight, instantAct, kIdleRunMaxOffset);
}

void AllyTroopAnimator::OnShoot1Trigger(bool instantAct) {
    Enter(Utilities::SHOOT1_ANIMATION_NAME, AnimationStates::Shooting_1, instantAct, kShootMaxOffset);
}

void AllyTroopAnimator::OnShoot2Trigger(bool instantAct) {
    Enter(Utilities::SHOOT2_ANIMATION_NAME, AnimationStates::Shooting_2, instantAct, kShootMaxOffset);
}

// Does not consult the jump check, so the flip can start when the jumping flag is already set.
void AllyTroopAnimator::OnFlipTrigger(bool instantAct) {
    Enter(Utilities::FLIP_ANIMATION_NAME, AnimationStates::Flipping, instantAct, kFlipMaxOffset);
}

void AllyTroopAnimator::TriggerAnimation(std::string_view animationName, float maxOffset) {
    CrossFadeTo(Controller(), animationName, maxOffset);
}

void AllyTroopAnimator::ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier name, float multiplier) {
    if (engine::Animator* animator = Controller())
        animator->SetFloat(AnimationSpeedMultiplierId(name), multiplier);
}
