#pragma once

#include <memory>
#include <vector>

#include "runner/ArmyConfig.h"

class BaseEnemyObj;

namespace engine {
class RandomSource;
}

// The army of a level made from its number when no saved, remote or configured army exists: a troop
// of identical soldiers on levels that are not multiples of 3, a single boss on every third level,
// and the stats every ally receives. All values are single precision. Any thread.
class ArmyGenerator final {
public:
    // The saved values the formulas read.
    struct Inputs {
        int enemyLvPower = 1;
        int enemyLvArmor = 1;
        // Battle formula variant; any value but 1 scales boss and ally power.
        int typeBattleFight = 1;
        // 1 switches on the cap of the enemy-to-ally strength ratio.
        int isUpInfoAlly = 1;

        // The current saved values (PlayerPrefsUtil).
        [[nodiscard]] static Inputs FromSave();
    };

    struct Result {
        // Troops (typeEnemy 0) or the boss (typeEnemy 1), originBlood = blood.
        std::vector<std::unique_ptr<BaseEnemyObj>> army;
        // Blood, power and armor of every ally.
        FighterStats allies;
    };

    ArmyGenerator() = delete;

    // The player level that the ally stats assume at `level` (integer divisions toward zero).
    [[nodiscard]] static int getRequireLvPlayer(int level);

    // The army and ally stats of `level`. Draws from `random` (the engine's generator in the game):
    // the capped troop size from level 36 on, and the percent draw of the troop reduction from 15 on.
    // Writes "checkplay: gen …" debug lines.
    [[nodiscard]] static Result Generate(int level, const Inputs& inputs, engine::RandomSource& random);
};
