#pragma once

#include <string_view>

#include "battle/AnimationStates.h"
#include "battle/CharacterAnimator.h"
#include "engine/core/Ref.h"

class AllyStatus;

namespace engine {
class Animator;
}

// The animator of a crowd soldier (and of a neutral soldier before it joins), on the member's root.
// It plays the shared state names, each started at a random point of its clip (unless `instantAct`)
// so that a crowd does not move in lockstep, and remembers the state it last asked for, so a request
// repeated every frame cross-fades only once. Idle and run requests are ignored while the member's
// status says jumping, so the flip plays to the landing. Main thread only.
class AllyTroopAnimator final : public CharacterAnimator {
public:
    // Configured: the model's animator. When left unset, the first animator on the member or below
    // it is taken on first use.
    engine::Ref<engine::Animator> selfAnimator;
    // The member's status; taken when first active.
    engine::Ref<AllyStatus> allyStatus;
    // The state last asked for.
    AnimationStates currentState = AnimationStates::None;

    // Largest random start offsets, in normalised time of the state's clip.
    static constexpr float kDanceMaxOffset = 0.5f;
    static constexpr float kFlipMaxOffset = 0.6f;
    static constexpr float kIdleRunMaxOffset = 1.0f;
    static constexpr float kShootMaxOffset = 0.7f;

    // Goes idle with a random start.
    void UpdateGun() override;
    void OnDanceTrigger(bool sync) override;
    // Ignored while jumping.
    void OnIdleTrigger(bool instantAct) override;
    // Ignored while jumping.
    void OnRunTrigger(bool instantAct) override;
    void OnShoot1Trigger(bool instantAct) override;
    void OnShoot2Trigger(bool instantAct) override;
    // OnRunAndShootStraightTrigger keeps the base's empty body.
    void TriggerAnimation(std::string_view animationName, float maxOffset) override;
    void OnFlipTrigger(bool instantAct) override;
    void ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier name, float multiplier) override;

protected:
    // Takes the member's status, then goes idle with a random start.
    void Start() override;

private:
    // The model's animator, looked up when not configured; null when the member has none.
    engine::Animator* Controller();
    // Cross-fades to `state` with a start drawn up to `maxOffset` (0 when `instantAct`) and records
    // `recorded`, unless `recorded` is already the recorded state.
    void Enter(std::string_view state, AnimationStates recorded, bool instantAct, float maxOffset);
    [[nodiscard]] bool Jumping() const;
};
