#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/InfoOtherPlayer.h"
#include "base/WarriorShotPool.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"

class BuildingInfo;
class PlayerBuilding;
class WarriorObj;

// The conquest battle on another player's base. Its object holds the opponent's base and both
// sides' fighters while a battle is on, so a tower below it is "inside a conquest battle". Loading
// builds the opponent's base and deploys the player's hero and attack warriors against the
// opponent's hero and defenders; the start evens out strongly unequal sides; the fight runs until
// one side is gone, the defence towers firing at the attackers; the end destroys the beaten base,
// takes the loot and reports the result. Main thread only.
class ConquerSystemController final : public engine::Component {
public:
    // The fog of the battle view, world units.
    static constexpr float kFogStart = 600.0f;
    static constexpr float kFogEnd = 700.0f;

    // Seconds of the start sequence's steps, and of the end's.
    static constexpr float kStartFirst = 1.0f;
    static constexpr float kStartPrepare = 1.0f;
    static constexpr float kStartRun = 1.5f;
    static constexpr float kStartFight = 3.0f;
    static constexpr float kRunSeconds = 3.0f;
    static constexpr float kLossPanelDelay = 3.0f;
    static constexpr float kTowerStepSeconds = 2.0f;
    static constexpr float kDanceSeconds = 3.0f;
    // Damage that brings down any building of the beaten base.
    static constexpr int kRuinDamage = 99999;
    // The battle camera: pitch (degrees) while the battle starts and at the end, and at the dance;
    // heights of the fight and of the dance; distances behind the first attacker while it follows
    // the attackers and after its moves; seconds of its moves and turns.
    static constexpr float kFightPitch = 35.0f;
    static constexpr float kDancePitch = 25.0f;
    static constexpr float kFightHeight = 210.0f;
    static constexpr float kDanceHeight = 215.0f;
    static constexpr float kFollowBehind = 10.0f;
    static constexpr float kMoveBehind = 20.0f;
    static constexpr float kEndRise = 10.0f;
    static constexpr float kCameraTurnSeconds = 1.5f;
    static constexpr float kCameraMoveSeconds = 1.5f;
    static constexpr float kDanceCameraSeconds = 2.0f;
    // The attackers' turn to the camera before they dance, seconds, and the dance's cross-fade.
    static constexpr float kDanceTurnSeconds = 0.5f;
    static constexpr float kDanceFadeSeconds = 0.1f;
    // Bounds of the attackers' cross-fade to shooting at a tower of the beaten base, seconds.
    static constexpr float kShootFadeMin = 0.1f;
    static constexpr float kShootFadeMax = 0.5f;
    // The flag shown for an opponent without a country.
    static constexpr const char* kDefaultCountry = "us";
    // Seed of the battle's looks (shots, aims, fades), restarted at every load.
    static constexpr std::uint32_t kLooksSeed = 0x10C5u;

    // ---- Configured: attack warrior, defend warrior, own hero, opponent's hero.
    engine::Template allyPrefab;
    engine::Template enemyPrefab;
    engine::Template heroPrefab;
    engine::Template otherHeroPrefab;
    // The battle camera; its first child carries the cloud animator.
    engine::Ref<engine::GameObject> mainCam;

    // ---- State.
    // Living attackers (own hero first) and living defenders (opponent's hero first).
    std::vector<engine::Ref<WarriorObj>> listAlly;
    std::vector<engine::Ref<WarriorObj>> listEnemy;
    // Sizes of the sides at deployment, heroes included.
    int allyCountMax = 0;
    int enemyCountMax = 0;
    // Power and health estimates of the defenders (E) and attackers (A).
    int totalDamageE = 0;
    int totalDamageA = 0;
    int totalHPE = 0;
    int totalHPA = 0;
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
    // The attackers' places at the end of the win walk.
    std::vector<glm::vec3> anchorPosDeploy;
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
    // Starts the battle on the loaded base: a timed sequence of 6.5 s to the fight.
    void StartBattle();
    // Evens out sides whose powers differ threefold, else shortens every damage interval.
    void PrepareBattle();
    // Decides the battle once a side is gone.
    void CheckLosing();
    // The end of a decided battle (a timed sequence).
    void EndBattle(bool isWin);
    // A fighter of side `type` (0 attackers) fell: it leaves its list and the rest of its side
    // strikes 0.05 s faster.
    void RemoveItem(const engine::GameObject& item, int type);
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

    // The draws of what the battle only shows (the fighters' shots, the towers' aims, the
    // attackers' fades), apart from the engine's random so that they never change how a battle
    // ends.
    [[nodiscard]] engine::RandomSource& LooksRandom() { return looksRandom; }
    // The fighters' shots, reused from battle to battle.
    [[nodiscard]] WarriorShotPool& Shots() { return shots; }

protected:
    void Update() override;
    // Hidden, the battle's base and fighters go.
    void OnDisable() override { ClearBattle(); }

private:
    // What one side of the battle deploys: its hero in front of (attackers, type 0) or behind
    // (defenders, type 1) its fighters' rows.
    struct Side {
        const engine::Template* heroPrefab = nullptr;
        const engine::Template* warriorPrefab = nullptr;
        glm::vec3 spawn{0.0f};
        int count = 0;
        int heroHealth = 0;
        int heroDamage = 0;
        int warriorHealth = 0;
        int warriorDamage = 0;
        int type = 0;
    };
    void DeployAllyChar();
    void DeployEnemyChar();
    void DeploySide(const Side& side, PlayerBuilding& base, std::vector<engine::Ref<WarriorObj>>& fighters);
    [[nodiscard]] WarriorObj* Spawn(const engine::Template& source, const glm::vec3& at, float yaw,
                                    float scale, int health, int damage, int type);
    engine::Routine StartSequence();
    engine::Routine EndSequence(bool isWin);
    // Brings down `tower` when it stands, after the attackers faced it for 2 s.
    engine::Routine TakeDown(BuildingInfo* tower, std::string countrycode, bool shoot);
    // The win walk: the attackers face their places around the end of the path and march to it.
    void Walk();
    void Dance();
    // Paints the opponent's flag on its main tower.
    void PaintFlag();
    // The battle camera follows the first attacker while the attackers stand.
    void PlaceCamera();
    [[nodiscard]] engine::Transform* Camera() const;
    void TurnCamera(float pitch, float seconds);
    [[nodiscard]] const WarriorObj* FirstAttacker() const;
    void Finish(bool isWin);
    [[nodiscard]] BuildingInfo* Anchor(int index) const;
    void ForEachFighter(const std::function<void(WarriorObj&)>& step) const;

    // The levels as loaded, reported on a loss.
    std::vector<int> loadedLevels;
    engine::RandomStream looksRandom{kLooksSeed};
    WarriorShotPool shots;
};
