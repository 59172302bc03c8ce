/*
 * Sets up one endlessly looping linear rotation when the component starts; nothing here runs again
 * per round.
 */
#include "runner/Obstacle_SelfSpinner.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::RotateMode;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle_SelfSpinner::Start() {
    glm::vec3 turn(0.0f);
    // The axis enumerators 0 to 2 serve as vector indices: y with clockwise set gives a turn of
    // (0, 360, 0).
    turn[static_cast<int>(spinningAxis)] = clockwise ? 360.0f : -360.0f;
    Tweens::Rotate(transform(), transform().eulerAngles() + turn, timePerRound, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}
