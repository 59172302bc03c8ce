#pragma once

#include "engine/core/Component.h"

// The animation speed parameters a fighter's animator exposes.
enum class AnimationSpeedMultiplier {
    Running_Straight_Multiplier,
};

// The base of every fighter's animator (hero, crowd troops, castle troopers, boss): game logic asks
// for an action and the animator picks the clip. Only the operations the crowd calls are declared so
// far, and they do nothing; the fighter animators replace this declaration. Main thread only.
class CharacterAnimator : public engine::Component {
public:
    // Goes idle; `instantAct` starts without a random offset. Does nothing yet.
    virtual void OnIdleTrigger(bool /*instantAct*/) {}
    // Starts running. Does nothing yet.
    virtual void OnRunTrigger(bool /*instantAct*/) {}
    // Shoots once (first shooting clip). Does nothing yet.
    virtual void OnShoot1Trigger(bool /*instantAct*/) {}
    // Flips (the jump). Does nothing yet.
    virtual void OnFlipTrigger(bool /*instantAct*/) {}
    // Sets the speed parameter `name` of the animation controller. Does nothing yet.
    virtual void ChangeAnimationSpeedMultiplier(AnimationSpeedMultiplier /*name*/, float /*multiplier*/) {}
};
