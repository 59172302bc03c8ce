/*
 * On contact, plays the spring animation and disables this object's own collider so later contacts
 * cannot replay it; a missing component skips only its own step.
 */
#include "runner/Obstacle31_BearTrap.h"

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"

void Obstacle31_BearTrap::OnTriggerEnter(engine::Collider& /*other*/) {
    if (auto* animator = gameObject().GetComponentInParent<engine::Animator>()) animator->Play(kSpringState);
    if (auto* own = gameObject().GetComponent<engine::Collider>()) own->SetEnabled(false);
}
