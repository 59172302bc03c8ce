#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

// The animation speed parameters a fighter's animator exposes; a parameter's name is the value's name.
enum class AnimationSpeedMultiplier {
    Running_Straight_Multiplier,
};

// The controller parameter named after `name` ("Running_Straight_Multiplier").
[[nodiscard]] std::string_view AnimationSpeedMultiplierName(AnimationSpeedMultiplier name);
// The animator parameter id of that name (`engine::Animator::StringToHash`), resolved once.
[[nodiscard]] int AnimationSpeedMultiplierId(AnimationSpeedMultiplier name);

// The base of every fighter's animator (hero, crowd troops, castle troopers, boss): game logic asks
// for an action and the animator picks the clip and cross-fades to it. `instantAct` asks for a start
// at the clip's beginning instead of a random point. Each operation of this base does nothing, so a
// fighter without a specialised animator simply ignores requests. Main thread only.
class CharacterAnimator : public engine::Component {
public:
    // Re-reads the fighter's gun and goes idle.
    virtual void UpdateGun() {}
    // Dances; `sync` starts at the clip's beginning.
    virtual void OnDanceTrigger(bool /*sync*/) {}
    // Goes idle.
    virtual void OnIdleTrigger(bool /*instantAct*/) {}
    // Runs.
    virtual void OnRunTrigger(bool /*instantAct*/) {}
    // Plays the first shooting state.
    virtual void OnShoot1Trigger(bool /*instantAct*/) {}
    // Plays the second shooting state.
    virtual void OnShoot2Trigger(bool /*instantAct*/) {}
    // Cross-fades to the state `animationName`, started at a random normalised time in [0, maxOffset].
    virtual void TriggerAnimation(std::string_view /*animationName*/, float /*maxOffset*/) {}
    // Flips (the jump).
    virtual void OnFlipTrigger(bool /*instantAct*/) {}
    // Runs while shooting straight ahead; no fighter plays it.
    virtual void OnRunAndShootStraightTrigger(bool /*instantAct*/) {}
    // Sets the controller's float parameter named after `name` to `multiplier`.
    virtual void ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier /*name*/, float /*multiplier*/) {}

    // Length of every trigger's cross-fade, as a fraction of the current state's length.
    static constexpr float kCrossFadeDuration = 0.15f;

protected:
    // The shared body of TriggerAnimation: cross-fades `animator` (null: nothing happens, with a debug
    // line) to `animationName` on every layer, over kCrossFadeDuration, starting at a normalised time
    // drawn from the engine's random in [0, maxOffset].
    void CrossFadeTo(engine::Animator* animator, std::string_view animationName, float maxOffset) const;
    // The animator on the first child of this object, or null when there is none.
    [[nodiscard]] engine::Animator* FindFirstChildAnimator() const;
};
