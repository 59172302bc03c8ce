#pragma once

#include <string_view>

#include "battle/AnimationStates.h"
#include "battle/CharacterAnimator.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// The animator of a castle trooper: the shared state names, each started at a random point of its
// clip (unless `instantAct`) so that a castle's troopers do not move in lockstep. Main thread only.
class EnemyTroopAnimator final : public CharacterAnimator {
public:
    // Configured on the template: the model's animator.
    engine::Ref<engine::Animator> selfAnimator;
    AnimationStates currentState = AnimationStates::None;

    // Largest random start offsets, in normalised time.
    static constexpr float kDanceMaxOffset = 0.5f;
    static constexpr float kIdleRunMaxOffset = 1.0f;
    static constexpr float kShootMaxOffset = 0.7f;

    // Goes idle with a random start.
    void UpdateGun() override;
    void OnDanceTrigger(bool sync) override;
    void OnIdleTrigger(bool instantAct) override;
    void OnRunTrigger(bool instantAct) override;
    void OnShoot1Trigger(bool instantAct) override;
    void OnShoot2Trigger(bool instantAct) override;
    void TriggerAnimation(std::string_view animationName, float maxOffset) override;

private:
    // Cross-fades to `state` with a start drawn up to `maxOffset` (0 when `instantAct`) and records
    // `recorded`, unless `recorded` is already the recorded state.
    void Enter(std::string_view state, AnimationStates recorded, bool instantAct, float maxOffset);
};
