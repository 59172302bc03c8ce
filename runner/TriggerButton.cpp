/*
 * Start looks up the animators, and OnButtonTriggered uses them to fire the trap on the first call
 * that finds the button enabled. A scripted trap is reached through its elements, other traps
 * through the animator found at the start.
 */
#include "runner/TriggerButton.h"

#include "core/AudioManager.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "runner/Obstacle_Trigger_Interface.h"

void TriggerButton::Start() {
    buttonAnimator = gameObject().GetComponent<engine::Animator>();
    // Scripted traps are fired through trapElements, so obstacleAnimator stays unset for them.
    if (usingScript) return;
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    engine::Transform* holder = trapAnimatorIndex == -1 ? parent : parent->GetChild(trapAnimatorIndex);
    if (!holder) {
        engine::Log::Debug("TriggerButton: " + gameObject().name() + " has no trap child " +
                           std::to_string(trapAnimatorIndex));
        return;
    }
    obstacleAnimator = holder->gameObject().GetComponent<engine::Animator>();
}

void TriggerButton::OnButtonTriggered() {
    // The hit box reports the button on every physics step it stays there; this check keeps the
    // later reports from replaying the sound and the trap.
    if (!buttonEnabled) return;
    if (engine::Animator* animator = buttonAnimator.Get())
        animator->SetTrigger(Utilities::BUTTON_CLICKED_TRIGGER);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("ButtonTrigger", 1.0f);
    if (usingScript) {
        for (const auto& element : trapElements)
            if (Obstacle_Trigger_Interface* trap = element.Get()) trap->ChangeTrapStatus();
    } else if (engine::Animator* animator = obstacleAnimator.Get()) {
        animator->SetTrigger(Utilities::BUTTON_CLICKED_TRIGGER);
    }
    // Cleared even when no trap or animator was found, so the button is used up either way.
    buttonEnabled = false;
}
