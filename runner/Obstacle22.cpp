/*
 * Plays the trap's animation when triggered; without an animator it just logs a debug message.
 */
#include "runner/Obstacle22.h"

#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

void Obstacle22::ChangeTrapStatus() {
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(kTrapState);
    } else {
        engine::Log::Debug("Obstacle22: " + gameObject().name() + " has no animator to play");
    }
}
