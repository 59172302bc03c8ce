/*
 * Turns the crowd's contact with an enemy soldier into a duel and a timed removal. OnTriggerEnter
 * looks up the crowd and its duel handler from the collider that entered, starts the removal
 * timer, and hands over the soldier and the member only if the collider passes the member test.
 * Clearing ready ends the handling of further contacts, while the timer runs on.
 */
#include "runner/GunFightDetector.h"

#include "battle/CharacterAnimator.h"
#include "core/AudioManager.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyFightingHandler.h"

void GunFightDetector::OnTriggerEnter(engine::Collider& other) {
    auto* crowd = other.gameObject().GetComponentInParent<AlliesController>();
    if (!crowd || !ready) return;
    alliesController = crowd;
    gunFightHandler = other.gameObject().GetComponentInParent<AllyFightingHandler>();
    // Started before the member test, so a contact that opens no duel still leads to removal.
    StartRoutine(RemoveLater());

    engine::Transform* memberTransform = other.transform().parent();
    engine::GameObject* member = memberTransform ? &memberTransform->gameObject() : nullptr;
    if (!other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG) || !crowd->IsMember(member))
        return;
    engine::Transform* soldier = transform().parent();
    AllyFightingHandler* handler = gunFightHandler.Get();
    if (!soldier || !handler) return;
    handler->OnGunFightDetected(soldier->gameObject(), *member);
    StepBack(soldier->gameObject());
    ready = false;
}

void GunFightDetector::StepBack(engine::GameObject& opponent) {
    auto* animator = opponent.GetComponent<CharacterAnimator>();
    if (animator) animator->OnRunTrigger(false);
    const glm::vec3 forward =
        AlliesMovement::Instance ? AlliesMovement::Instance->ForwardDirection : glm::vec3(0, 0, 1);
    // The callback runs after the move, when the soldier may be gone, so it holds a Ref and not
    // the raw pointer.
    engine::Ref<CharacterAnimator> animatorRef(animator);
    // Time is distance over speed: at a standard speed of 6, 3 / (6 × 0.5) would give 1 second.
    engine::Tweens::Move(opponent.transform(), opponent.transform().position() - kStepBack * forward,
                         kStepBack / (Utilities::CROWD_STANDARD_MOVING_SPEED * kStepSpeedFactor))
        .OnComplete([animatorRef] {
            if (CharacterAnimator* live = animatorRef.Get()) live->OnIdleTrigger(false);
        });
}

engine::Routine GunFightDetector::RemoveLater() {
    co_await engine::Wait(kRemovalDelay);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Death", 0.7f);
    engine::Destroy(&gameObject());
}
