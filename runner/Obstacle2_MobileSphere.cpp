/*
 * Loops through fall, squash, stretch and rise, using world height for the bounce and scale for
 * the impact. A sphere that starts on the ground enters the loop at the rise, so its first squash
 * comes after its first fall.
 */
#include "runner/Obstacle2_MobileSphere.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

namespace {
// A quarter of the jump time, 0.175 s for a 0.7 s jump.
constexpr float kSquashTime = 0.25f * Utilities::OBS2_MOBILE_SPHERE_JUMPING_TIME;
}  // namespace

void Obstacle2_MobileSphere::Start() {
    initOnAir ? MoveDown() : MoveUp();
}

void Obstacle2_MobileSphere::MoveDown() {
    const float to = transform().position().y - Utilities::OBS2_MOBILE_SPHERE_JUMPING_HEIGHT;
    Tweens::MoveY(transform(), to, Utilities::OBS2_MOBILE_SPHERE_JUMPING_TIME)
        .SetEase(Ease::InCubic)
        .OnComplete(Then(*this, &Obstacle2_MobileSphere::Shrink));
}

void Obstacle2_MobileSphere::Shrink() {
    // The sphere stays at its lowest point while it squashes, because the rise is not started
    // until this tween completes.
    const glm::vec3 squashed{Utilities::OBS2_MOBILE_SPHERE_SHRINKING_X_SCALE,
                             Utilities::OBS2_MOBILE_SPHERE_SHRINKING_Y_SCALE, 1.0f};
    Tweens::Scale(transform(), squashed, kSquashTime)
        .OnComplete(Then(*this, &Obstacle2_MobileSphere::StretchOut));
}

void Obstacle2_MobileSphere::StretchOut() {
    // Runs alongside the rise and has no callback, so the shape is restored within the first
    // quarter of the climb. The target is an absolute scale of 1, whatever scale the sphere was
    // placed with.
    Tweens::Scale(transform(), glm::vec3(1.0f), kSquashTime);
    MoveUp();
}

void Obstacle2_MobileSphere::MoveUp() {
    const float to = transform().position().y + Utilities::OBS2_MOBILE_SPHERE_JUMPING_HEIGHT;
    Tweens::MoveY(transform(), to, Utilities::OBS2_MOBILE_SPHERE_JUMPING_TIME)
        .SetEase(Ease::OutCubic)
        .OnComplete(Then(*this, &Obstacle2_MobileSphere::MoveDown));
}
