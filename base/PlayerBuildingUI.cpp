// PlayerBuilding: the base panel's refresh, the tutorial steps and the world completion.
#include <array>

#include "base/BaseRecord.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/HeroBuilding.h"
#include "base/PlayerBuilding.h"
#include "base/ScrollAndPinch.h"
#include "base/UiBits.h"
#include "base/WarriorBuilding.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/ui/Image.h"
#include "sdk/MutilLanguage.h"

using base_ui::SetActive;
using kalvo::sdk::PlayerPrefsUtil;

namespace {

using ObjectRef = engine::Ref<engine::GameObject>;

int Coins() {
    const PlayerStats* stats = PlayerStats::Instance;
    return stats ? stats->currentCoins : 0;
}

// Accepts an empty button reference and a missing child alike, returning null, so the helpers
// below can be used on buttons that lack a part.
engine::GameObject* Part(const ObjectRef& button, const char* name) {
    engine::Transform* part = button ? button->transform().Find(name) : nullptr;
    return part ? &part->gameObject() : nullptr;
}

void SetPartText(const ObjectRef& button, const char* name, const std::string& text) {
    if (engine::Text* caption = base_ui::TextIn(Part(button, name))) caption->SetText(text);
}

void SetPartIcon(const ObjectRef& button, const char* name, bool shown, const std::string& sprite = {}) {
    engine::GameObject* icon = Part(button, name);
    if (!icon) return;
    icon->SetActive(shown);
    // The sprite changes just when the icon is shown, so a caller hiding it can leave the name
    // out.
    if (auto* image = icon->GetComponent<engine::Image>(); image && shown) image->SetSprite(sprite);
}

// Shows `price` on a buy button; its disabled copy shows when the coins do not cover it.
void ShowPrice(const ObjectRef& button, const ObjectRef& disabled, int price) {
    // The disabled copy gets the price even while hidden, so it is correct when the coins run
    // short. Coins equal to the price still count as enough.
    SetPartText(button, "Cost", std::to_string(price));
    SetPartText(disabled, "Cost", std::to_string(price));
    SetActive(disabled, Coins() < price);
}

}  // namespace

// A refresh is not free of side effects: while the tutorial runs, each call moves it one step on,
// and a finished world starts its completion here. Call it after levels, counts and coins have
// their new values, since the texts and buttons are drawn from them.
void PlayerBuilding::UpdateUI() {
    UpdateTutorial();
    UpdateWarriorTexts();
    CheckWorld();
    UpdateTowerButtons();
    UpdateNotices();
}

void PlayerBuilding::UpdateTutorial() {
    ScrollAndPinch* camera = scroll.Get();
    BuildingPanel* panel = buildingPanel.Get();
    const int step = PlayerPrefsUtil::FirstTimeOpenBuilding.Get();
    // Shows the tutorial with a single child active. The child's index equals the step just
    // stored, so moving from 1 to 2 shows child 2.
    const auto only = [&](int child) {
        if (!panel || !panel->tutorial) return;
        engine::GameObject* tutorial = panel->tutorial.Get();
        tutorial->SetActive(true);
        for (int i = 0; i < tutorial->transform().childCount(); ++i)
            base_ui::SetChildActive(panel->tutorial, i, i == child);
    };
    if (step >= 1 && step <= 3) {
        // The step is stored even when there is no panel to show it on. Steps 1, 2 and 3 become 2,
        // 3 and 4, and from 4 on the tutorial no longer advances.
        PlayerPrefsUtil::FirstTimeOpenBuilding.Set(step + 1);
        only(step + 1);
        // Started just on the move to step 2, because ShowTutorial reveals the hints under child
        // 2. The routine needs an active component.
        if (step == 1 && isActiveAndEnabled()) StartRoutine(ShowTutorialLater());
    }
    // Uses the step read at the start, so the refresh that stores 4 still marks the camera as in
    // the tutorial, and the next one clears it.
    if (camera) camera->isTutorial = step >= 1 && step <= 3;
}

engine::Routine PlayerBuilding::ShowTutorialLater() {
    co_await engine::Wait(kTutorialHintDelay);
    ShowTutorial();
}

void PlayerBuilding::ShowTutorial() {
    BuildingPanel* panel = buildingPanel.Get();
    // Looked up when the wait is over, so a panel that has gone by then ends the step quietly.
    engine::GameObject* hints = panel ? base_ui::Child(panel->tutorial.Get(), 2) : nullptr;
    if (!hints) return;
    for (engine::Transform* hint : hints->transform().Children())
        hint->gameObject().SetActive(true);
}

void PlayerBuilding::UpdateWarriorTexts() {
    BuildingPanel* panel = buildingPanel.Get();
    if (!panel) return;
    const HeroBuilding* hero = heroBuilding();
    const WarriorBuilding* warrior = warriorBuilding();
    // Reads as bought/capacity, such as "7/10"; a missing tower shows a capacity of 0.
    base_ui::SetText(panel->allyAtkText, std::to_string(attackWarrior) + "/" +
                                             std::to_string(hero ? hero->warriorAttackAmount : 0));
    base_ui::SetText(panel->allyDefText, std::to_string(defendWarrior) + "/" +
                                             std::to_string(warrior ? warrior->warriorDefendAmount : 0));
    for (const auto& button : panel->buyWarriorAttackBtn)
        ShowPrice(button, panel->buyWarriorAttackBtnDisable, kWarriorPrice * attackWarrior);
    ShowPrice(panel->buyWarriorDefendBtn, panel->buyWarriorDefendDisable, kWarriorPrice * defendWarrior);
}

void PlayerBuilding::CheckWorld() {
    // Five towers at level 10 give 50. The last world does not complete: with all its towers at
    // the top it goes on to the lines that hide the completion panel.
    if (LevelSum() == kCompleteLevelSum && PlayerPrefsUtil::CurrentWorld.Get() < base_record::kLastWorld) {
        // Overrides the flight to the tower that BuildUp has just started, so the completed base
        // is seen from the overview.
        if (ScrollAndPinch* camera = scroll.Get()) camera->ZoomOut();
        CompleteWorld();
        return;
    }
    if (BuildingPanel* panel = buildingPanel.Get()) SetActive(panel->completePanel, false);
    if (BuildingSystem* system = BuildingSystem::Instance) SetActive(system->completeFX, false);
}

void PlayerBuilding::UpdateTowerButtons() {
    BuildingPanel* panel = buildingPanel.Get();
    if (!panel) return;
    // Ties a tower type to its button, its disabled copy and its icon name. The pointers refer to
    // the panel's own fields and are used just within this call.
    struct Slot {
        int type;
        const ObjectRef* button;
        const ObjectRef* disabled;
        const char* name;
    };
    const std::array<Slot, 5> slots{{
        {0, &panel->upgradeMainTowerBtn, &panel->upgradeMainTowerBtnDisable, "MainTower"},
        {1, &panel->upgradeWarriorTowerBtn, &panel->upgradeWarriorTowerBtnDisable, "WarriorTower"},
        {2, &panel->upgradeHeroTowerBtn, &panel->upgradeHeroTowerBtnDisable, "HeroTower"},
        {3, &panel->upgradeDefendTower1Btn, &panel->upgradeDefendTower1BtnDisable, "DefendTower"},
        {4, &panel->upgradeDefendTower2Btn, &panel->upgradeDefendTower2BtnDisable, "DefendTower"},
    }};
    const std::string iconFolder =
        "Building/Icon/World" + std::to_string(BuildingSystem::CurrentWorld()) + "/";
    for (const Slot& slot : slots) {
        const BuildingInfo* tower = BuildingOfType(slot.type);
        // Skipping a missing tower leaves its button as it was.
        if (!tower) continue;
        const ObjectRef& button = *slot.button;
        const ObjectRef& disabled = *slot.disabled;
        const bool destroyed = tower->isDestroyed == 1;
        const bool atMax = tower->level >= BuildingInfo::kMaxLevel;
        std::string label =
            destroyed ? MutilLanguage::getStringWithKey("_fix", StateCapText::AllCap, "FIX")
                      : MutilLanguage::getStringWithKey("_buildup", StateCapText::AllCap, "BUILD UP");
        std::string cost = std::to_string(tower->coinRequireToUpgrade);
        const std::string name = iconFolder + slot.name;
        // The icons show the present level and the next. Level 3 shows icons 3 and 4, level 0
        // shows the level 1 icon alone, and the highest level shows its own icon with no next one
        // and no cost.
        if (atMax) {
            label = "MAX";
            cost.clear();
            SetPartIcon(button, "Icon", true, name + std::to_string(BuildingInfo::kMaxLevel));
            SetPartIcon(button, "IconNext", false);
        } else if (tower->level == 0) {
            SetPartIcon(button, "Icon", true, name + "1");
            SetPartIcon(button, "IconNext", false);
        } else {
            SetPartIcon(button, "Icon", true, name + std::to_string(tower->level));
            SetPartIcon(button, "IconNext", true, name + std::to_string(tower->level + 1));
        }
        if (auto* image = button ? button->GetComponent<engine::Image>() : nullptr)
            image->SetSprite(destroyed ? panel->fixSprite : panel->upgradeSprite);
        SetPartText(button, "Cost", cost);
        SetPartText(button, "Label", label);
        // Too few coins is the case in which Upgrade offers a rewarded ad, hence "FREE" and an
        // empty cost on the disabled copy. A tower at the highest level does not count as short,
        // whatever its cost field holds.
        const bool short_ = !atMax && Coins() < tower->coinRequireToUpgrade;
        SetActive(disabled, short_);
        SetPartText(disabled, "Label", short_ ? "FREE" : label);
        SetPartText(disabled, "Cost", short_ ? std::string() : cost);
        if (engine::GameObject* stars = Part(button, "Stars"))
            BuildingPanel::UpdateStarLevel(stars->transform(), tower->level);
    }
}

void PlayerBuilding::UpdateNotices() {
    BuildingPanel* panel =
        buildingPanel ? buildingPanel.Get()
                      : (BuildingSystem::Instance ? BuildingSystem::Instance->buildingPanel.Get() : nullptr);
    bool upgrade = false;
    for (const auto& building : listBuilding)
        if (const BuildingInfo* tower = building.Get())
            if (Coins() >= tower->coinRequireToUpgrade &&
                (tower->level < BuildingInfo::kMaxLevel || (panel && panel->loseBattle)))
                upgrade = true;
    const bool attack = PlayerPrefsUtil::CurrentChanceAttack.Get() >= 1;
    if (panel) {
        // The marker is child 1 of the first button in each list; an empty list has no front
        // element to read.
        if (!panel->openListBuilding.empty())
            base_ui::SetChildActive(panel->openListBuilding.front(), 1, upgrade);
        if (!panel->attackBtn.empty()) base_ui::SetChildActive(panel->attackBtn.front(), 1, attack);
    }
    // The menu icon is updated even without a panel, and either reason is enough to show it.
    if (UIController* ui = UIController::Instance) SetActive(ui->notifIcon, upgrade || attack);
}

void PlayerBuilding::CompleteWorld() {
    // CheckWorld comes here on each refresh of a finished base. The flag keeps that to one routine
    // until OnDisable clears it.
    if (completionStarted || !isActiveAndEnabled()) return;
    completionStarted = true;
    StartRoutine(ShowCompletePanel());
}

engine::Routine PlayerBuilding::ShowCompletePanel() {
    co_await engine::Wait(kCompletePanelDelay);
    // Fetched after the wait because the panel may have gone in those 3 seconds. The other groups
    // are closed before the completion panel opens, so they do not show alongside it.
    BuildingPanel* panel = buildingPanel.Get();
    if (panel) {
        SetActive(panel->grBuildingUpgradeBtn, false);
        SetActive(panel->randomPlayerPanel, false);
        SetActive(panel->openGrControl, false);
        SetActive(panel->completePanel, true);
    }
    if (BuildingSystem* system = BuildingSystem::Instance) SetActive(system->completeFX, true);
}
