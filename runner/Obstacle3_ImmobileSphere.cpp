/*
 * Pulses the sphere by two scale tweens that start each other on completion.
 */
#include "runner/Obstacle3_ImmobileSphere.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle3_ImmobileSphere::Start() {
    ScaleBig();
}

void Obstacle3_ImmobileSphere::ScaleBig() {
    // Both targets are fixed scales, not steps from the current one, so the size cannot creep over
    // many rounds. Only the first swell starts from the placed size; the elastic easing briefly
    // passes each end before settling.
    Tweens::Scale(transform(), 1.5f, Utilities::OBS3_IMMOBILE_SPHERE_SCALING_TIME)
        .SetEase(Ease::InOutElastic)
        .OnComplete(Then(*this, &Obstacle3_ImmobileSphere::ScaleSmall));
}

void Obstacle3_ImmobileSphere::ScaleSmall() {
    Tweens::Scale(transform(), 0.6f, Utilities::OBS3_IMMOBILE_SPHERE_SCALING_TIME)
        .SetEase(Ease::InOutElastic)
        .OnComplete(Then(*this, &Obstacle3_ImmobileSphere::ScaleBig));
}
