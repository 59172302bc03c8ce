/*
 * Sets the hero's damage and health and the upgrade price from level and world, and shows the
 * stats beside the next level's.
 */
#include "base/MainBuilding.h"

#include "base/BuildingStats.h"
#include "base/BuildingSystem.h"
#include "base/TowerInfoUI.h"

using namespace building_stats;

void MainBuilding::UpdateTowerInfo(int _world, bool /*isUpgrade*/) {
    coinRequireToUpgrade = TowerCost(level);
    heroDamage = (20 * level + 20) * WorldScale(_world);
    heroHealth = (100 * level + 200) * WorldScale(_world);
}

void MainBuilding::UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) {
    const int world = BuildingSystem::CurrentWorld();
    const int scale = WorldScale(world);
    // The second row is the formulas above at `level + 1`: at level 2, damage 60 becomes 80 and
    // health 400 becomes 500, before scaling.
    towerInfoUI.Fill(*this, world, {heroDamage, heroHealth, 0},
                     {(20 * level + 40) * scale, (100 * level + 300) * scale, 0}, 1, false);
}
