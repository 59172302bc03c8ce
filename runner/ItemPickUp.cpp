/*
 * Handles a pickup being taken: the first tagged collider locks it, its visible parts are swapped
 * for the grab effect, and Pay credits the player by kind. Keys, gifts and coins go through the
 * scene's PlayerStats, swords straight into the saved preferences. Only a kind that Pay knows
 * leads to the delayed destruction.
 */
#include "runner/ItemPickUp.h"

#include <string>

#include "core/AudioManager.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/Utilities.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

void PlayOneShot(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

// The scene's economy, or null (with a debug line naming what was not paid).
PlayerStats* Economy(std::string_view what) {
    if (PlayerStats* stats = PlayerStats::Instance) return stats;
    engine::Log::Debug("ItemPickUp: no player stats in the scene; the " + std::string(what) + " is not paid");
    return nullptr;
}

}  // namespace

void ItemPickUp::OnTriggerEnter(engine::Collider& other) {
    if (hasEnter || !other.gameObject().CompareTag(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG)) return;
    // Set before anything else so that a second soldier arriving during the removal delay cannot
    // be paid again.
    hasEnter = true;
    Hide();
    if (!Pay()) {
        engine::Log::Debug("ItemPickUp: " + gameObject().name() + " has an unknown kind " +
                           std::to_string(static_cast<int>(itemType)) + "; it stays");
        return;
    }
    engine::Destroy(&gameObject(), kRemovalDelay);
}

void ItemPickUp::Hide() {
    if (engine::GameObject* part = glow.Get()) part->SetActive(false);
    if (engine::GameObject* part = mesh.Get()) part->SetActive(false);
    if (engine::GameObject* effect = key_GrabEffect.Get()) effect->SetActive(true);
}

bool ItemPickUp::Pay() const {
    switch (itemType) {
        case ItemType::Key:
            // Without stats the key is not paid, yet its sound is requested and the pickup still
            // counts as handled.
            if (PlayerStats* stats = Economy("key")) stats->AddKey();
            PlayOneShot("KeyUP", kPickupVolume);
            return true;
        case ItemType::Gift:
            PlayOneShot("SurpriseBoxUP", kPickupVolume);
            // Assigned, not added: a second gift leaves the value at 1.
            if (PlayerStats* stats = Economy("gift")) stats->currentSurpriseGift = 1;
            return true;
        case ItemType::Coin:
            PlayOneShot("CoinUP", kPickupVolume);
            if (PlayerStats* stats = Economy("coin")) {
                stats->AddCoins(1);
                stats->UpdateCoinDisplay();
            }
            return true;
        case ItemType::Sword:
            PlayOneShot("CoinUP", kPickupVolume);
            PlayerPrefsUtil::OpenFightAfterGame.Set(1);
            PlayerPrefsUtil::CurrentChanceAttack.Set(PlayerPrefsUtil::CurrentChanceAttack.Get() + 1);
            return true;
    }
    // Reached only by a value outside the four kinds, since each case returns.
    return false;
}
