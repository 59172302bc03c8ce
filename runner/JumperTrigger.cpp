/*
 * Makes each crowd member that enters the trigger jump, while the sound change is made only for
 * the first one.
 */
#include "runner/JumperTrigger.h"

#include "core/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "runner/AllyJumping.h"

void JumperTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Transform* parent = other.transform().parent();
    auto* jumping = parent ? parent->gameObject().GetComponent<AllyJumping>() : nullptr;
    if (!jumping) return;
    jumping->StartJumping();
    if (triggered) return;
    // Not reset here, so later members jump without restarting the sound or the timer.
    triggered = true;
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlayOneShot("Jump", 0.7f);
        audio->Stop("Running");
    }
    StartRoutine(ResumeRunning());
}

engine::Routine JumperTrigger::ResumeRunning() {
    co_await engine::Wait(kRunningPause);
    // Looked up anew because the audio manager may have gone during the wait.
    if (AudioManager* audio = AudioManager::Instance) audio->Play("Running", true);
}
