#pragma once

#include "base/BuildingInfo.h"

// The main tower (type 0): sets the base's hero. Costs 2300·L + 1000 below level 2, else 4300·L − 3000.
class MainBuilding final : public BuildingInfo {
public:
    // The base's hero.
    int heroDamage = 0;
    int heroHealth = 0;

    void UpdateTowerInfoUI(TowerInfoUI& towerInfoUI) override;
    void UpdateTowerInfo(int _world, bool isUpgrade) override;
};
