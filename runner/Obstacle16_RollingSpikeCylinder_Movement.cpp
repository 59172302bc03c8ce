/*
 * Four steps chain into a closed loop, each giving one shared helper an axis, a signed length and
 * the step to run next. Opposite legs use the same range with opposite signs, so a round ends
 * where it began.
 */
#include "runner/Obstacle16_RollingSpikeCylinder_Movement.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::RotateMode;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle16_RollingSpikeCylinder_Movement::Start() {
    MoveForward();
}

// Axis 1 moves along local y and any other value along local z. The target is relative to the
// position when the leg is set up, before its pause: with the default ranges, y and z go from (0,
// 0) to (0, -10), (-3, -10), (-3, 0) and back to (0, 0).
void Obstacle16_RollingSpikeCylinder_Movement::Leg(int axis, float by,
                                                   void (Obstacle16_RollingSpikeCylinder_Movement::*next)()) {
    const glm::vec3 local = transform().localPosition();
    engine::TweenHandle leg = axis == 1 ? Tweens::LocalMoveY(transform(), local.y + by, phaseTime)
                                        : Tweens::LocalMoveZ(transform(), local.z + by, phaseTime);
    leg.SetEase(Ease::InOutSine).SetDelay(stallTime).OnComplete(Then(*this, next));
}

void Obstacle16_RollingSpikeCylinder_Movement::MoveForward() {
    Leg(2, -zRange, &Obstacle16_RollingSpikeCylinder_Movement::MoveDown);
}

void Obstacle16_RollingSpikeCylinder_Movement::MoveDown() {
    Leg(1, -yRange, &Obstacle16_RollingSpikeCylinder_Movement::MoveBackward);
}

void Obstacle16_RollingSpikeCylinder_Movement::MoveBackward() {
    Leg(2, zRange, &Obstacle16_RollingSpikeCylinder_Movement::MoveUp);
}

void Obstacle16_RollingSpikeCylinder_Movement::MoveUp() {
    Leg(1, yRange, &Obstacle16_RollingSpikeCylinder_Movement::MoveForward);
}
