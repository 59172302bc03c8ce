/*
 * Drives a scripted finger through the player's base screen, a small step per frame, and reports
 * the state of the base at the end. Begin presses the menu's base button and arms a step machine
 * that is idle in Done. BeforeFrame then lifts the finger, answers a completed world or works on
 * the current step. The steps go from the towers to attack warriors, defend warriors and the way
 * out, and they read coins, levels and counts afresh, so no price or count is carried between
 * frames. Wanted and ComesFirst only read state.
 */
#include "app/BaseVisit.h"

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/HeroBuilding.h"
#include "base/WarriorBuilding.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/input/ScriptedFinger.h"

namespace app {

namespace {

bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// A pointer to member lets the constant table name a panel field before a panel exists;
// BeforeFrame applies it to the live panel. An entry's index is its tower type, so the order of
// the table matters.
struct TowerButton {
    engine::Ref<engine::GameObject> BuildingPanel::*button;
    const char* name;
};

// The panel's tower buttons by type.
constexpr std::array<TowerButton, 5> kTowerButtons{{
    {&BuildingPanel::upgradeMainTowerBtn, "upgradeMainTowerBtn"},
    {&BuildingPanel::upgradeWarriorTowerBtn, "upgradeWarriorTowerBtn"},
    {&BuildingPanel::upgradeHeroTowerBtn, "upgradeHeroTowerBtn"},
    {&BuildingPanel::upgradeDefendTower1Btn, "upgradeDefendTower1Btn"},
    {&BuildingPanel::upgradeDefendTower2Btn, "upgradeDefendTower2Btn"},
}};

int Coins(const content::GameScene& game) {
    return game.stats ? game.stats->currentCoins : 0;
}

// The hero building caps attackers and the warrior building caps defenders; without that building
// the cap is 0 and nothing can be bought. The price grows with the count owned: with 3 of 5 owned
// it takes 3 * kWarriorPrice coins, and with none owned the price is 0.
bool CanBuyWarrior(const PlayerBuilding& base, bool attack, int coins) {
    const int count = attack ? base.attackWarrior : base.defendWarrior;
    const HeroBuilding* hero = base.heroBuilding();
    const WarriorBuilding* warrior = base.warriorBuilding();
    const int amount =
        attack ? (hero ? hero->warriorAttackAmount : 0) : (warrior ? warrior->warriorDefendAmount : 0);
    return count < amount && coins >= PlayerBuilding::kWarriorPrice * count;
}

}  // namespace

std::string BaseReport::Line() const {
    std::string line = "base  world " + std::to_string(world) + "  levels";
    for (const int level : levels)
        line += " " + std::to_string(level);
    return line + "  attack " + std::to_string(attack) + "/" + std::to_string(attackMax) + "  defend " +
           std::to_string(defend) + "/" + std::to_string(defendMax) + "  coins " + std::to_string(coins);
}

bool AnswerWorldComplete(const content::GameScene& game, engine::ScriptedFinger& finger, bool& completing) {
    const BuildingSystem* system = game.base.Get();
    const BuildingPanel* panel = system ? system->buildingPanel.Get() : nullptr;
    if (!panel) return false;
    if (Active(panel->completePanel) && Active(panel->completeBtn)) {
        finger.TapElement("completePanel/completeBtn");
        completing = true;
        return true;
    }
    // The next world loads behind the clouds with the base panel hidden; it shows again at the end.
    if (completing && !panel->gameObject().activeInHierarchy()) return true;
    // Clearing the flag ends the wait, so a panel hidden later for another reason, as in the Enter
    // step, is not taken for a loading world.
    completing = false;
    return false;
}

BaseVisit::BaseVisit(content::GameScene game, engine::ScriptedFinger& finger)
    : game(std::move(game)), finger(finger) {}

bool BaseVisit::Wanted() const {
    const UIController* ui = game.ui.Get();
    const BuildingSystem* system = game.base.Get();
    const PlayerBuilding* base = system ? system->playerBuilding.Get() : nullptr;
    if (!ui || !base || ui->openBuildingBtn.empty() || !Active(ui->openBuildingBtn.front())) return false;
    // The tutorial is checked before the coins, so it earns a visit even when nothing can be paid
    // for.
    if (Active(ui->tutorialBuilding)) return true;
    const int coins = Coins(game);
    for (const auto& building : base->listBuilding)
        if (building && PlayerBuilding::CanAfford(*building)) return true;
    return CanBuyWarrior(*base, true, coins) || CanBuyWarrior(*base, false, coins);
}

bool BaseVisit::ComesFirst(int statLevel) const {
    const UIController* ui = game.ui.Get();
    if (!ui || ui->openBuildingBtn.empty() || !Active(ui->openBuildingBtn.front())) return false;
    if (Active(ui->tutorialBuilding)) return true;
    const BuildingSystem* system = game.base.Get();
    const PlayerBuilding* base = system ? system->playerBuilding.Get() : nullptr;
    const BuildingInfo* main = base ? base->BuildingOfType(0) : nullptr;
    // With 8 stat levels per tower level, at stat level 8 a main tower of level 1 lags (8 <= 15)
    // but one of level 2 does not (16 > 15). From stat level 9 on, level 2 lags too (16 <= 16).
    return main && main->level * kStatLevelsPerTower <= statLevel + kStatLevelsPerTower - 1;
}

void BaseVisit::Begin() {
    step = Step::Enter;
    towerType = 0;
    finger.TapElement("MainMenu/openBuildingBtn");
}

// The object decides whether to tap, but the finger gets only the name, so both must mean the same
// button. False means no tap was made and the caller can try again on a later frame.
bool BaseVisit::Tap(const engine::Ref<engine::GameObject>& button, const std::string& name) {
    if (!Active(button)) return false;
    finger.TapElement(name);
    return true;
}

// Returns false even on the frame that taps the opener, so the caller stops there and asks again
// once the list shows. The base and the panel are used unchecked; BeforeFrame tests both first.
bool BaseVisit::BuildListOpen() {
    BuildingPanel* panel = game.base->buildingPanel.Get();
    if (Active(panel->grBuildingUpgradeBtn)) return true;
    if (!panel->openListBuilding.empty()) (void)Tap(panel->openListBuilding.front(), "openListBuilding");
    return false;
}

// Types run from 0 to 4; reaching 5 leaves the Towers step, which keeps the table index there in
// range.
void BaseVisit::NextTower() {
    if (++towerType >= static_cast<int>(kTowerButtons.size())) step = Step::AttackWarriors;
}

std::optional<BaseReport> BaseVisit::BeforeFrame() {
    if (step == Step::Done || finger.busy()) return std::nullopt;
    // Letting go takes a frame of its own, so no step starts a new tap with the finger still down.
    if (finger.pressed()) {
        finger.SetUp();
        return std::nullopt;
    }
    BuildingSystem* system = game.base.Get();
    PlayerBuilding* base = system ? system->playerBuilding.Get() : nullptr;
    BuildingPanel* panel = system ? system->buildingPanel.Get() : nullptr;
    if (!base || !panel) {
        step = Step::Done;
        return Report();
    }
    // Runs ahead of the switch, so a world completed during a visit pauses the current step
    // without losing its place.
    if (AnswerWorldComplete(game, finger, completing)) return std::nullopt;
    switch (step) {
        case Step::Enter:
            if (panel->gameObject().activeInHierarchy()) step = Step::Towers;
            return std::nullopt;
        case Step::Towers: {
            const BuildingInfo* tower = base->BuildingOfType(towerType);
            // A missing or unaffordable tower is passed over, not waited for. Otherwise the type
            // advances only after its tap was made, so each type gets at most one tap per visit.
            if (!tower || !PlayerBuilding::CanAfford(*tower)) {
                NextTower();
                return std::nullopt;
            }
            if (!BuildListOpen()) return std::nullopt;
            const TowerButton& button = kTowerButtons[static_cast<std::size_t>(towerType)];
            if (Tap(panel->*button.button, button.name)) NextTower();
            return std::nullopt;
        }
        case Step::AttackWarriors:
        case Step::DefendWarriors: {
            const bool attack = step == Step::AttackWarriors;
            // The step stays the same after a tap, so warriors are bought one by one until this
            // test, read from the live base, fails.
            if (!CanBuyWarrior(*base, attack, Coins(game))) {
                step = attack ? Step::DefendWarriors : Step::Leave;
                return std::nullopt;
            }
            if (!BuildListOpen()) return std::nullopt;
            if (attack && !panel->buyWarriorAttackBtn.empty())
                (void)Tap(panel->buyWarriorAttackBtn.front(), "buyWarriorAttackBtn");
            else if (!attack)
                (void)Tap(panel->buyWarriorDefendBtn, "buyWarriorDefendBtn");
            return std::nullopt;
        }
        case Step::Leave:
            // The visit is over only when the menu shows; until then the back button is tapped
            // again whenever the finger is free and the button is active.
            if (game.ui && Active(game.ui->menuUI)) {
                step = Step::Done;
                return Report();
            }
            (void)Tap(panel->backToMenuBtn, "buildingPanel/backToMenuButton");
            return std::nullopt;
        case Step::Done:
            return std::nullopt;
    }
    return std::nullopt;
}

BaseReport BaseVisit::Report() const {
    BaseReport report;
    report.world = BuildingSystem::CurrentWorld();
    report.coins = Coins(game);
    const BuildingSystem* system = game.base.Get();
    const PlayerBuilding* base = system ? system->playerBuilding.Get() : nullptr;
    // Without a base, the world and the coins are still reported, while levels and warrior counts
    // stay 0. A missing tower likewise keeps level 0.
    if (!base) return report;
    for (int type = 0; type < static_cast<int>(report.levels.size()); ++type)
        if (const BuildingInfo* tower = base->BuildingOfType(type))
            report.levels[static_cast<std::size_t>(type)] = tower->level;
    report.attack = base->attackWarrior;
    report.defend = base->defendWarrior;
    if (const HeroBuilding* hero = base->heroBuilding()) report.attackMax = hero->warriorAttackAmount;
    if (const WarriorBuilding* warrior = base->warriorBuilding())
        report.defendMax = warrior->warriorDefendAmount;
    return report;
}

}  // namespace app
