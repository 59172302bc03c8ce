/*
 * Plays three relative moves in sequence, each started by the completion of the one before.
 */
#include "runner/Obstacle5_Saw_ManualTrigger.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

namespace {
constexpr float kRise = 2.5f;
constexpr float kSlide = 11.0f;
constexpr float kPhase = Utilities::OBS5_SAW_MANUAL_MOVING_PHASE_TIME;
}  // namespace

void Obstacle5_Saw_ManualTrigger::ChangeTrapStatus() {
    MoveUp();
}

void Obstacle5_Saw_ManualTrigger::MoveUp() {
    // The vertical moves take half a phase and the slide a whole one, so the run lasts two phases.
    Tweens::LocalMoveY(transform(), transform().localPosition().y + kRise, 0.5f * kPhase)
        .OnComplete(Then(*this, &Obstacle5_Saw_ManualTrigger::Slide));
}

void Obstacle5_Saw_ManualTrigger::Slide() {
    Tweens::LocalMoveX(transform(), transform().localPosition().x - kSlide, kPhase)
        .OnComplete(Then(*this, &Obstacle5_Saw_ManualTrigger::MoveDown));
}

void Obstacle5_Saw_ManualTrigger::MoveDown() {
    // No callback follows, so the run ends here, away from its start: from x 0, y 0 the saw passes
    // (0, 2.5) and (-11, 2.5) and stays at (-11, 0).
    Tweens::LocalMoveY(transform(), transform().localPosition().y - kRise, 0.5f * kPhase);
}
