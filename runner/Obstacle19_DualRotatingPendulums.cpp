/*
 * Moves two separate parts from one component, strictly one after the other: a part must be back
 * at roll 0 before the other is lifted. Each of the four steps names its part, angle, easing and
 * successor, and one helper turns that into a tween.
 */
#include "runner/Obstacle19_DualRotatingPendulums.h"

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
constexpr float kLift = 60.0f;
}  // namespace

void Obstacle19_DualRotatingPendulums::Start() {
    if (canRotate) LiftUpPendulum1();
}

void Obstacle19_DualRotatingPendulums::Swing(const engine::Ref<engine::GameObject>& part, float roll,
                                             Ease ease, void (Obstacle19_DualRotatingPendulums::*next)()) {
    engine::GameObject* object = part.Get();
    // Returning here also skips the successor, so an empty reference stops the whole loop and not
    // just its own part. With only the second part unset, the first goes up and down once and then
    // both rest.
    if (!object) return;
    Tweens::LocalRotate(object->transform(), {0, 0, roll},
                        Utilities::OBS19_DUAL_ROTATING_PENDULUMS_MOVING_TIME)
        .SetEase(ease)
        .OnComplete(Then(*this, next));
}

void Obstacle19_DualRotatingPendulums::LiftUpPendulum1() {
    // The lift slows towards its top and the drop gathers speed towards the bottom, like a weight
    // under gravity. Rolls are absolute local angles, so repeats do not add up.
    Swing(rotatingPart1, -kLift, Ease::OutCubic, &Obstacle19_DualRotatingPendulums::PutDownPendulum1);
}

void Obstacle19_DualRotatingPendulums::PutDownPendulum1() {
    Swing(rotatingPart1, 0.0f, Ease::InCubic, &Obstacle19_DualRotatingPendulums::LiftUpPendulum2);
}

void Obstacle19_DualRotatingPendulums::LiftUpPendulum2() {
    Swing(rotatingPart2, kLift, Ease::OutCubic, &Obstacle19_DualRotatingPendulums::PutDownPendulum2);
}

void Obstacle19_DualRotatingPendulums::PutDownPendulum2() {
    Swing(rotatingPart2, 0.0f, Ease::InCubic, &Obstacle19_DualRotatingPendulums::LiftUpPendulum1);
}
