/*
 * Swings the hammer by two opposite relative rotations that start each other on completion.
 */
#include "runner/Obstacle8_SlamHammer.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

void Obstacle8_SlamHammer::Start() {
    SlamDown();
}

void Obstacle8_SlamHammer::SlamDown() {
    // The placed angle is the raised position. The target is taken from it before the pause: from
    // roll 0 the slam ends at -45 and the raise adds 45 to return to 0, so a round takes 2 × (0.5
    // + 1.5) = 4 s.
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, -45),
                   Utilities::OBS8_SLAMMING_TIME)
        .SetEase(Ease::OutBounce)
        .SetDelay(Utilities::OBS8_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle8_SlamHammer::RaiseUp));
}

void Obstacle8_SlamHammer::RaiseUp() {
    // The raise takes the slam's time, not the longer raising constant.
    Tweens::Rotate(transform(), transform().eulerAngles() + glm::vec3(0, 0, 45),
                   Utilities::OBS8_SLAMMING_TIME)
        .SetEase(Ease::InCubic)
        .SetDelay(Utilities::OBS8_STALL_TIME)
        .OnComplete(Then(*this, &Obstacle8_SlamHammer::SlamDown));
}
