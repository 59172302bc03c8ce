#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/util/Random.h"
#include "runner/ItemMapModel.h"

class AlliesController;
class BaseEnemyObj;
class BattleController;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The scene's single level builder. For every run it decides which map the current level uses (a
// fixed map, the saved map, a remote map or a generated one; a bonus map between levels) and which
// army defends its castle, then lays the map as children of its own object. The end-of-level entries
// (OnWinning, OnFightingLose, FinishBonus, afterEditInfo4Display) move the saved progress on.
//
// The configured lists hold template prototypes: one inactive copy of each module, castle and bonus
// template whose fields the builder reads; laying copies the template registered at the prototype's
// `pathRes`. Child 0 of the builder's object is a permanent part of the scene and is never destroyed.
// Main thread only.
class LevelController final : public engine::Component {
public:
    using ModuleRef = engine::Ref<ItemMapModel>;
    using ModuleList = std::vector<ModuleRef>;

    // The scene's builder while it lives: set in Awake, cleared in OnDestroy.
    static inline LevelController* Instance = nullptr;

    // ---- Configured (set before Awake).
    // Developer switch: lay `testingModules` instead of a level.
    bool testing = false;
    ModuleList testingModules;
    // Developer level jump: 0 off, 1 at the first build only, 2 or more at every build.
    int statusTestLevel = 0;
    // Level of the developer jump (used when above 0).
    int levelTest = 0;
    // The crowd; other subsystems reach the crowd and the camera through it.
    engine::Ref<AlliesController> alliesController;
    // Start box and filler.
    ModuleRef prefabStart;
    // Castle prototypes, one castle battle each.
    std::vector<engine::Ref<BattleController>> listCastle;
    // Fixed maps, one whole map for each of the first levels.
    ModuleList mapStart;
    // Module prototypes by kind; each list holds only modules of its own kind.
    ModuleList mapItemJump;
    ModuleList mapItemModule;
    ModuleList mapItemSpeed;
    ModuleList mapItemTurn;
    // Bonus maps (at least two).
    ModuleList mapItemBonus;
    // The final-bonus chest laid at the end of a bonus map.
    engine::Template mapItemFinalBonus;
    // Key, surprise-gift and sword pickups.
    engine::Template keyItemPrefab;
    engine::Template giftItemPrefab;
    engine::Template attackItemPrefab;
    // Length of one start box, world units.
    float boxLength = 6.25f;
    // Damage scale of the castle battle.
    float kSubBlood = 0.2f;

    // ---- State.
    // Running direction while the map is laid, and its yaw in degrees.
    glm::vec3 tempoForwardDirection{0, 0, 1};
    float tempoDirectionUnityAngle = 0.0f;
    // Straight segments of the laid map for the scenery: centre, running direction, length.
    std::vector<glm::vec3> environmentPos;
    std::vector<glm::vec3> environmentForward;
    std::vector<float> environmentLength;
    // The level's army, owned here.
    std::vector<std::unique_ptr<BaseEnemyObj>> ListEnemys;
    // Stats given to every ally: the fighter record on the builder's own object (added in Awake when
    // the object has none).
    engine::Ref<BaseEnemyObj> alliesInfo;
    // End-module candidates by difficulty, filled in Awake from the jump, module and speed lists.
    ModuleList listEndHard1;
    ModuleList listEndHard2;
    ModuleList listEndHard3;
    ModuleList listEndHard4;
    // Templates already loaded, by resource path.
    std::map<std::string, engine::Template, std::less<>> dicMaps;
    // Castle battle of the laid map.
    engine::Ref<BattleController> currBattle;
    // The current map in running order; the last entry is the end module.
    ModuleList listCurr;
    // Chosen castle, index into `listCastle`; -1 none.
    int idxCastleCurr = -1;
    // How the last run ended: -1 at creation, 1 won or developer jump, 2 lost battle, 0 lost on track.
    int stateEndGame4Next = -1;
    // Total length of the laid map, world units.
    float mapLength = 0.0f;

    // ---- Map generator's random source: one per builder, seeded once from the clock at creation.
    // Replaces it (tests inject a scripted one); null restores a clock-seeded stream.
    void SetMapRandom(std::unique_ptr<engine::RandomSource> source);
    // The generator that map generation, castle and bonus choices draw from.
    [[nodiscard]] engine::RandomSource& MapRandom();

    // ---- Building a level.
    // Rebuilds the current level for a new run: TryLevel(Level, false).
    void Prepe4Play();
    // Chooses map and army (or a bonus map), then lays the map.
    void TryLevel(int level, bool isStart);
    // Chooses `idxCastleCurr` (saved only with the map string).
    void GenCastle();
    // Puts the due or current bonus map into `listCurr`.
    void GenBonusMap();
    // First-play map of `level`: the stored remote map, else a generated one; then castle and save.
    void GenStartLevel(int level);
    // Retry map of `level` after a lost battle; then castle and save.
    void GenSecondLevel(int level);
    // An end module for the lower levels, or null when none qualifies.
    [[nodiscard]] ItemMapModel* genItemMapEnd4StartLevel(bool isGenStart, int level);
    // Number of modules of a generated map.
    [[nodiscard]] int GetNumitemMap(int level);
    // Builds `listCurr` ending in `itemend`.
    void GenListMapCurr(int level, int numitemmap, ItemMapModel& itemend, bool hasSpeed);
    // Chooses the map of `level` (called while `listCurr` is empty), then the castle.
    void LoadMapifHasGen(int level);
    // Chooses the army of `level`: saved, stored remote, text resource, or generated.
    void LoadArmyIfHasGen(int level);
    // Replaces the army and ally stats with the generated ones of `level`.
    void GenEnemy(int level);
    // See ArmyGenerator::getRequireLvPlayer.
    [[nodiscard]] static int getRequireLvPlayer(int level);

    // ---- Level data.
    // Writes the map string of `listCurr` and `idxCastleCurr` as the castle index; nothing when empty.
    void SaveListCurr();
    // Decodes a map string and appends its modules to `listCurr`. Returns false, appending nothing,
    // when the text is absent, holds an item that is not an integer, or decodes to no module. A map
    // is cut at kMaxMapModules modules, with a debug line.
    bool addMappFromString(std::string_view mapdata);
    // The most modules a level's map holds: a saved or remote map string longer than that is not a
    // level a player could run (a level has tens of modules) and would stall the laying.
    static constexpr std::size_t kMaxMapModules = 200;
    // Writes the saved army document from `ListEnemys` and `alliesInfo`.
    void SaveListInfo4Battle();
    // Stores the remote maps (the value of "cf_level_maps").
    static void parLevelMaps(std::string_view jsonString);
    // Stores the remote armies of one "cf_level_army<digit>" value; false (reason in `error`) when a
    // level's army is malformed, which the remote-configuration reader treats as an error.
    [[nodiscard]] static bool parInfoArmy(std::string_view jsonString, std::string* error = nullptr);
    // The module that `code` stands for, or null for a skipped code.
    [[nodiscard]] ItemMapModel* ModuleOfCode(int code) const;

    // ---- Laying.
    // Lays `listCurr` (see MapLayer).
    void InstantiateMap();
    // A copy of the template at `pathRes` at a world pose under `parent`; the template is loaded the
    // first time and kept in `dicMaps`. Null (logged) when no template is registered there.
    engine::GameObject* InstantiateItemMap(const std::string& pathRes, const glm::vec3& pos,
                                           const glm::quat& rotation, engine::Transform* parent);
    // The template at `pathRes`, loaded the first time and kept in `dicMaps`; empty (logged) when none
    // is registered there.
    [[nodiscard]] const engine::Template& LoadItemTemplate(const std::string& pathRes);

    // ---- End-of-level entries.
    // Castle battle won: next level, bonus scheduling, enemy levels.
    void OnWinning();
    // Castle battle lost with `survivors` standing: retry of the same level against copies of them.
    void OnFightingLose(const std::vector<const BaseEnemyObj*>& survivors);
    // Empties `ListEnemys`, appends copies of `list` (null entries skipped) and saves the army.
    void ChangeEnemyListWhenLose(const std::vector<const BaseEnemyObj*>& list);
    // End of a bonus map: back to normal levels, reported as a won bonus map.
    void FinishBonus();
    // End of a bonus map without the win's reports (a lost bonus level): back to normal levels.
    void EndBonusMap();
    // Stores the stats a boss fight was rebalanced to and saves the army.
    void afterEditInfo4Display(float ab, float aar, float ap, float eb, float ear, float ep);
    // The analytics event of a finished bonus map that follows level `level` ("level_006_bonus_win").
    [[nodiscard]] static std::string BonusWinEventName(int level);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NumberModuleLists();
    void ApplyDeveloperJump(int& level, bool isStart);
    void ClearMapAndCastle();

    std::unique_ptr<engine::RandomSource> mapRandom;
};
