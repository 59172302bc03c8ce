/*
 * Slides between two fixed local x values, each slide's completion starting the opposite one.
 */
#include "runner/Obstacle13_SpikePit.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle13_SpikePit::Start() {
    // Must be stored before the first slide, which computes its target from it. As both targets
    // come from this value and not from the current position, repeated slides cannot drift: placed
    // at 3, the ends stay -4.5 and 3.
    originalXPos = transform().localPosition().x;
    SlideLeft();
}

void Obstacle13_SpikePit::SlideLeft() {
    Tweens::LocalMoveX(transform(), originalXPos - Utilities::OBS13_SPIKEPIT_MOVEMENT_RANGE, movingTime)
        .SetEase(Ease::InOutSine)
        .OnComplete(Then(*this, &Obstacle13_SpikePit::SlideRight));
}

void Obstacle13_SpikePit::SlideRight() {
    Tweens::LocalMoveX(transform(), originalXPos, movingTime)
        .SetEase(Ease::InOutSine)
        .OnComplete(Then(*this, &Obstacle13_SpikePit::SlideLeft));
}
