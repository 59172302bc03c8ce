/*
 * Runs each duel as a chain: `OnGunFightDetected` queues the pair and starts the walk, the end of
 * the walk calls `PlayFightingAnimation`, and that starts `DieAfterShots`. The two queues are
 * pushed and popped together, so equal positions always hold a pair; changing one alone would
 * match members with the wrong opponents.
 */
#include "runner/AllyFightingHandler.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "battle/CharacterAnimator.h"
#include "battle/CharactersDeathFX.h"
#include "core/AudioManager.h"
#include "core/Utilities.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "sdk/GameHelper.h"

namespace {

glm::vec3 CrowdForward() {
    return AlliesMovement::Instance ? AlliesMovement::Instance->ForwardDirection : glm::vec3(0, 0, 1);
}

void ShowDeath(engine::GameObject* character, CharactersDeathFX::CharType kind) {
    if (!character) return;
    if (auto* death = character->GetComponentInParent<CharactersDeathFX>()) death->DisplayDeathFX(kind);
}

void Shoot(engine::GameObject* character) {
    if (!character) return;
    if (auto* animator = character->GetComponent<CharacterAnimator>()) animator->OnShoot1Trigger(false);
}

}  // namespace

void AllyFightingHandler::Start() {
    alliesController = gameObject().GetComponent<AlliesController>();
}

AlliesController* AllyFightingHandler::Crowd() {
    // Covers a duel reported before `Start` has run.
    if (!alliesController) alliesController = gameObject().GetComponent<AlliesController>();
    return alliesController.Get();
}

void AllyFightingHandler::OnGunFightDetected(engine::GameObject& opponent,
                                             engine::GameObject& triggeredAlly) {
    triggeredAllies.emplace_back(&triggeredAlly);
    triggeredEnemies.emplace_back(&opponent);
    // Only the first child with this tag is switched off.
    for (engine::Transform* child : triggeredAlly.transform().Children()) {
        if (child->gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) {
            child->gameObject().SetActive(false);
            break;
        }
    }
    if (AlliesController* crowd = Crowd()) crowd->KillAnAlly(&triggeredAlly);

    // Stops short of the opponent against the running direction. With forward (0, 0, 1) and an
    // opponent at z = 50 the member stops at z = 40; from z = 4 on the same line it walks 36
    // units, which takes 20 divided by the standard speed.
    const glm::vec3 destination = opponent.transform().position() - kStopDistance * CrowdForward();
    const float movingTime = glm::distance(destination, triggeredAlly.transform().position()) /
                             (Utilities::CROWD_STANDARD_MOVING_SPEED * kWalkSpeedFactor);
    // The callbacks run in later frames, when any of these objects may be gone, so they hold
    // references and test them instead of keeping raw pointers.
    engine::Ref<engine::GameObject> member(&triggeredAlly);
    engine::Ref<engine::GameObject> enemy(&opponent);
    engine::Ref<AllyFightingHandler> self(this);
    // The turn aims at where the opponent stands when the walk starts, and its duration is held at
    // zero for walks shorter than `kTurnLead`. The final `LookAt` corrects the aim to the
    // opponent's position at arrival. The queue advances even if a character has vanished, so
    // every completed walk takes one pair off.
    engine::Tweens::Move(triggeredAlly.transform(), destination, movingTime)
        .OnStart([member, enemy, movingTime] {
            engine::GameObject* walker = member.Get();
            engine::GameObject* target = enemy.Get();
            if (walker && target)
                engine::Tweens::LookAt(walker->transform(), target->transform().position(),
                                       std::max(0.0f, movingTime - kTurnLead));
        })
        .OnComplete([member, enemy, self] {
            engine::GameObject* walker = member.Get();
            engine::GameObject* target = enemy.Get();
            if (walker && target) walker->transform().LookAt(target->transform().position());
            if (AllyFightingHandler* handler = self.Get()) handler->PlayFightingAnimation();
        });
}

void AllyFightingHandler::PlayFightingAnimation() {
    if (triggeredAllies.empty() || triggeredEnemies.empty()) return;
    // Copied before the pops, which destroy the queued elements.
    engine::Ref<engine::GameObject> member = triggeredAllies.front();
    engine::Ref<engine::GameObject> opponent = triggeredEnemies.front();
    triggeredAllies.pop_front();
    triggeredEnemies.pop_front();
    Shoot(member.Get());
    Shoot(opponent.Get());
    StartRoutine(DieAfterShots(member, opponent));
}

// Both references are taken by value because the routine outlives the caller's locals while it
// waits.
engine::Routine AllyFightingHandler::DieAfterShots(engine::Ref<engine::GameObject> member,
                                                   engine::Ref<engine::GameObject> opponent) {
    co_await engine::Wait(kShootingTime);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Death", 0.7f);
    ShowDeath(member.Get(), CharactersDeathFX::CharType::Allied);
    ShowDeath(opponent.Get(), CharactersDeathFX::CharType::Enemy);
    kalvo::sdk::GameHelper::Vibrate(kalvo::sdk::Type_vibreate::Vib_Light);
}
