#pragma once

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/tween/AnimationCurve.h"

class EnemyLevelBonus;

// The tap-to-spawn bonus level, on the first module of its bonus map (its presence marks the level
// as a bonus level). Each accepted tap sends one ally to the next free grid slot; the first tap
// starts five waves of enemies; the level is won when every wave has come and every spawned enemy
// has died, and lost when every ally, the hero included, has died. Main thread only.
class BonusLevelController final : public engine::Component {
public:
    static constexpr int kMaxAllies = 14;
    static constexpr int kWaves = 5;
    static constexpr double kCoolDown = 1.0;
    static constexpr float kTutorialDelay = 4.0f;
    static constexpr float kHeroStep = 4.5f;
    // The boss stops this far short of its anchor.
    static constexpr float kBossStopShort = 20.0f;

    // The controller of the bonus level being played, or null; set at creation, cleared when it goes.
    static inline BonusLevelController* Instance = nullptr;

    int enemyCount = 0;      // enemies that must die for the win: 0 while waves remain
    int allyCount = 0;       // tapped allies still alive (not the hero)
    float posXally = 0.0f;   // next slot's offset from anchor 0: across
    float posYally = 0.0f;   // and back
    bool isStart = false;    // the first tap has been made
    int row = 0;             // the grid's row counter
    int currentEnemy = 0;    // enemies spawned, the boss included
    bool canSpawn = true;    // a tap is accepted now
    int turnCount = kWaves;  // waves still to come
    std::vector<engine::Ref<engine::GameObject>> listAllEnemies;  // spawned and not dead
    std::vector<engine::Ref<engine::GameObject>> listEnemies;     // in the attack zone, oldest first
    // The living allies: the hero first, then the spawned allies in spawn order.
    std::vector<engine::Ref<engine::GameObject>> listAllies;
    std::deque<glm::vec3> posAllies;  // slots freed by dead allies, reused first-in first-out
    int enemyDeathCount = 0;
    engine::AnimationCurve ease;  // configured easing of the enemies' march (empty: linear)

    // Configured references.
    engine::Ref<engine::GameObject> allySpawner;
    engine::Ref<engine::GameObject> attackZone;
    engine::Ref<engine::GameObject> enemySpawner;
    std::vector<engine::Ref<engine::GameObject>> allyPosition;  // anchor 0 (row start), anchor 1 (row end)
    engine::Ref<engine::GameObject> barrier;
    engine::Ref<engine::GameObject> gate;
    engine::Ref<engine::GameObject> anchorBossAttack;
    engine::Template enemyPrefab;
    engine::Template allyPrefab;
    engine::Template bossPrefab;
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::GameObject> castle;

    engine::Ref<engine::GameObject> hero;  // found at the start
    float timeNextTutorial = 0.0f;         // seconds since the last tap

    // One tap of the spawn button (refused during the cool-down, while ending, and at 14 allies).
    void SpawnAlly();
    // Shakes the enemy castle (an enemy died in the dead zone).
    void ShakeCastle();
    // What the level has seen so far, for the run's summary.
    struct Tally {
        int shot = 0;          // enemies killed by hits
        int deadZone = 0;      // enemies fallen into the dead zone
        int alliesSent = 0;    // allies sent by taps
        int alliesFallen = 0;  // tapped allies that died
    };
    Tally tally;

    // Drops a dead enemy from both enemy lists and counts its death (`inDeadZone`: fell, else shot).
    void OnEnemyDied(engine::GameObject& enemy, bool inDeadZone = false);
    // Drops a dead ally out of the lists. A tapped ally frees its slot for the next tap and its
    // place under the cap; the hero (`isHero`) frees neither.
    void OnAllyDied(engine::GameObject& ally, bool isHero = false);
    // The allies' target: the oldest enemy in the attack zone that still lives, or null.
    [[nodiscard]] engine::GameObject* FirstTarget() const;
    // Adds `enemy` to the allies' targets unless it is there already or dead.
    void Enlist(engine::GameObject& enemy);
    // A target for an enemy: a random ally other than the hero while the hero lives and others
    // remain; the only ally; or a random one. Null with none.
    [[nodiscard]] engine::GameObject* PickTarget() const;
    // The ad callbacks of the ending: open the end panel on a failed, missed or closed ad, once per
    // ending (a missing-callback report followed by a late close opens it once); other states and
    // reports after the panel has opened do nothing.
    static void OnLoseInterstitialDone(kalvo::sdk::AD_State state);
    static void OnWinInterstitialDone(kalvo::sdk::AD_State state);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnEnemy();
    void SpawnFormation(int kind);
    void SpawnOneEnemy(int column, int rowIndex);
    void SpawnBoss();
    engine::Routine EnterPlay();
    engine::Routine NextWave(double delay);
    engine::Routine CoolDown();
    engine::Routine EndGame(bool isWin);
    void LoseEndingStart();
    void RunToTheGate();
    void WinEndingStart();
    // Shows the interstitial of the ending; when none shows, opens the end panel at once.
    static void ShowEndingAd(bool isWin, int level);
    static void OpenEndPanelOnce(bool isWin);
    void SetCoolDownFill(float fill) const;
    void ShowTutorial(bool show) const;
    void HideFirstSibling();
    static void Prune(std::vector<engine::Ref<engine::GameObject>>& list);

    // The end panel of the current ending has opened (cleared when an ending starts).
    static inline bool endPanelOpened = false;
};
