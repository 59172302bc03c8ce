/*
 * Two tweens hand over to each other through their completion callbacks, each aiming relative to
 * the wall's current local x, so the sign of the shared range decides which way both go.
 */
#include "runner/Obstacle11_SpikeWall_Stab.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle11_SpikeWall_Stab::Start() {
    Shrink();
    // The first draw-back has already taken its target from the positive range, so only later
    // moves are mirrored: a right wall at x 0 goes to -2.7, then -5.4, then back to -2.7.
    if (!leftSide) movementRange = -movementRange;
}

void Obstacle11_SpikeWall_Stab::Shrink() {
    Tweens::LocalMoveX(transform(), transform().localPosition().x - movementRange,
                       Utilities::OBS11_SHRINKING_TIME)
        .SetEase(Ease::OutCirc)
        .OnComplete(Then(*this, &Obstacle11_SpikeWall_Stab::Stab));
}

void Obstacle11_SpikeWall_Stab::Stab() {
    Tweens::LocalMoveX(transform(), transform().localPosition().x + movementRange,
                       Utilities::OBS11_STABBING_TIME)
        .SetEase(Ease::OutBounce)
        .SetDelay(Utilities::OBS11_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle11_SpikeWall_Stab::Shrink));
}
