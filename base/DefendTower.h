#pragma once

#include "base/BuildingInfo.h"
#include "engine/core/Routine.h"

// A defence tower (types 3 and 4): shoots attackers; its hit points scale with the world. Costs
// 2000·L + 1000 below level 2, else 4000·L − 3000.
class DefendTower final : public BuildingInfo {
public:
    // Damage of the tower's gun in a conquest battle.
    int damage = 10;

    void UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) override;
    void UpdateTowerInfo(int _world, bool isUpgrade) override;
    // In a conquest battle: while the tower stands and has a gun, a volley (the first at the gun's
    // own damage, the next at the tower's) every `fireRate` seconds.
    void Attack();

private:
    engine::Routine Firing();
};
