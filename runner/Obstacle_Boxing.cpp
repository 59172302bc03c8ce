/*
 * Plays the punch state on the object's own animator each time the trap is fired; without an
 * animator it only writes a debug line.
 */
#include "runner/Obstacle_Boxing.h"

#include "engine/media/Animator.h"
#include "engine/util/Log.h"

void Obstacle_Boxing::ChangeTrapStatus() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(kPunchState);
    } else {
        engine::Log::Debug("Obstacle_Boxing: " + gameObject().name() + " has no animator to play");
    }
}
