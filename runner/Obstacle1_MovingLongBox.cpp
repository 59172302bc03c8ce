/*
 * Slides the box by alternating two tweens, each started by the other's completion, with the
 * placed position as the right-hand end.
 */
#include "runner/Obstacle1_MovingLongBox.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle1_MovingLongBox::Start() {
    // Nothing else here starts a slide, so the flag counts only at this moment.
    if (moving) SlideLeft();
}

void Obstacle1_MovingLongBox::SlideLeft() {
    // Measured from the current local x before the pause begins, so a shift made by other code
    // between slides carries over into the later ones. A round takes 2 × (0.5 + 2) = 5 s at the
    // default time.
    const float to = transform().localPosition().x - Utilities::OBS1_LONG_BOX_MOVEMENT_RANGE;
    Tweens::LocalMoveX(transform(), to, movingTime)
        .SetEase(Ease::InOutSine)
        .SetDelay(Utilities::OBS1_LONG_BOX_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle1_MovingLongBox::SlideRight));
}

void Obstacle1_MovingLongBox::SlideRight() {
    const float to = transform().localPosition().x + Utilities::OBS1_LONG_BOX_MOVEMENT_RANGE;
    Tweens::LocalMoveX(transform(), to, movingTime)
        .SetEase(Ease::InOutSine)
        .SetDelay(Utilities::OBS1_LONG_BOX_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle1_MovingLongBox::SlideLeft));
}
