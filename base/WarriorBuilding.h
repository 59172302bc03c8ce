#pragma once

#include "base/BuildingInfo.h"

// The warrior tower (type 1): sets the defend warriors. Costs as the main tower.
class WarriorBuilding final : public BuildingInfo {
public:
    // The defend warriors: their health and damage, and how many the base may hold.
    int warriorHealth = 0;
    int warriorDamage = 0;
    int warriorDefendAmount = 0;

    void UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) override;
    void UpdateTowerInfo(int _world, bool isUpgrade) override;
};
