/*
 * Opens the barrier in two chained rotations: a delayed main turn that goes slightly too far, then
 * a short settle in the opposite direction. The trigger call picks one of two mirrored chains. The
 * settle registers no completion callback, so the chain ends there.
 */
#include "runner/Obstacle15_SpikeBarrier_Open.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::RotateMode;
using engine::Tweens;
using obstacle_steps::Then;

namespace {
// The overshoot is part of the turn: 82.5 less the 2.5 of the settle leaves the final 80 degrees.
constexpr float kTurn = 82.5f;
constexpr float kOffset = 2.5f;
// With a moving time of 2 s, the turn takes about 0.67 s and the settle about 0.44 s.
constexpr float kTurnTime = Utilities::OBS15_SPIKEBARRIER_MOVING_TIME / 3.0f;
constexpr float kOffsetTime = Utilities::OBS15_SPIKEBARRIER_MOVING_TIME / 4.5f;
}  // namespace

void Obstacle15_SpikeBarrier_Open::ChangeTrapStatus() {
    startRotateCloclwise ? RotateClockwise() : RotateAntiClockwise();
}

// A clockwise turn lowers z and so must be followed by the anticlockwise settle: from roll 0 it
// reaches -82.5 and rests at -80. The target is worked out before the stall delay runs, from the
// angles at the time of the call.
void Obstacle15_SpikeBarrier_Open::RotateClockwise() {
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, -kTurn), kTurnTime,
                   RotateMode::FastBeyond360)
        .SetEase(Ease::InSine)
        .SetDelay(Utilities::OBS15_SPIKEBARRIER_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle15_SpikeBarrier_Open::OffsetRotateAntiClockwise));
}

void Obstacle15_SpikeBarrier_Open::RotateAntiClockwise() {
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, kTurn), kTurnTime,
                   RotateMode::FastBeyond360)
        .SetEase(Ease::InSine)
        .SetDelay(Utilities::OBS15_SPIKEBARRIER_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle15_SpikeBarrier_Open::OffsetRotateClockwise));
}

// Named after its own direction, not that of the turn it follows.
void Obstacle15_SpikeBarrier_Open::OffsetRotateAntiClockwise() {
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, kOffset), kOffsetTime)
        .SetEase(Ease::OutCubic);
}

void Obstacle15_SpikeBarrier_Open::OffsetRotateClockwise() {
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, -kOffset), kOffsetTime)
        .SetEase(Ease::OutCubic);
}
