#pragma once

#include <string>
#include <string_view>

#include "battle/AnimationStates.h"
#include "battle/BossEquipment.h"
#include "battle/CharacterAnimator.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// The castle boss's animator. Every clip name is the gun's prefix followed by the shared state name
// ("Gatling_" + "Run"); the Bazooka and the Canon shoot with their second shooting state. Main thread.
class BossAnimator final : public CharacterAnimator {
public:
    // Clip-name prefix per boss gun, in BossGuns order; the prefix text is the value's name.
    enum class BossAnimationPrefix {
        Dual_Pistol_ = 0,
        Rifle_ = 1,
        Gatling_ = 2,
        Nova_ = 3,
        Bazooka_ = 4,
        Canon_ = 5,
    };

    // The controller on the first child; found on first use when not set.
    engine::Ref<engine::Animator> selfAnimator;
    AnimationStates currentState = AnimationStates::None;
    BossGuns currentGun = BossGuns::Dual_Pistol;
    BossAnimationPrefix currentPrefix = BossAnimationPrefix::Dual_Pistol_;

    // The prefix text of `prefix` ("Gatling_").
    [[nodiscard]] static std::string_view PrefixName(BossAnimationPrefix prefix);

    // Reads the gun from the boss's BossEquipment and goes idle from the clip's start.
    void UpdateGun() override;
    void OnDanceTrigger(bool sync) override;
    void OnIdleTrigger(bool instantAct) override;
    void OnRunTrigger(bool instantAct) override;
    // With the Bazooka or the Canon this is OnShoot2Trigger(true).
    void OnShoot1Trigger(bool instantAct) override;
    void OnShoot2Trigger(bool instantAct) override;
    void TriggerAnimation(std::string_view animationName, float maxOffset) override;

    // Records Idle and cross-fades to "Boss_Dead" from its start (whatever state is recorded).
    void OnDeadTrigger();

private:
    engine::Animator* Controller();
    // Cross-fades to prefix + `state` from the clip's start and records `recorded`, unless `recorded`
    // is already the recorded state.
    void Enter(std::string_view state, AnimationStates recorded);
};
