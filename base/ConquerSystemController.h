#pragma once

#include <string>
#include <vector>

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class BuildingInfo;
class PlayerBuilding;

// The conquest battle on another player's base. Its object holds the opponent's base while a battle
// is on, so a tower below it is "inside a conquest battle". Loading builds the opponent's base from
// its world's template; the fight itself is not built yet. Main thread only.
class ConquerSystemController final : public engine::Component {
public:
    // The fog of the battle view, world units.
    static constexpr float kFogStart = 600.0f;
    static constexpr float kFogEnd = 700.0f;

    // ---- State.
    // The opponent base's five buildings in template order, and the base itself.
    std::vector<engine::Ref<BuildingInfo>> listAnchor;
    engine::Ref<PlayerBuilding> otherBuilding;
    InfoOtherPlayer otherPlayerObj;
    // The base template's anchors: "SpawnPointAlly", "MovePointAlly", "SpawnPointEnemy",
    // "MovePointEnemy", and the children of "EndPath" (none when the template lacks them).
    engine::Ref<engine::GameObject> anchorAllySpawn;
    engine::Ref<engine::GameObject> anchorAllyMove;
    engine::Ref<engine::GameObject> anchorEnemySpawn;
    engine::Ref<engine::GameObject> anchorEnemyMove;
    std::vector<engine::Ref<engine::GameObject>> endAnchor;
    bool isEnd = false;
    bool isDance = false;
    bool isStarted = false;
    // Seconds of fighting.
    float totalTimeFight = 0.0f;
    // The raided base after the last battle, as uploaded with its result.
    std::string dataOtherPlayer;

    // Loads `otherPlayer`'s base for a battle, in place of any base loaded before. A world without a
    // base template loads nothing (with a debug line naming the opponent).
    void LoadInfoBattle(const InfoOtherPlayer& otherPlayer);
    // Starts the battle on the loaded base. Does nothing yet: no battle starts.
    void StartBattle() {}
    // Removes the loaded base and everything of its battle.
    void ClearBattle();
    // Writes the conquest result record of the loaded base into `dataOtherPlayer` ("levellost" 1
    // on every building after a win, 0 after a loss) and the base's power after the battle into
    // `GameMaster::otherAttackAfterBattle`. The coins are `GameMaster::otherCoin` and
    // `otherCoinLost`, set before.
    void SaveBuildingOtherPlayer(bool isWin);

    // The loot from an opponent with `coins` coins at a share of `percent` (30 to 49): the share of
    // the coins, with a floor of 800 to 1499 for poor opponents and 100000 to 499999 for rich ones.
    [[nodiscard]] static int Loot(int coins, int percent);
    // Loot with the share drawn from 30 to 49.
    [[nodiscard]] static int DrawLoot(int coins);

protected:
    // Hidden, the battle's base and fighters go.
    void OnDisable() override { ClearBattle(); }
};
