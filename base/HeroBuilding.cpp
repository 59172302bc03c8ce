/*
 * Turns level and world into the attack warriors' health, damage and number, and gives the upgrade
 * panel these stored values beside the next level's.
 */
#include "base/HeroBuilding.h"

#include "base/BuildingStats.h"
#include "base/BuildingSystem.h"
#include "base/TowerInfoUI.h"

using namespace building_stats;

void HeroBuilding::UpdateTowerInfo(int _world, bool /*isUpgrade*/) {
    coinRequireToUpgrade = HeroTowerCost(level);
    warriorAttackHealth = (80 * level + 100) * WorldScale(_world);
    warriorAttackDamage = (5 * level + 10) * WorldScale(_world);
    warriorAttackAmount = WarriorAmount(level, _world);
}

void HeroBuilding::UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) {
    const int world = BuildingSystem::CurrentWorld();
    const int scale = WorldScale(world);
    // Repeats the formulas above at `level + 1`: at level 3, damage goes from 25 to 30 before
    // scaling. The next count is 20 there, but a flat 50 from world 2 on.
    const TowerInfoUI::Row after{(5 * level + 15) * scale, (80 * level + 180) * scale,
                                 world < 2 ? 5 * level + 5 : 50};
    towerInfoUI.Fill(*this, world, {warriorAttackDamage, warriorAttackHealth, warriorAttackAmount}, after, 0,
                     true);
}
