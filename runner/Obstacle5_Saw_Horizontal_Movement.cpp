/*
 * Two mirrored runs call each other through one helper that moves the saw relative to its current
 * local x.
 */
#include "runner/Obstacle5_Saw_Horizontal_Movement.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle5_Saw_Horizontal_Movement::Start() {
    // The placed position is one end of the track and the flag chooses the side on which the other
    // lies: from x 0 with range 8, the saw runs between 0 and 8, or between 0 and -8.
    if (moving) moveFromLeft ? MoveRight() : MoveLeft();
}

void Obstacle5_Saw_Horizontal_Movement::Run(float by, void (Obstacle5_Saw_Horizontal_Movement::*next)()) {
    Tweens::LocalMoveX(transform(), transform().localPosition().x + by, Utilities::OBS5_SAW_MOVING_TIME)
        .SetEase(Ease::InOutQuad)
        .SetDelay(Utilities::OBS5_SAW_STALL_TIME)
        .OnComplete(Then(*this, next));
}

void Obstacle5_Saw_Horizontal_Movement::MoveRight() {
    Run(movementRange, &Obstacle5_Saw_Horizontal_Movement::MoveLeft);
}

void Obstacle5_Saw_Horizontal_Movement::MoveLeft() {
    Run(-movementRange, &Obstacle5_Saw_Horizontal_Movement::MoveRight);
}
