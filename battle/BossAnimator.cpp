/*
 * Turns animation requests into clip names for the boss's current gun and cross-fades to them.
 * UpdateGun copies the gun from BossEquipment and derives the prefix, which later requests use, so
 * it has to run after the gun is chosen. Idle, run, dance and shooting requests pass through a
 * check against the recorded state, so repeating one does not restart its clip.
 */
#include "battle/BossAnimator.h"

#include <array>

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"

namespace {

// Indexed by the enum's value, so the order must match BossAnimationPrefix.
constexpr std::array<std::string_view, kBossGunCount> kPrefixNames = {
    "Dual_Pistol_", "Rifle_", "Gatling_", "Nova_", "Bazooka_", "Canon_",
};

constexpr std::string_view kDeadStateName = "Boss_Dead";

}  // namespace

std::string_view BossAnimator::PrefixName(BossAnimationPrefix prefix) {
    const auto index = static_cast<size_t>(prefix);
    // A value outside the table falls back to "Dual_Pistol_"; a negative one becomes a huge index
    // and ends there too.
    return index < kPrefixNames.size() ? kPrefixNames[index] : kPrefixNames[0];
}

engine::Animator* BossAnimator::Controller() {
    if (!selfAnimator) selfAnimator = FindFirstChildAnimator();
    return selfAnimator.Get();
}

void BossAnimator::Enter(std::string_view state, AnimationStates recorded) {
    if (currentState == recorded) return;
    TriggerAnimation(std::string(PrefixName(currentPrefix)) + std::string(state), 0.0f);
    currentState = recorded;
}

void BossAnimator::UpdateGun() {
    if (const auto* equipment = gameObject().GetComponent<BossEquipment>())
        currentGun = equipment->CurrentGun();
    // The cast relies on both enums giving the same gun the same number: Gatling is 2 in each.
    currentPrefix = static_cast<BossAnimationPrefix>(currentGun);
    OnIdleTrigger(true);
}

void BossAnimator::OnDanceTrigger(bool /*sync*/) {
    Enter(Utilities::DANCE_ANIMATION_NAME, AnimationStates::Dancing);
}

void BossAnimator::OnIdleTrigger(bool /*instantAct*/) {
    Enter(Utilities::IDLE_ANIMATION_NAME, AnimationStates::Idle);
}

void BossAnimator::OnRunTrigger(bool /*instantAct*/) {
    Enter(Utilities::RUN_ANIMATION_NAME, AnimationStates::Running_Straight);
}

void BossAnimator::OnShoot1Trigger(bool /*instantAct*/) {
    if (currentGun == BossGuns::Bazooka || currentGun == BossGuns::Canon) {
        // Shooting_2 is what gets recorded, so repeated first-shot requests with these guns are
        // still filtered out.
        OnShoot2Trigger(true);
        return;
    }
    Enter(Utilities::SHOOT1_ANIMATION_NAME, AnimationStates::Shooting_1);
}

void BossAnimator::OnShoot2Trigger(bool /*instantAct*/) {
    Enter(Utilities::SHOOT2_ANIMATION_NAME, AnimationStates::Shooting_2);
}

void BossAnimator::TriggerAnimation(std::string_view animationName, float maxOffset) {
    CrossFadeTo(Controller(), animationName, maxOffset);
}

void BossAnimator::OnDeadTrigger() {
    // With Idle recorded, a later idle request is ignored and cannot replace the death clip. The
    // clip has no gun prefix, hence the direct TriggerAnimation call.
    currentState = AnimationStates::Idle;
    TriggerAnimation(kDeadStateName, 0.0f);
}
