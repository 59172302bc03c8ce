#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "battle/BattleBalance.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

class BaseEnemyObj;
class BossHealthBar;
class CameraController;
class CharacterAnimator;

namespace engine {
class Transform;
}

// The castle battle, one component on each castle template (one live castle a level). The end-of-
// level dispatch calls `OnPreBattle` at the castle's first detector (both sides' records prepared
// and rebalanced), then the two target updates and `OnBattleStart` at the second (formations, then
// the duel sequence). While the game is in ENDGAME / FIGHTING, every frame runs one duel step and the
// ending test: a side left empty decides the level, which is reported (events, level results) and
// closed by a scripted ending (`BattleEndings`) and the end-of-level panel. The outcome depends on the
// records alone; moves, animations and effects are presentation. Destroying the castle gives its
// troopers back to the enemy pool. Main thread only.
class BattleController final : public engine::Component {
public:
    using RecordRef = engine::Ref<BaseEnemyObj>;
    using RecordList = std::vector<RecordRef>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    // Each fighter of one side and the fighter it aims at.
    using TargetMap = std::vector<std::pair<ObjectRef, ObjectRef>>;
    // Asks for an interstitial as `AdsHelper::showFull` does; true when one is shown.
    using InterstitialRequest = std::function<bool(bool isSplash, int level, const std::string& showWhere,
                                                   bool ischecknumover, kalvo::sdk::AdCallBack cb)>;

    // The crowd's standing speed during the battle, units per second.
    static constexpr float kStandingSpeed = 12.0f;
    // Enemies walk to their formation at this share of the standing speed.
    static constexpr float kEnemyDeploySpeedShare = 0.65f;
    // Seconds the sides aim at each other before the duel.
    static constexpr double kAimingSeconds = 2.1;
    // Engagement waves at the duel's start and the seconds between them.
    static constexpr int kEngagementWaves = 5;
    static constexpr double kWaveInterval = 0.4;
    // The boss stands this far beyond the enemies' formation anchor.
    static constexpr float kBossDistance = 10.0f;
    // The hero's object name begins with this.
    static constexpr std::string_view kHeroNamePrefix = "Main Player";

    // The live castle's battle: set when the castle is first active, cleared when it is destroyed.
    static inline BattleController* Instance = nullptr;

    // ---- Configured on the template.
    // Dancers start in step (no random start offset).
    bool syncDancing = false;
    // Taken when first active from the level builder's crowd's game-state controller.
    engine::Ref<CameraController> cameraController;
    // Resource path of this castle template (read by the level builder).
    std::string pathRes = "Castles/";
    // Nothing reads it.
    ObjectRef kingPrefab;
    // The two ends of the line on which the level's troopers appear.
    ObjectRef leftSpawner;
    ObjectRef rightSpawner;
    // Front centre of the enemies' formation; the boss stands 10 units beyond it.
    ObjectRef deployingEnemiesAnchor;
    // Points of the path into the castle: the gate, then a point inside.
    std::vector<ObjectRef> gatePath;
    // Front centre of the allies' formation, handed in by the second detector.
    ObjectRef deployingAlliesAnchor;
    // Points of the win sequence: the gate's aim point, where the hero reappears on the castle and
    // where it dances.
    ObjectRef gateAnchor;
    ObjectRef kingSpawnAnchor;
    ObjectRef heroDanceAnchor;
    // Gate blast and victory effect (hidden when first active) and the gate (shown when first active).
    ObjectRef gateExplosion;
    ObjectRef winningEffect;
    ObjectRef gate;
    // Half-width of the allies' formation rows, world units (0 or more).
    float rowSizeAlly = 12.5f;
    // Nothing reads it: troopers come from the enemy pool.
    engine::Template enemyPrefab;
    // The boss template placed by SpawnBoss.
    engine::Template bossPrefab;
    // Half-width of the enemies' formation rows, world units (0 or more).
    float rowSizeEnemy = 12.5f;
    // Tempo range of the duel (power range, starting range, range in force).
    BattleBalance::Tempo tempo;

    // ---- State.
    // The allies' records in crowd order; member 0 is normally the hero.
    RecordList allyCrowd;
    std::vector<glm::vec3> deployingAlliesPositions;
    TargetMap targetsMapAlly;
    // Allies engaged in the duel.
    RecordList listAllyfighted;
    // The enemies' records: the boss (if any) first, then the troopers.
    RecordList enemyCrowd;
    RecordList listEnemyfighted;
    std::vector<glm::vec3> deployingEnemiesPositions;
    TargetMap targetsMapEnemy;
    // Reserves: records not yet engaged.
    RecordList listIdx4fightingAlly;
    RecordList listIdx4fightingEnemy;
    // Set by the first OnBattleStart; later calls do nothing.
    bool isPreBattle = false;
    // The boss's bar, or none.
    engine::Ref<BossHealthBar> hpBoss;
    // Each side's summed power when the duel starts.
    float totalPowerAllies = 0.0f;
    float totalPowerEnemies = 0.0f;
    // Seconds of duel so far (debug output only).
    float totalTimeBattle = 0.0f;
    // Replaces `AdsHelper::showFull` when set (tests record the request).
    InterstitialRequest requestInterstitial;

    // ---- Entries of the end-of-level dispatch, in call order.
    // First detector: fog change, both sides' records prepared and rebalanced, the boss bar shown.
    void OnPreBattle();
    // Every ally aims at a random enemy (nothing unless both sides have records).
    void UpdateTargetsAlly();
    // Every enemy aims at a random ally (nothing unless both sides have records).
    void UpdateTargetsEnemy();
    // Second detector, once: formations towards `allyCrowdAnchor` (this castle's own allies' anchor
    // when null) and the duel sequence.
    void OnBattleStart(engine::Transform* allyCrowdAnchor);

    // From the map laying, right after the castle is placed: the boss template at the enemies'
    // anchor + 10 × the direction, facing the arriving crowd, with `data` copied onto it; its record
    // leads `enemyCrowd`. With `specialCase` the direction comes from the angle: 0 → +z, 90 → +x,
    // −90 → −x, any other → none.
    void SpawnBoss(bool specialCase, const BaseEnemyObj& data, const glm::vec3& tempoForwardDirection,
                   float tempoDirectionUnityAngle);

    // ---- The duel, public for tests: one step and the refills.
    // One frame of the duel with the frame time `dt`.
    void Fight(float dt);
    // Moves up to `count` allies from the reserve into the duel (see the limits in the source).
    void RefillAlly(int count);
    void RefillEnemy(int count);
    // The ending test; true when it decided the battle.
    bool CheckEnding();

    // ---- The interstitial's answers after each ending: states AD_SHOW_FAIL, AD_SHOW_MISS_CB and
    // AD_CLOSE open the end-of-level panel, once per ending; other states are ignored.
    void OnWinInterstitialDone(kalvo::sdk::AD_State state);
    void OnLoseInterstitialDone(kalvo::sdk::AD_State state);
    // Asks for the interstitial after an ending at `place` ("Win" or "Lose"); opens the panel at once
    // when none is shown.
    void ShowEndingInterstitial(bool isWin);
    // Opens the end-of-level panel unless this ending already opened it.
    void OpenEndPanelOnce(bool isWin);
    // End-of-level panels opened by this castle's endings.
    [[nodiscard]] int endPanelsOpened() const { return panelsOpened; }

    // ---- Totals over the current lists.
    [[nodiscard]] float GetAllyCrowdHP() const;
    [[nodiscard]] float GetAllyCrowdArmor() const;
    [[nodiscard]] float GetAllyCrowdDPS() const;
    [[nodiscard]] float GetEnemyCrowdHP() const;
    [[nodiscard]] float GetEnemyCrowdArmor() const;
    [[nodiscard]] float GetEnemyCrowdDPS() const;
    [[nodiscard]] const RecordList& AllyCrowd() const { return allyCrowd; }
    [[nodiscard]] const RecordList& EnemyCrowd() const { return enemyCrowd; }

    // The live records of `list`, in order.
    [[nodiscard]] static BattleBalance::Records Live(const RecordList& list);
    // True when `record`'s object is the hero.
    [[nodiscard]] static bool IsHero(const BaseEnemyObj* record);
    // The direction SpawnBoss places the boss along.
    [[nodiscard]] static glm::vec3 BossDirection(bool specialCase, const glm::vec3& forward, float angle);
    // The animator of a fighter record's object, or null.
    [[nodiscard]] static CharacterAnimator* AnimatorOf(const BaseEnemyObj* record);
    // The crowd's running direction and yaw (world forward and 0 without a crowd movement).
    [[nodiscard]] static glm::vec3 RunningDirection();
    [[nodiscard]] static float RunningYaw();
    // The camera of the run, or null.
    [[nodiscard]] CameraController* Camera() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PrepareAllies();
    void PrepareEnemies();
    void RebalanceSides();
    void ScaleBossDisplay();
    void ShowBossBar();
    void DeployAllies();
    void DeployEnemies();
    void EngageAfterDeaths(int enemiesDied, int alliesDied);
    int StrikeEnemies(float k, float damage, float dt);
    int StrikeAllies(float k, float damage, float dt);
    // The summed power of each side's live records, as GetAllyCrowdDPS / GetEnemyCrowdDPS read it.
    struct LivePower {
        float allies = 0.0f;
        float enemies = 0.0f;
    };
    // Forgets the records of destroyed fighters in every list; returns the power of those left.
    LivePower DropDeadRecords();
    // Every live record of `shooters` aims at a random live record of `targets` (one draw each, in
    // order), recorded in `map`; nothing unless both sides have live records.
    void AimAtRandom(const RecordList& shooters, const RecordList& targets, TargetMap& map);
    void ReportLoss();
    void ReportWin();
    void ReturnTroopers();
    // The fog closes in over 2 s; resumes every frame.
    engine::Routine FogChange();
    // Aims, waits 2.1 s, starts the duel and its five engagement waves 0.4 s apart.
    engine::Routine DuelSequence();

    // Buffers of AimAtRandom, kept between calls (a crowd retargets at every death).
    struct AimingScratch {
        BattleBalance::Records shooters;
        BattleBalance::Records targets;
        std::vector<glm::vec3> positions;
        std::vector<bool> positionRead;
    };
    AimingScratch aiming;
    int panelsOpened = 0;
    // Set while the current ending's panel is open (reset when an ending begins).
    bool endingPanelOpen = false;
    friend class BattleEndings;
};
