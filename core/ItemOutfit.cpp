/*
 * Handles owning, selecting and flashing one outfit cell. Unlocking and tapping both end in
 * PlayerStats::EquipCostume with the id read from the outfit's picture, so the sprite name doubles
 * as the key. The selection look and the `isSelecting` flag are set separately: SelectItem changes
 * only the background, while DeSelect resets both.
 */
#include "core/ItemOutfit.h"

#include "core/AudioManager.h"
#include "core/OutfitPanel.h"
#include "core/PlayerStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace {
constexpr float kSoundVolume = 0.7f;
}

// Gives an empty string when the outfit object, its first child or that child's Image is missing.
std::string ItemOutfit::GetItemName() const {
    engine::GameObject* shown = itemUnlocked.Get();
    engine::Transform* picture = shown ? shown->transform().GetChild(0) : nullptr;
    auto* image = picture ? picture->gameObject().GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite() : std::string();
}

void ItemOutfit::Unlock() {
    isUnlocked = true;
    if (engine::GameObject* cover = itemLocked.Get()) cover->SetActive(false);
    if (engine::GameObject* shown = itemUnlocked.Get()) shown->SetActive(true);
    if (PlayerStats* stats = PlayerStats::Instance) stats->EquipCostume(GetItemName(), false);
}

void ItemOutfit::HightLightItem() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("SkinSelect", kSoundVolume);
    StartRoutine(FlashHighlight());
}

engine::Routine ItemOutfit::FlashHighlight() {
    if (engine::GameObject* light = hightLightItem.Get()) light->SetActive(true);
    co_await engine::Wait(kHighlightSeconds);
    // If ClearHighlight was already called during the wait, this only hides a light that is
    // hidden.
    ClearHighlight();
}

void ItemOutfit::ClearHighlight() {
    if (engine::GameObject* light = hightLightItem.Get()) light->SetActive(false);
}

void ItemOutfit::SelectItem() {
    SetBackground("Images/ItemSelect");
}

void ItemOutfit::DeSelect() {
    SetBackground("Images/ItemBackground");
    isSelecting = false;
}

void ItemOutfit::SetBackground(const char* sprite) {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void ItemOutfit::OnPointerClick(const engine::PointerEventData&) {
    // A locked cell ignores the tap before anything else changes, so the earlier selection stays.
    if (!isUnlocked) return;
    // The other cells are deselected first, so this cell's own background and flag are set last
    // and stand.
    if (OutfitPanel* panel = gameObject().GetComponentInParent<OutfitPanel>()) panel->DeSelectsAll();
    SelectItem();
    if (PlayerStats* stats = PlayerStats::Instance) stats->EquipCostume(GetItemName(), false);
    isSelecting = true;
}
