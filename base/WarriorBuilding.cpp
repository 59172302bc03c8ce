/*
 * Derives the warrior tower's cost and warrior values from level and world. The popup's current
 * row shows the stored values, so UpdateTowerInfo has to run before UpdateTowerInfoUI.
 */
#include "base/WarriorBuilding.h"

#include "base/BuildingStats.h"
#include "base/BuildingSystem.h"
#include "base/TowerInfoUI.h"

using namespace building_stats;

void WarriorBuilding::UpdateTowerInfo(int _world, bool /*isUpgrade*/) {
    coinRequireToUpgrade = TowerCost(level);
    warriorHealth = (80 * level + 100) * WorldFactor(_world);
    warriorDamage = (5 * level + 10) * WorldFactor(_world);
    warriorDefendAmount = WarriorAmount(level, _world);
}

void WarriorBuilding::UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) {
    const int world = BuildingSystem::CurrentWorld();
    const int scale = WorldScale(world);
    // Same damage and health formulas one level on: before the world multiplier, level 3 gives
    // damage 25 then 30, health 340 then 420.
    const TowerInfoUI::Row after{(5 * level + 15) * scale, (80 * level + 180) * scale,
                                 world < 2 ? 5 * level + 5 : 50};
    towerInfoUI.Fill(*this, world, {warriorDamage, warriorHealth, warriorDefendAmount}, after, 0, true);
}
