/*
 * Alternates two tweens of the x scale alone, each completion starting the other, while y and z
 * keep their placed scale.
 */
#include "runner/Obstacle4_Springs_Bounce.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle4_Springs_Bounce::Start() {
    Bounce();
}

void Obstacle4_Springs_Bounce::Bounce() {
    // The elastic easing overshoots 1.5 before settling there. The fixed targets keep rounds
    // identical, and one round takes 0.1 + 0.6 + 0.1 + 1.25 = 2.05 s.
    Tweens::ScaleX(transform(), 1.5f, Utilities::OBS4_SPRINGS_BOUNCING_TIME)
        .SetEase(Ease::OutElastic)
        .SetDelay(Utilities::OBS4_SPRINGS_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle4_Springs_Bounce::Shrink));
}

void Obstacle4_Springs_Bounce::Shrink() {
    Tweens::ScaleX(transform(), 0.5f, Utilities::OBS4_SPRINGS_SHRINKING_TIME)
        .SetEase(Ease::OutCubic)
        .SetDelay(Utilities::OBS4_SPRINGS_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle4_Springs_Bounce::Bounce));
}
