#pragma once

#include <string>
#include <string_view>

#include "battle/AnimationStates.h"
#include "battle/CharacterAnimator.h"
#include "engine/core/Ref.h"

class AllyStatus;

namespace engine {
class Animator;
}

// The hero's animator, on the hero's root (the crowd's first member). Every clip name is the
// equipped weapon's prefix `currentGun` followed by the shared state name ("Rifle_" + "Run"). Idle
// and run requests are ignored while the hero jumps, so the flip plays to the landing. Main thread.
class HeroAnimator final : public CharacterAnimator {
public:
    // The controller on the first child; found on first use when not set.
    engine::Ref<engine::Animator> selfAnimator;
    // The hero's status; taken when first active.
    engine::Ref<AllyStatus> allyStatus;
    AnimationStates currentState = AnimationStates::None;
    // Clip-name prefix of the equipped weapon (`WeaponInfo::animationName`).
    std::string currentGun;

    // Does nothing: the hero's gun changes through UpdateCurrentGun.
    void UpdateGun() override {}
    void OnDanceTrigger(bool sync) override;
    void OnIdleTrigger(bool instantAct) override;
    void OnRunTrigger(bool instantAct) override;
    void OnShoot1Trigger(bool instantAct) override;
    void OnFlipTrigger(bool instantAct) override;
    // The hero has no second shooting state: OnShoot2Trigger keeps the base's empty body.
    void TriggerAnimation(std::string_view animationName, float maxOffset) override;
    void ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier name, float multiplier) override;

    // Switches to the weapon prefix `_gunName` and goes idle from the clip's start.
    void UpdateCurrentGun(const std::string& _gunName);
    // As UpdateCurrentGun, then shows the weapon off.
    void UpdateAndShowOffGun(const std::string& _gunName);
    // Plays the weapon's show-off once; the recorded state is Idle afterwards, so another show-off
    // plays again and an idle request that follows does not cross-fade.
    void ShowOffWeapon();

protected:
    void Awake() override;

private:
    // Finds the controller and the status when they are not known yet; returns the controller.
    engine::Animator* Controller();
    // Cross-fades to currentGun + `state` from the clip's start and records `recorded`, unless
    // `recorded` is already the recorded state.
    void Enter(std::string_view state, AnimationStates recorded);
    [[nodiscard]] bool Jumping() const;
};
