/*
 * Four steps form a ring: anticlockwise turn, clockwise settle, clockwise turn, anticlockwise
 * settle, and round again. Each step only supplies an angle and its successor to one of two shared
 * helpers, which build the tween and pass control on when it completes.
 */
#include "runner/Obstacle15_SpikeBarrier_Spin.h"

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
// Turn and settle add up to a net half turn, 182.5 - 2.5 = 180. From roll 0 the ring passes 182.5,
// 180 and -2.5 and ends at 0, so it closes without drift.
constexpr float kTurn = 182.5f;
constexpr float kOffset = 2.5f;
constexpr float kOffsetTime = Utilities::OBS15_SPIKEBARRIER_MOVING_TIME / 6.0f;
}  // namespace

void Obstacle15_SpikeBarrier_Spin::Start() {
    RotateAntiClockwise();
}

void Obstacle15_SpikeBarrier_Spin::Turn(float by, void (Obstacle15_SpikeBarrier_Spin::*next)()) {
    // The turn is more than half a circle, so a shortest-way rotation would go 177.5 degrees in
    // the opposite direction; the rotate mode is passed for this long turn and left out for the
    // small settle.
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, by),
                   Utilities::OBS15_SPIKEBARRIER_MOVING_TIME, RotateMode::FastBeyond360)
        .SetEase(Ease::InSine)
        .SetDelay(Utilities::OBS15_SPIKEBARRIER_STALL_TIME)
        .OnComplete(Then(*this, next));
}

void Obstacle15_SpikeBarrier_Spin::Settle(float by, void (Obstacle15_SpikeBarrier_Spin::*next)()) {
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, by), kOffsetTime)
        .SetEase(Ease::OutCubic)
        .OnComplete(Then(*this, next));
}

void Obstacle15_SpikeBarrier_Spin::RotateAntiClockwise() {
    Turn(kTurn, &Obstacle15_SpikeBarrier_Spin::OffsetRotateClockwise);
}

void Obstacle15_SpikeBarrier_Spin::OffsetRotateClockwise() {
    Settle(-kOffset, &Obstacle15_SpikeBarrier_Spin::RotateClockwise);
}

void Obstacle15_SpikeBarrier_Spin::RotateClockwise() {
    Turn(-kTurn, &Obstacle15_SpikeBarrier_Spin::OffsetRotateAntiClockwise);
}

void Obstacle15_SpikeBarrier_Spin::OffsetRotateAntiClockwise() {
    Settle(kOffset, &Obstacle15_SpikeBarrier_Spin::RotateAntiClockwise);
}
