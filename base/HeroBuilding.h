#pragma once

#include "base/BuildingInfo.h"

// The hero tower (type 2): sets the attack warriors. Costs 2500·L + 1000 below level 2, else 4500·L − 3000.
class HeroBuilding final : public BuildingInfo {
public:
    // The attack warriors: their health and damage, and how many the base may hold.
    int warriorAttackHealth = 0;
    int warriorAttackDamage = 0;
    int warriorAttackAmount = 0;

    void UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) override;
    void UpdateTowerInfo(int _world, bool isUpgrade) override;
};
