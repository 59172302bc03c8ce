/*
 * Derives a tower's price, gun damage and health from its level and world, shows them beside the
 * next level's, and drives the gun in battle.
 */
#include "base/DefendTower.h"

#include "base/BuildingStats.h"
#include "base/BuildingSystem.h"
#include "base/TowerAttacker.h"
#include "base/TowerInfoUI.h"

using namespace building_stats;

void DefendTower::UpdateTowerInfo(int _world, bool /*isUpgrade*/) {
    coinRequireToUpgrade = DefendTowerCost(level);
    damage = (5 * level + 20) * WorldFactor(_world);
    healthBuilding = (200 * level + 200) * _world;
}

void DefendTower::UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) {
    const int world = BuildingSystem::CurrentWorld();
    // The second row is `UpdateTowerInfo` at `level + 1`, as in 5·(L+1) + 20 = 5·L + 25, so both
    // must change together.
    towerInfoUI.Fill(*this, world, {damage, healthBuilding, 0},
                     {(5 * level + 25) * WorldFactor(world), (200 * level + 400) * world, 0}, -1, false);
}

void DefendTower::Attack() {
    StartRoutine(Firing());
}

engine::Routine DefendTower::Firing() {
    // The gun and `isDestroyed` are read again after each wait, so a tower that falls meanwhile
    // fires no further volley.
    for (;;) {
        TowerAttacker* gun = gameObject().GetComponentInChildren<TowerAttacker>(true);
        if (!gun || isDestroyed != 0) co_return;
        gun->Attack();
        gun->damage = damage;
        co_await engine::Wait(gun->fireRate);
    }
}
