#pragma once

#include <vector>

#include "base/ConquerSystemController.h"
#include "base/DefendTower.h"
#include "base/HeroBuilding.h"
#include "base/WarriorBuilding.h"
#include "base/WarriorObj.h"
#include "engine/core/Ref.h"
#include "tests/base/BaseFixture.h"

namespace base_test {

// A conquest in the game's scene against a world-1 opponent, "Oda" from France.
class ConquestTest : public BaseTest {
protected:
    // Frames per second of the fixture's step.
    static constexpr int kFps = 40;

    [[nodiscard]] ConquerSystemController& battle() const { return *system().conquerSystem; }
    void Load(int defenders, int coins = 50000, const std::string& country = "fr") {
        InfoOtherPlayer other;
        other.otherCurrentworld = 1;
        other.otherPlayerID = "dev-o";
        other.otherPlayerName = "Oda";
        other.otherCurrentCoin = coins;
        other.otherDefendWarrior = defenders;
        other.otherCountryCode = country;
        other.buildingInfos = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}};
        battle().LoadInfoBattle(other);
    }
    static void SetSide(const std::vector<engine::Ref<WarriorObj>>& side, float damage, float health) {
        for (const auto& fighter : side) {
            fighter->damage = damage;
            fighter->health = health;
        }
    }
    void Powers(int attack, int defence) {
        for (const int type : {3, 4})
            dynamic_cast<DefendTower&>(*battle().otherBuilding->BuildingOfType(type)).damage = 0;
        dynamic_cast<WarriorBuilding&>(*battle().otherBuilding->BuildingOfType(1)).warriorDamage =
            defence / 10;
        battle().otherBuilding->defendWarrior = defence == 0 ? 0 : 10;
        dynamic_cast<HeroBuilding&>(*base().BuildingOfType(2)).warriorAttackDamage = attack / 5;
        base().attackWarrior = 5;
        SetSide(battle().listAlly, 10, 100);
        SetSide(battle().listEnemy, 10, 100);
    }
    // Shows the loaded battle and starts it, as the Fight button does.
    void Start() {
        battle().gameObject().SetActive(true);
        battle().StartBattle();
    }
    // Steps `seconds` of game time and one frame more.
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * kFps) + 1); }
};

}  // namespace base_test
