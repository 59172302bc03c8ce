/*
 * Fills the tower-info popup in a single pass. The tower's level decides between the lone max row
 * and the current and next pair, and the chosen row's texts and images then go through helpers
 * that skip a missing reference, so a partly configured popup still shows its other parts. The
 * numbers arrive ready from the caller; only the sprite names are worked out here.
 */
#include "base/TowerInfoUI.h"

#include "base/BuildingInfo.h"
#include "base/BuildingPanel.h"
#include "engine/core/Transform.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, int value, bool shown) {
    engine::Text* target = text.Get();
    if (!target) return;
    target->gameObject().SetActive(shown);
    target->SetText(std::to_string(value));
}

// A hidden image keeps its old sprite, so the empty name Fill passes when there is no unit icon is
// never applied.
void SetIcon(const engine::Ref<engine::Image>& image, const std::string& sprite, bool shown) {
    engine::Image* target = image.Get();
    if (!target) return;
    target->gameObject().SetActive(shown);
    if (shown) target->SetSprite(sprite);
}

// The frame is the image on the text's direct parent; with no text, parent or image there, nothing
// changes.
void Frame(const engine::Ref<engine::Text>& amount, const std::string& sprite) {
    engine::Transform* parent = amount ? amount->transform().parent() : nullptr;
    if (auto* image = parent ? parent->gameObject().GetComponent<engine::Image>() : nullptr)
        image->SetSprite(sprite);
}

}  // namespace

void TowerInfoUI::Fill(const BuildingInfo& tower, int world, const Row& now, const Row& after, int unitIcon,
                       bool showAmount) {
    gameObject().SetActive(true);
    if (levelStar) BuildingPanel::UpdateStarLevel(levelStar->transform(), tower.level);
    const bool atMax = tower.level >= BuildingInfo::kMaxLevel;
    if (max) max->SetActive(atMax);
    if (current) current->SetActive(!atMax);
    if (next) next->SetActive(!atMax);
    // The level is appended per row: in world 2 at level 3 the current icon's path ends in 3 and
    // the next one's in 4.
    const std::string iconPath = "Building/Icon/World" + std::to_string(world) + "/" + tower.nameBuilding;
    // An index past the end of iconAlly hides the unit icons just as -1 does.
    const bool unitShown = unitIcon >= 0 && unitIcon < static_cast<int>(iconAlly.size());
    const std::string unit = unitShown ? iconAlly[static_cast<std::size_t>(unitIcon)] : std::string();
    const std::string frame = icon.empty() ? std::string() : icon.front();
    if (atMax) {
        SetIcon(maxIcon, unit, unitShown);
        SetIcon(maxIconTower, iconPath + std::to_string(tower.level), true);
        SetText(maxDamageTxt, now.damage, true);
        SetText(maxHpTxt, now.hp, true);
        SetText(maxAmountText, now.amount, showAmount);
        if (showAmount) Frame(maxAmountText, frame);
        // Leaving here means a sprite for a level above kMaxLevel is never requested.
        return;
    }
    SetIcon(currentIcon, unit, unitShown);
    SetIcon(nextIcon, unit, unitShown);
    SetIcon(currentIconTower, iconPath + std::to_string(tower.level), true);
    SetIcon(nextIconTower, iconPath + std::to_string(tower.level + 1), true);
    SetText(currentDamageTxt, now.damage, true);
    SetText(currentHpTxt, now.hp, true);
    SetText(currentAmountTxt, now.amount, showAmount);
    SetText(nextDamageTxt, after.damage, true);
    SetText(nextHpTxt, after.hp, true);
    SetText(nextAmountTxt, after.amount, showAmount);
    if (showAmount) {
        Frame(currentAmountTxt, frame);
        Frame(nextAmountTxt, frame);
    }
}
