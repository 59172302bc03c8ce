/*
 * Runs a loop of rise, sink and wait, where each tween's completion starts the next step and a
 * coroutine does the waiting. The loop is entered from the start-up check or from the trigger
 * call, both through the same stab step.
 */
#include "runner/Obstacle12_StabbingSpikes_Stab.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

namespace {
constexpr float kStabHeight = 2.4f;
}  // namespace

void Obstacle12_StabbingSpikes_Stab::Start() {
    if (stabbing) Stab();
}

void Obstacle12_StabbingSpikes_Stab::ChangeTrapStatus() {
    Stab();
}

void Obstacle12_StabbingSpikes_Stab::Stab() {
    // The target is relative to the current world y, and the sink subtracts the same height, so a
    // cycle that starts at y 0 goes to 2.4 and ends at 0.
    Tweens::MoveY(transform(), transform().position().y + kStabHeight, Utilities::OBS12_STABBING_TIME)
        .SetEase(Ease::OutBounce)
        .OnComplete(Then(*this, &Obstacle12_StabbingSpikes_Stab::Shrink));
}

void Obstacle12_StabbingSpikes_Stab::Shrink() {
    Tweens::MoveY(transform(), transform().position().y - kStabHeight, Utilities::OBS12_SHRINKING_TIME)
        .SetEase(Ease::InOutSine)
        .OnComplete(Then(*this, &Obstacle12_StabbingSpikes_Stab::StartStall));
}

void Obstacle12_StabbingSpikes_Stab::StartStall() {
    // The completion callback is a plain method, so this one launches the coroutine that closes
    // the loop.
    StartRoutine(StallThenStab());
}

engine::Routine Obstacle12_StabbingSpikes_Stab::StallThenStab() {
    co_await engine::Wait(Utilities::OBS12_STALL_TIME);
    Stab();
}
