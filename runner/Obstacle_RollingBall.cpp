/*
 * Chains two tweens: the first contact sends the ball to the first point, and that move's
 * completion reads the other points and starts the path through them.
 */
#include "runner/Obstacle_RollingBall.h"

#include <cstddef>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

void Obstacle_RollingBall::OnTriggerEnter(engine::Collider& /*other*/) {
    if (triggered) return;
    triggered = true;
    engine::GameObject* ball = theBall.Get();
    if (!ball || tranPaths.empty()) return;
    // One slot fewer than tranPaths keeps the k + 1 index in OnRolling within range: four points
    // give three slots, filled from entries 1 to 3.
    pos.assign(tranPaths.size() - 1, glm::vec3(0.0f));
    const engine::GameObject* first = tranPaths.front().Get();
    if (!first) return;
    engine::Tweens::Move(ball->transform(), first->transform().position(), duration)
        .OnComplete(obstacle_steps::Then(*this, &Obstacle_RollingBall::OnRolling));
}

void Obstacle_RollingBall::OnRolling() {
    engine::GameObject* ball = theBall.Get();
    if (!ball) return;
    for (std::size_t k = 0; k < pos.size(); ++k) {
        if (const engine::GameObject* point = tranPaths[k + 1].Get()) pos[k] = point->transform().position();
    }
    // With a single configured point there is no path to follow, so the ball stays where the first
    // move left it.
    if (pos.empty()) return;
    engine::Tweens::Path(ball->transform(), pos, duration, pathType);
}
