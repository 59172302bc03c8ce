/*
 * Frees a wall's rigid body from its constraints after a short wait, and hides the wall when a
 * collider with the soldiers' tag enters its trigger.
 */
#include "runner/FragileObstacle.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void FragileObstacle::Start() {
    StartRoutine(ReleaseConstraints());
}

engine::Routine FragileObstacle::ReleaseConstraints() {
    co_await engine::Wait(kReleaseDelay);
    // The body may be gone after the wait, so the reference is checked again.
    if (engine::Rigidbody* body = rig.Get()) body->constraints = engine::RigidbodyConstraints::None;
}

void FragileObstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
    gameObject().SetActive(false);
    if (engine::Rigidbody* body = rig.Get()) body->AddForce(kKnock, engine::ForceMode::Impulse);
}
