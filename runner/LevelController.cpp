/*
 * Decides what a level consists of and has it laid: a list of modules in listCurr, a castle index
 * and an enemy army with the player's own values. Start and Prepe4Play lead to TryLevel, which
 * takes the bonus branch or picks saved, fixed, remote or generated content before InstantiateMap
 * runs. Generated maps and armies are written to the preferences so that a later attempt finds
 * them. OnWinning, OnFightingLose and EndBonusMap then clear or replace those saves, which steers
 * the next TryLevel. Awake must number the module lists before map strings are written or read.
 */
#include "runner/LevelController.h"

#include <algorithm>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/Saturating.h"
#include "engine/core/GameObject.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/util/Clock.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/ArmyConfig.h"
#include "runner/ArmyDocument.h"
#include "runner/ArmyGenerator.h"
#include "runner/LevelText.h"
#include "runner/MapGenerator.h"
#include "runner/MapLayer.h"
#include "runner/MapString.h"
#include "runner/RemoteLevelData.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "server/LogEventApi.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Bonus state: no bonus map in play; a bonus map is due.
constexpr int kNoBonus = -2;
constexpr int kBonusDue = -1;

std::unique_ptr<engine::RandomSource> ClockSeededStream() {
    return std::make_unique<engine::RandomStream>(
        static_cast<std::uint32_t>(engine::Clock::NowMilliseconds()));
}

// Sorts modules into the end lists by difficulty; the default case also takes values outside 1 to
// 4, so no non-null module is left out.
void FillEndLists(LevelController& builder, const LevelController::ModuleList& list) {
    for (const auto& entry : list) {
        if (!entry) continue;
        switch (entry->hardlevel) {
            case 4:
                builder.listEndHard4.push_back(entry);
                break;
            case 3:
                builder.listEndHard3.push_back(entry);
                break;
            case 2:
                builder.listEndHard2.push_back(entry);
                break;
            default:
                builder.listEndHard1.push_back(entry);
                break;
        }
    }
}

// The index becomes part of ModuleCode(), so it must equal the slot that ModuleOfCode looks up
// later. Null entries are skipped but keep their slot.
void NumberList(const LevelController::ModuleList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->idxinList = static_cast<int>(i);
}

// Moves a saved enemy level one step toward the player's stat level `target` (see OnWinning).
void StepEnemyLevel(const kalvo::sdk::PrefsProperty<int>& level, const kalvo::sdk::PrefsProperty<int>& step,
                    int target) {
    // A step of 0 means no climb is under way. With level 10 and target 20, the first call only
    // stores a step of 10 / 4 = 2; the next five calls give 12, 14, 16, 18 and 20, and the last
    // one resets the step to 0.
    const int delta = step.Get();
    if (delta >= 1) {
        const int raised = SaturatingAdd(level.Get(), delta);
        if (raised >= target) {
            // Lands on the target instead of the sum, so the level does not overshoot.
            level.Set(target);
            step.Set(0);
        } else {
            level.Set(raised);
        }
    } else if (level.Get() < target) {
        // At least 1, because a gap under 4 divides to 0 and the level would never start to climb.
        step.Set(std::max(SaturatingSub(target, level.Get()) / 4, 1));
    }
}

}  // namespace

void LevelController::Awake() {
    Instance = this;
    NumberModuleLists();
    alliesInfo = gameObject().GetComponent<BaseEnemyObj>();
    if (!alliesInfo) alliesInfo = gameObject().AddComponent<BaseEnemyObj>();
    idxCastleCurr = PlayerPrefsUtil::memCastleCurr.Get();
    if (!mapRandom) mapRandom = ClockSeededStream();
}

void LevelController::NumberModuleLists() {
    // Emptied first because FillEndLists appends; a second call would otherwise double the
    // entries.
    listEndHard1.clear();
    listEndHard2.clear();
    listEndHard3.clear();
    listEndHard4.clear();
    for (const ModuleList* list : {&mapItemJump, &mapItemModule, &mapItemSpeed}) {
        NumberList(*list);
        FillEndLists(*this, *list);
    }
    NumberList(mapItemTurn);
}

void LevelController::Start() {
    if (testing) {
        listCurr = testingModules;
        GenCastle();
        GenEnemy(2);
        InstantiateMap();
    } else {
        TryLevel(PlayerPrefsUtil::Level.Get(), true);
    }
    if (GameMaster* master = GameMaster::Instance) master->setCameraWaitPlay();
}

void LevelController::OnDestroy() {
    // Awake overwrites Instance without a check, so an older controller destroyed after a newer
    // one awoke must leave the pointer alone.
    if (Instance == this) Instance = nullptr;
}

void LevelController::SetMapRandom(std::unique_ptr<engine::RandomSource> source) {
    mapRandom = source ? std::move(source) : ClockSeededStream();
}

engine::RandomSource& LevelController::MapRandom() {
    if (!mapRandom) mapRandom = ClockSeededStream();
    return *mapRandom;
}

void LevelController::Prepe4Play() {
    TryLevel(PlayerPrefsUtil::Level.Get(), false);
}

void LevelController::ApplyDeveloperJump(int& level, bool isStart) {
    // Status 1 jumps only on the call from Start, a higher status on every TryLevel; either needs
    // a positive target level.
    if (statusTestLevel <= 0 || levelTest <= 0 || (!isStart && statusTestLevel == 1)) return;
    PlayerPrefsUtil::Level.Set(levelTest);
    stateEndGame4Next = 1;
    // Drops saves belonging to the level being left, so that its map, army, castle and bonus state
    // do not carry over into the target level.
    PlayerPrefsUtil::MemMapgen.Set("");
    PlayerPrefsUtil::memdataenemy.Set("");
    PlayerPrefsUtil::memIdxbonusMap.Set(kNoBonus);
    PlayerPrefsUtil::IsSecondPlay.Set(0);
    PlayerPrefsUtil::memCastleCurr.Set(-1);
    idxCastleCurr = -1;
    PlayerPrefsUtil::memGunBoss.Set(-1);
    level = levelTest;
    engine::Log::Debug(engine::Format("checkplay: developer jump to level {0}", level));
}

void LevelController::TryLevel(int level, bool isStart) {
    ApplyDeveloperJump(level, isStart);
    if (PlayerPrefsUtil::memIdxbonusMap.Get() == kNoBonus) {
        // A list already in memory is reused as it is, so the outcome methods clear it when the
        // next attempt needs a different one. The army is loaded either way.
        if (listCurr.empty()) LoadMapifHasGen(level);
        LoadArmyIfHasGen(level);
    } else {
        GenBonusMap();
    }
    InstantiateMap();
}

void LevelController::GenCastle() {
    const int count = static_cast<int>(listCastle.size());
    if (count == 0) {
        engine::Log::Debug("checkplay: no castle is configured");
        idxCastleCurr = -1;
        return;
    }
    const int level = PlayerPrefsUtil::Level.Get();
    // Each castle serves three levels in turn: with 5 castles, levels 1 to 3 give 0 and level 15
    // gives (15 − 1) / 3 = 4, the last. From level 16 on, 3 × 5 < level holds and the castle is
    // drawn at random.
    idxCastleCurr =
        3 * count < level ? MapRandom().Range(0, count) : std::max(SaturatingSub(level, 1) / 3, 0);
    engine::Log::Debug(engine::Format("checkplay: castle {0}", idxCastleCurr));
}

void LevelController::GenBonusMap() {
    listCurr.clear();
    const int count = static_cast<int>(mapItemBonus.size());
    if (count == 0) {
        engine::Log::Debug("checkplay: no bonus map is configured");
        return;
    }
    int state = PlayerPrefsUtil::memIdxbonusMap.Get();
    if (state >= count) {
        engine::Log::Debug(engine::Format(
            "checkplay: saved bonus map {0} is beyond the {1} bonus maps, choosing again", state, count));
        state = kBonusDue;
    }
    // A non-negative state is a map already chosen, so repeating the bonus level shows the same
    // one; only a negative state leads to a choice.
    if (state < 0) {
        // The counter makes the last map of the list come up on every second choice: one choice
        // raises it from 0 to 1, the next sees 1, takes the last map and resets it.
        if (PlayerPrefsUtil::NormalLevelBonusCount.Get() >= 1) {
            PlayerPrefsUtil::NormalLevelBonusCount.Set(0);
            state = count - 1;
        } else {
            state = MapRandom().Range(0, count - 2);
            PlayerPrefsUtil::NormalLevelBonusCount.Set(
                SaturatingAdd(PlayerPrefsUtil::NormalLevelBonusCount.Get(), 1));
        }
        PlayerPrefsUtil::memIdxbonusMap.Set(state);
    }
    engine::Log::Debug(engine::Format("checkplay: bonus map {0}", state));
    if (mapItemBonus[state]) listCurr.push_back(mapItemBonus[state]);
}

void LevelController::LoadMapifHasGen(int level) {
    const bool retry = PlayerPrefsUtil::IsSecondPlay.Get() == 1;
    // Levels count from 1, so level 1 takes mapStart[0]. A retry skips the fixed map and goes on
    // to the saved or generated one.
    if (level >= 1 && level <= static_cast<int>(mapStart.size()) && !retry && mapStart[level - 1]) {
        listCurr.assign(1, mapStart[level - 1]);
        engine::Log::Debug(engine::Format("checkplay: level {0}: fixed map", level));
    } else if (addMappFromString(PlayerPrefsUtil::MemMapgen.Get())) {
        engine::Log::Debug(engine::Format("checkplay: level {0}: saved map", level));
    } else if (retry) {
        GenSecondLevel(level);
    } else {
        GenStartLevel(level);
    }
    // A generated map has just stored its castle through SaveListCurr, so this reads the same
    // index back; a missing or out-of-range index triggers a new choice.
    idxCastleCurr = PlayerPrefsUtil::memCastleCurr.Get();
    if (idxCastleCurr < 0 || idxCastleCurr >= static_cast<int>(listCastle.size())) GenCastle();
}

void LevelController::GenStartLevel(int level) {
    // addMappFromString appends, so leftovers would end up in front of the new map.
    listCurr.clear();
    if (addMappFromString(engine::Prefs::Installed().GetString(RemoteLevelData::MapKey(level)))) {
        engine::Log::Debug(engine::Format("checkplay: level {0}: remote map", level));
    } else {
        engine::Log::Debug(engine::Format("checkplay: level {0}: generated first-play map", level));
        MapGenerator(*this, MapRandom()).GenerateStartMap(level);
    }
    if (idxCastleCurr < 0 || idxCastleCurr >= static_cast<int>(listCastle.size())) GenCastle();
    // Saved after the castle is settled, because map and castle index are stored together.
    SaveListCurr();
}

void LevelController::GenSecondLevel(int level) {
    engine::Log::Debug(engine::Format("checkplay: level {0}: generated retry map", level));
    MapGenerator(*this, MapRandom()).GenerateSecondMap(level);
    if (idxCastleCurr < 0 || idxCastleCurr >= static_cast<int>(listCastle.size())) GenCastle();
    SaveListCurr();
}

ItemMapModel* LevelController::genItemMapEnd4StartLevel(bool isGenStart, int level) {
    return MapGenerator(*this, MapRandom()).genItemMapEnd4StartLevel(isGenStart, level);
}

int LevelController::GetNumitemMap(int level) {
    return MapGenerator(*this, MapRandom()).GetNumitemMap(level);
}

void LevelController::GenListMapCurr(int level, int numitemmap, ItemMapModel& itemend, bool hasSpeed) {
    MapGenerator(*this, MapRandom()).GenListMapCurr(level, numitemmap, itemend, hasSpeed);
}

// Tries the sources in order and stops at the first readable one: saved army, remote config,
// bundled text, generator. An army from the last three is saved at once, so the next attempt can
// meet the same enemies.
void LevelController::LoadArmyIfHasGen(int level) {
    ListEnemys.clear();
    if (!alliesInfo) alliesInfo = gameObject().AddComponent<BaseEnemyObj>();
    BaseEnemyObj& allies = *alliesInfo;
    std::string reason;
    const std::string saved = PlayerPrefsUtil::memdataenemy.Get();
    if (std::optional<ArmyDocument> document = ArmyDocument::Read(saved, &reason)) {
        ListEnemys = std::move(document->enemys);
        allies.blood = document->allies.blood;
        allies.power = document->allies.power;
        allies.armor = document->allies.armor;
        engine::Log::Debug(engine::Format("checkplay: level {0}: saved army of {1}", level,
                                          static_cast<int>(ListEnemys.size())));
        return;
    }
    // An absent text is normal and stays silent; only one that is there but cannot be read is
    // logged.
    if (LevelText::IsPresent(saved))
        engine::Log::Debug(
            engine::Format("checkplay: level {0}: saved army unreadable ({1})", level, reason));

    const std::string remote = engine::Prefs::Installed().GetString(RemoteLevelData::ArmyKey(level));
    if (std::optional<ArmyConfig> config = ArmyConfig::FromText(remote, &reason)) {
        config->ApplyTo(ListEnemys, allies);
        engine::Log::Debug(engine::Format("checkplay: level {0}: remote army", level));
        SaveListInfo4Battle();
        return;
    }
    if (LevelText::IsPresent(remote))
        engine::Log::Debug(
            engine::Format("checkplay: level {0}: remote army unreadable ({1})", level, reason));

    const std::string resourcePath = "LevelConfig/Level" + std::to_string(level);
    if (const engine::TextAsset* asset = engine::Resources::LoadText(resourcePath)) {
        if (std::optional<ArmyConfig> config = ArmyConfig::FromText(asset->text, &reason)) {
            config->ApplyTo(ListEnemys, allies);
            engine::Log::Debug(engine::Format("checkplay: level {0}: army of {1}", level, resourcePath));
            SaveListInfo4Battle();
            return;
        }
        if (LevelText::IsPresent(asset->text))
            engine::Log::Debug(engine::Format("checkplay: {0} unreadable ({1})", resourcePath, reason));
    }
    GenEnemy(level);
    SaveListInfo4Battle();
}

void LevelController::GenEnemy(int level) {
    ListEnemys.clear();
    ArmyGenerator::Result result =
        ArmyGenerator::Generate(level, ArmyGenerator::Inputs::FromSave(), engine::Random::Source());
    ListEnemys = std::move(result.army);
    if (!alliesInfo) alliesInfo = gameObject().AddComponent<BaseEnemyObj>();
    alliesInfo->blood = result.allies.blood;
    alliesInfo->power = result.allies.power;
    alliesInfo->armor = result.allies.armor;
}

int LevelController::getRequireLvPlayer(int level) {
    return ArmyGenerator::getRequireLvPlayer(level);
}

void LevelController::SaveListCurr() {
    // With no modules, both the saved map and the saved castle stay as they were.
    if (listCurr.empty()) return;
    std::vector<int> codes;
    for (const auto& entry : listCurr)
        if (entry) codes.push_back(entry->ModuleCode());
    PlayerPrefsUtil::MemMapgen.Set(MapString::Join(codes));
    PlayerPrefsUtil::memCastleCurr.Set(idxCastleCurr);
}

ItemMapModel* LevelController::ModuleOfCode(int code) const {
    // Division by 1000 truncates to 0 for this whole range, negatives included, so it is set aside
    // for the start module.
    if (code >= -999 && code <= 999) return prefabStart.Get();
    const ModuleList* list = nullptr;
    switch (code / 1000) {
        case 1:
            list = &mapItemJump;
            break;
        case 2:
            list = &mapItemModule;
            break;
        case 3:
            list = &mapItemSpeed;
            break;
        case 4:
            list = &mapItemTurn;
            break;
        default:
            return nullptr;
    }
    // Codes reaching this point lie between 1000 and 4999, so the remainder is not negative: 2015
    // gives list 2, slot 15. A slot past the end gives null, for instance when a list has shrunk
    // since the map was saved.
    const auto index = static_cast<std::size_t>(code % 1000);
    return index < list->size() ? (*list)[index].Get() : nullptr;
}

// Appends the decoded modules to listCurr and returns whether there were any to add; on false the
// list is unchanged.
bool LevelController::addMappFromString(std::string_view mapdata) {
    const std::optional<std::vector<int>> codes = MapString::Parse(mapdata);
    if (!codes) {
        if (LevelText::IsPresent(mapdata))
            engine::Log::Debug("checkplay: map string with an item that is not an integer is ignored: " +
                               std::string(mapdata));
        return false;
    }
    ModuleList decoded;
    for (const int code : *codes) {
        if (ItemMapModel* module = ModuleOfCode(code)) decoded.emplace_back(module);
    }
    if (decoded.empty()) {
        engine::Log::Debug("checkplay: map string without a known module is ignored: " +
                           std::string(mapdata));
        return false;
    }
    // The inner min keeps the unsigned subtraction from wrapping if the list is already over the
    // limit. With room for 3, a string of 5 modules keeps its first 3; with room for 0 the string
    // is refused.
    const std::size_t room = kMaxMapModules - std::min(listCurr.size(), kMaxMapModules);
    if (decoded.size() > room) {
        engine::Log::Debug(engine::Format("checkplay: map string of {0} modules is cut to {1}",
                                          decoded.size(), listCurr.size() + room));
        decoded.resize(room);
        if (decoded.empty()) return false;
    }
    listCurr.insert(listCurr.end(), decoded.begin(), decoded.end());
    return true;
}

void LevelController::SaveListInfo4Battle() {
    if (!alliesInfo) alliesInfo = gameObject().AddComponent<BaseEnemyObj>();
    PlayerPrefsUtil::memdataenemy.Set(ArmyDocument::Write(ListEnemys, *alliesInfo));
}

void LevelController::parLevelMaps(std::string_view jsonString) {
    RemoteLevelData::StoreLevelMaps(jsonString);
}

bool LevelController::parInfoArmy(std::string_view jsonString, std::string* error) {
    return RemoteLevelData::StoreLevelArmies(jsonString, error);
}

void LevelController::InstantiateMap() {
    MapLayer(*this).Lay();
}

const engine::Template& LevelController::LoadItemTemplate(const std::string& pathRes) {
    // Only successful loads enter the cache, so a failed path is tried again on the next call.
    if (const auto found = dicMaps.find(pathRes); found != dicMaps.end()) return found->second;
    engine::Template loaded = engine::Resources::LoadTemplate(pathRes);
    if (!loaded) {
        // The function returns a reference, so the empty template must outlive the call.
        static const engine::Template kNone;
        engine::Log::Debug("checkplay: no template at " + pathRes);
        return kNone;
    }
    return dicMaps.emplace(pathRes, std::move(loaded)).first->second;
}

engine::GameObject* LevelController::InstantiateItemMap(const std::string& pathRes, const glm::vec3& pos,
                                                        const glm::quat& rotation,
                                                        engine::Transform* parent) {
    const engine::Template& source = LoadItemTemplate(pathRes);
    if (!source) return nullptr;
    engine::Log::Debug(engine::Format("checkplay: lay {0} at ({1}, {2}, {3})", pathRes, pos.x, pos.y, pos.z));
    return engine::Instantiate(source, pos, rotation, parent);
}

// Forgets map, castle and army together, in the preferences and in idxCastleCurr, so that a new
// level does not take over parts of the old one. The callers empty listCurr themselves.
void LevelController::ClearMapAndCastle() {
    PlayerPrefsUtil::memdataenemy.Set("");
    PlayerPrefsUtil::MemMapgen.Set("");
    PlayerPrefsUtil::memCastleCurr.Set(-1);
    idxCastleCurr = -1;
}

void LevelController::OnWinning() {
    stateEndGame4Next = 1;
    // Raised first, because the bonus check further down works on the new level.
    PlayerPrefsUtil::Level.Set(SaturatingAdd(PlayerPrefsUtil::Level.Get(), 1));
    ClearMapAndCastle();
    PlayerPrefsUtil::IsSecondPlay.Set(0);
    kalvo::sdk::AnalyticCommonParam::countPlayCurrLevel.Set(0);
    PlayerPrefsUtil::memGunBoss.Set(-1);
    listCurr.clear();
    const int level = PlayerPrefsUtil::Level.Get();
    // New levels 4, 7, 10 and so on qualify, so a bonus map falls due after winning levels 3, 6
    // and 9.
    if (level >= 2 && level % 3 == 1) PlayerPrefsUtil::memIdxbonusMap.Set(kBonusDue);
    if (const PlayerStats* stats = PlayerStats::Instance) {
        StepEnemyLevel(PlayerPrefsUtil::enemyLvPower, PlayerPrefsUtil::enemyLvPowerDeltaic,
                       stats->playerATK.level);
        StepEnemyLevel(PlayerPrefsUtil::enemyLvArmor, PlayerPrefsUtil::enemyLvArmorDeltaic,
                       stats->playerDEF.level);
    } else {
        engine::Log::Debug("checkplay: no player stats in the scene, enemy levels unchanged");
    }
}

// Keeps the level and the saved castle, marks the next attempt as a retry so that the fixed map is
// passed over, and makes the survivors the next army.
void LevelController::OnFightingLose(const std::vector<const BaseEnemyObj*>& survivors) {
    stateEndGame4Next = 2;
    PlayerPrefsUtil::MemMapgen.Set("");
    PlayerPrefsUtil::IsSecondPlay.Set(1);
    listCurr.clear();
    ChangeEnemyListWhenLose(survivors);
}

void LevelController::ChangeEnemyListWhenLose(const std::vector<const BaseEnemyObj*>& list) {
    // Emptied before the fighters are read, so the pointers passed in must not refer to objects
    // owned by ListEnemys.
    ListEnemys.clear();
    for (const BaseEnemyObj* fighter : list) {
        if (!fighter) continue;
        auto record = std::make_unique<BaseEnemyObj>();
        record->copyData(*fighter);
        ListEnemys.push_back(std::move(record));
    }
    SaveListInfo4Battle();
}

void LevelController::FinishBonus() {
    EndBonusMap();
    const int level = PlayerPrefsUtil::Level.Get();
    // The win that made the bonus due has already raised the level, so the event is named after
    // the one before: at level 4 it is level_003_bonus_win.
    kalvo::sdk::FIRhelper::logEvent(BonusWinEventName(SaturatingSub(level, 1)));
    Myapi::LogEventApi::Instance().logWinLevel(level, 1);
}

void LevelController::EndBonusMap() {
    PlayerPrefsUtil::memIdxbonusMap.Set(kNoBonus);
    ClearMapAndCastle();
    if (GameMaster* master = GameMaster::Instance) master->isBonusLevel = false;
    PlayerPrefsUtil::IsSecondPlay.Set(0);
    listCurr.clear();
}

std::string LevelController::BonusWinEventName(int level) {
    return engine::Format("level_{0:000}_bonus_win", level);
}

void LevelController::afterEditInfo4Display(float ab, float aar, float ap, float eb, float ear, float ep) {
    if (!ListEnemys.empty()) {
        // Only the first enemy takes the edited values; the others keep theirs.
        BaseEnemyObj& first = *ListEnemys.front();
        first.originBlood = first.blood = eb;
        first.armor = ear;
        first.power = ep;
    }
    if (!alliesInfo) alliesInfo = gameObject().AddComponent<BaseEnemyObj>();
    alliesInfo->originBlood = alliesInfo->blood = ab;
    alliesInfo->armor = aar;
    alliesInfo->power = ap;
    SaveListInfo4Battle();
}
