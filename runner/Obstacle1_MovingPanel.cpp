/*
 * Start-up picks one axis and one direction, and from then on two mirrored steps on that axis call
 * each other through the tween's completion. Each axis has its own helper that builds the relative
 * move, and the two axes are never mixed within one loop.
 */
#include "runner/Obstacle1_MovingPanel.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle1_MovingPanel::Start() {
    if (horizontalMove) {
        // The start side flag of the unused axis is ignored. The panel must be placed at the end
        // that the flag names, since the first move covers the full range from there: placed at x
        // -6 and moving from the left, it runs between -6 and 6.
        movingFromLeft ? MoveFromLeft() : MoveFromRight();
    } else {
        movingFromTop ? MoveFromTop() : MoveFromBottom();
    }
}

void Obstacle1_MovingPanel::MoveX(float by, void (Obstacle1_MovingPanel::*next)()) {
    Tweens::LocalMoveX(transform(), transform().localPosition().x + by,
                       Utilities::OBS1_MOVING_PANEL_HORIZONTAL_MOVING_TIME)
        .SetEase(Ease::InOutCubic)
        .SetDelay(Utilities::OBS1_MOVING_PANEL_HORIZONTAL_STALL_TIME)
        .OnComplete(Then(*this, next));
}

void Obstacle1_MovingPanel::MoveY(float by, void (Obstacle1_MovingPanel::*next)()) {
    // Unlike the horizontal move, the duration here comes from the configured field and is read
    // anew for every move.
    Tweens::LocalMoveY(transform(), transform().localPosition().y + by, verticalMovingTime)
        .SetEase(Ease::InOutCubic)
        .SetDelay(Utilities::OBS1_MOVING_PANEL_VERTICAL_STALL_TIME)
        .OnComplete(Then(*this, next));
}

// These steps are named after the side they leave, so this one moves to +x and its successor,
// leaving the right, to -x.
void Obstacle1_MovingPanel::MoveFromLeft() {
    MoveX(Utilities::OBS1_MOVING_PANEL_HORIZONTAL_MOVEMENT_RANGE, &Obstacle1_MovingPanel::MoveFromRight);
}

void Obstacle1_MovingPanel::MoveFromRight() {
    MoveX(-Utilities::OBS1_MOVING_PANEL_HORIZONTAL_MOVEMENT_RANGE, &Obstacle1_MovingPanel::MoveFromLeft);
}

// Leaving the top means moving to lower y.
void Obstacle1_MovingPanel::MoveFromTop() {
    MoveY(-Utilities::OBS1_MOVING_PANEL_VERTICAL_MOVEMENT_RANGE, &Obstacle1_MovingPanel::MoveFromBottom);
}

void Obstacle1_MovingPanel::MoveFromBottom() {
    MoveY(Utilities::OBS1_MOVING_PANEL_VERTICAL_MOVEMENT_RANGE, &Obstacle1_MovingPanel::MoveFromTop);
}
