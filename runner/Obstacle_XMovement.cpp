/*
 * Two slides start each other through their completion callbacks, so the motion goes on without a
 * per-frame update. The moving flag is read just once, at the start.
 */
#include "runner/Obstacle_XMovement.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::RotateMode;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle_XMovement::Start() {
    if (moving) SlideLeft();
}

void Obstacle_XMovement::SlideLeft() {
    // The target is worked out when the slide is set up, before the stall: from x = 10 with a
    // range of 6 it is 4, and SlideRight then aims at 4 + 6 = 10.
    Tweens::MoveX(transform(), transform().position().x - movingRange, movingTime)
        .SetEase(Ease::InOutCubic)
        .SetDelay(stallTime)
        .OnComplete(Then(*this, &Obstacle_XMovement::SlideRight));
}

void Obstacle_XMovement::SlideRight() {
    Tweens::MoveX(transform(), transform().position().x + movingRange, movingTime)
        .SetEase(Ease::InOutCubic)
        .SetDelay(stallTime)
        .OnComplete(Then(*this, &Obstacle_XMovement::SlideLeft));
}
