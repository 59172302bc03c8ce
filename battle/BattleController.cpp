/*
 * Runs the castle battle from the crowd's approach to the end panel. OnPreBattle fills both
 * crowds' records and balances them; OnBattleStart moves the fighters into formation and starts
 * DuelSequence, which switches the state to FIGHTING. From then on Update strikes and replaces the
 * fallen until CheckEnding finds a side empty and reports it. During the duel a living fighter is
 * in its side's crowd list and either waits in a listIdx4fighting list or is engaged in a fighted
 * list; damage reaches the engaged alone, yet comes from the whole opposing crowd.
 */
#include "battle/BattleController.h"

#include <algorithm>
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleEndings.h"
#include "battle/BattleFormation.h"
#include "battle/BossAnimator.h"
#include "battle/BossHealthBar.h"
#include "battle/CharacterAnimator.h"
#include "battle/CharactersDeathFX.h"
#include "battle/PoolEnemy.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/Saturating.h"
#include "core/Stats.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "core/WeaponInfo.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyStatus.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// The fog closes in to these distances over kFogSeconds when the castle comes near.
constexpr float kFogStart = 100.0f;
constexpr float kFogEnd = 130.0f;
constexpr float kFogSeconds = 2.0f;
// An engaged fighter's armour never takes more than this share of the damage it receives.
constexpr float kArmorShare = 0.6f;
// Stat levels from which the enemy refill may engage more enemies than allies wait.
constexpr int kAtkBonusLevel = 10;

// Scales the damage of both strikes and of the calibration, which must use the same value for its
// times to fit the duel; without a level controller it is 0.2.
float KSubBlood() {
    LevelController* builder = LevelController::Instance;
    return builder ? builder->kSubBlood : 0.2f;
}

// The level's own crowd comes first and the game master's is the second choice; null means that
// neither has one.
AlliesController* Crowd() {
    if (LevelController* builder = LevelController::Instance)
        if (AlliesController* crowd = builder->alliesController.Get()) return crowd;
    GameMaster* master = GameMaster::Instance;
    return master ? master->alliesController.Get() : nullptr;
}

// An anchor that is unset or already destroyed gives the fallback, for which the callers pass the
// castle's own position.
glm::vec3 PositionOr(const engine::Ref<engine::GameObject>& anchor, const glm::vec3& fallback) {
    return anchor ? anchor->transform().position() : fallback;
}

// Turns `fighter` over `seconds` to face `point` in the horizontal plane. A turn still running is
// dropped once the new one has taken its start: every frame the older turn writes first and the
// newer one overwrites it, so from then on nothing sees the older turn's rotation (a crowd retargets
// at every death, which would otherwise pile up a dozen turns per fighter).
void FacePoint(BaseEnemyObj& fighter, const glm::vec3& point, float seconds) {
    engine::Transform& body = fighter.transform();
    const glm::vec3 at = body.position();
    glm::vec3 level = point;
    // Taking the fighter's own height keeps the turn about the vertical axis; a point at the same
    // spot gives no direction, so the running turn is left alone.
    level.y = at.y;
    if (glm::length(level - at) < 1e-4f) return;
    fighter.aimTurn = engine::Tweens::LookAt(body, level, seconds).Supersede(fighter.aimTurn);
}

// Makes `ref` read `object`, leaving a handle that already does as it is.
void Point(BattleController::ObjectRef& ref, engine::GameObject& object) {
    if (!ref.Reads(&object)) ref = &object;
}

// A record added here starts with its five fields at 0, and the callers use the result without a
// null test.
BaseEnemyObj* RecordOf(engine::GameObject& member) {
    if (auto* record = member.GetComponent<BaseEnemyObj>()) return record;
    engine::Log::Debug("checkplay: crowd member '" + member.name() + "' has no fighter record; one is added");
    return member.AddComponent<BaseEnemyObj>();
}

// Drops every entry of `list` that reads the live object `record` (compared by address first, so
// the other entries' handles are not read).
template <class List, class T>
void RemoveEntries(List& list, const T* record) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [record](const auto& ref) { return ref.Reads(record); }),
        list.end());
}

void DropDead(BattleController::RecordList& list) {
    // Dead here means that the handle no longer reads an object; a fighter with no blood left that
    // still exists stays in the list.
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const BattleController::RecordRef& ref) { return !ref; }),
        list.end());
}

// DropDead, and the summed power of what is left (`BattleBalance::TotalsOfLive(list).dps` to the
// bit: the same sum in the same order), in one pass over the handles.
float DropDeadAndSumPower(BattleController::RecordList& list) {
    float power = 0.0f;
    // remove_if tests each entry exactly once but may copy the predicate, so the sum is kept
    // outside and captured by reference.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&power](const BattleController::RecordRef& ref) {
                                  const BaseEnemyObj* record = ref.Get();
                                  if (!record) return true;
                                  power += record->power;
                                  return false;
                              }),
               list.end());
    return power;
}

int AtkLevel() {
    if (PlayerStats* stats = PlayerStats::Instance) return stats->playerATK.level;
    // A damaged save (a level of 0 or below) holds the first level, as the economy reads it.
    return std::max(PlayerPrefsUtil::ATKLevel.Get(), 1);
}

}  // namespace

// ---- Lifecycle.

void BattleController::Start() {
    // The castle started last is the current one, which is why OnDestroy compares before it clears
    // the pointer.
    Instance = this;
    if (LevelController* builder = LevelController::Instance)
        if (AlliesController* crowd = builder->alliesController.Get())
            if (GameMaster* master = crowd->gameMaster.Get()) cameraController = master->cameraController;
    if (!cameraController && GameMaster::Instance) cameraController = GameMaster::Instance->cameraController;
    if (gateExplosion) gateExplosion->SetActive(false);
    if (winningEffect) winningEffect->SetActive(false);
    if (gate) gate->SetActive(true);
}

void BattleController::Update() {
    // The reports set gameStates to MENU, so this test also stops the duel after its ending and
    // keeps the result from being reported twice.
    GameMaster* master = GameMaster::Instance;
    if (!master || master->gameStates != GAME_STATES::ENDGAME ||
        master->endgameStates != ENDGAME_STATES::FIGHTING)
        return;
    Fight(engine::Time::deltaTime());
    CheckEnding();
}

void BattleController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // When the whole scene goes down the pool may be going as well, so nothing is handed back.
    if (scene().isTearingDown()) return;
    ReturnTroopers();
}

void BattleController::ReturnTroopers() {
    allyCrowd.clear();
    if (PoolEnemy* pool = PoolEnemy::Instance) {
        // Kind 0 marks what PrepareEnemies took from the pool; a boss is instantiated by SpawnBoss
        // instead and is merely forgotten here.
        for (size_t i = enemyCrowd.size(); i-- > 0;) {
            BaseEnemyObj* record = enemyCrowd[i].Get();
            if (record && record->typeEnemy == 0) pool->deSpawnEnemy(record);
        }
        pool->desSpawnAllUse();
    }
    enemyCrowd.clear();
}

CameraController* BattleController::Camera() const {
    if (CameraController* camera = cameraController.Get()) return camera;
    return GameMaster::Instance ? GameMaster::Instance->cameraController.Get() : nullptr;
}

// ---- Queries.

BattleBalance::Records BattleController::Live(const RecordList& list) {
    // The raw pointers keep the list's order, so index 0 is the first living member; they are
    // meant for use at once, before an object can be destroyed.
    BattleBalance::Records live;
    live.reserve(list.size());
    for (const RecordRef& ref : list)
        if (BaseEnemyObj* record = ref.Get()) live.push_back(record);
    return live;
}

float BattleController::GetAllyCrowdHP() const {
    return BattleBalance::TotalsOfLive(allyCrowd).hp;
}
float BattleController::GetAllyCrowdArmor() const {
    return BattleBalance::TotalsOfLive(allyCrowd).armor;
}
float BattleController::GetAllyCrowdDPS() const {
    return BattleBalance::TotalsOfLive(allyCrowd).dps;
}
float BattleController::GetEnemyCrowdHP() const {
    return BattleBalance::TotalsOfLive(enemyCrowd).hp;
}
float BattleController::GetEnemyCrowdArmor() const {
    return BattleBalance::TotalsOfLive(enemyCrowd).armor;
}
float BattleController::GetEnemyCrowdDPS() const {
    return BattleBalance::TotalsOfLive(enemyCrowd).dps;
}

bool BattleController::IsHero(const BaseEnemyObj* record) {
    // The hero is known by the start of his object's name alone, so renaming that object changes
    // his stats, the balancing and the enemy refill.
    return record && record->gameObject().name().starts_with(kHeroNamePrefix);
}

CharacterAnimator* BattleController::AnimatorOf(const BaseEnemyObj* record) {
    return record ? record->gameObject().GetComponent<CharacterAnimator>() : nullptr;
}

glm::vec3 BattleController::RunningDirection() {
    // Without the movement component the run goes along +Z, which matches the yaw of 0 in
    // RunningYaw.
    return AlliesMovement::Instance ? AlliesMovement::Instance->ForwardDirection : glm::vec3(0, 0, 1);
}

float BattleController::RunningYaw() {
    return AlliesMovement::Instance ? AlliesMovement::Instance->CurrentForwardUnityAngle : 0.0f;
}

// ---- First detector.

void BattleController::OnPreBattle() {
    // The order matters: PrepareAllies also empties the enemies' waiting list, which
    // PrepareEnemies then fills, and both balancing steps need the two crowds. The bar comes last
    // because it shows the scaled hit points.
    StartRoutine(FogChange());
    PrepareAllies();
    PrepareEnemies();
    BattleBalance::LogSides(Live(allyCrowd), Live(enemyCrowd), "");
    RebalanceSides();
    ScaleBossDisplay();
    ShowBossBar();
}

engine::Routine BattleController::FogChange() {
    float elapsed = 0.0f;
    while (elapsed < kFogSeconds) {
        elapsed += engine::Time::deltaTime();
        // The factor is the time passed so far, not the frame's share: at 0.5 seconds the
        // remaining distance halves in one frame, and from 1 second on the value lands on the
        // target. It works on the live settings, so it starts from whatever fog is in force.
        const float t = std::min(elapsed, 1.0f);
        float& start = engine::RenderSettings::fogStartDistance;
        float& end = engine::RenderSettings::fogEndDistance;
        start += (kFogStart - start) * t;
        end += (kFogEnd - end) * t;
        co_await engine::NextFrame();
    }
}

void BattleController::PrepareAllies() {
    // Clearing the lists lets them be rebuilt from the crowd; enemyCrowd is left alone because the
    // boss may already be in it.
    listIdx4fightingAlly.clear();
    listIdx4fightingEnemy.clear();
    allyCrowd.clear();
    AlliesController* crowd = Crowd();
    if (!crowd) {
        engine::Log::Debug("checkplay: castle '" + gameObject().name() + "' finds no crowd");
        return;
    }
    LevelController* builder = LevelController::Instance;
    // Without level data the crowd members keep the values their records have.
    const BaseEnemyObj* info = builder ? builder->alliesInfo.Get() : nullptr;
    PlayerStats* stats = PlayerStats::Instance;
    const Stats atk = stats ? stats->playerATK : Stats{};
    const Stats def = stats ? stats->playerDEF : Stats{};
    const float damage = stats ? static_cast<float>(stats->currentGunInfo.damage) : 0.0f;
    for (const auto& memberRef : crowd->AlliesCrowd) {
        engine::GameObject* member = memberRef.Get();
        if (!member) continue;
        BaseEnemyObj* record = RecordOf(*member);
        if (IsHero(record)) {
            // With defence level 3, defence value 20 and gun damage 50, blood starts at 35, armour
            // grows from 20 to 30, and blood gains half of that raised armour, 15, to end at 50.
            // Armour therefore has to be raised before blood.
            record->blood = 10.0f * static_cast<float>(def.level) + 5.0f;
            record->power = static_cast<float>(atk.value);
            record->armor = static_cast<float>(def.value);
            record->power += record->power * damage / 100.0f;
            record->armor += record->armor * damage / 100.0f;
            record->blood += record->armor * damage / 100.0f;
        } else if (info) {
            // Three fields are copied one by one; copyData would replace typeEnemy and originBlood
            // as well.
            record->blood = info->blood;
            record->power = info->power;
            record->armor = info->armor;
        }
        allyCrowd.emplace_back(record);
    }
}

void BattleController::PrepareEnemies() {
    // Takes in what the crowd holds before the troopers arrive, such as a boss put there by
    // SpawnBoss; troopers are appended after it, so it keeps index 0.
    for (const RecordRef& ref : enemyCrowd)
        if (ref) listIdx4fightingEnemy.push_back(ref);
    LevelController* builder = LevelController::Instance;
    if (!builder) return;
    const glm::vec3 left = PositionOr(leftSpawner, transform().position());
    const glm::vec3 right = PositionOr(rightSpawner, transform().position());
    PoolEnemy* pool = PoolEnemy::Instance;
    for (const auto& entry : builder->ListEnemys) {
        // Drawn before the entry is checked, so skipped entries use up a random number too; moving
        // the line would shift the later draws.
        const float t = engine::Random::Range(0.0f, 1.0f);
        if (!entry || entry->typeEnemy != 0) continue;
        if (!pool) {
            engine::Log::Debug("checkplay: castle '" + gameObject().name() +
                               "' has no enemy pool for its troopers");
            continue;
        }
        BaseEnemyObj* trooper = pool->spawnEnemy(left + (right - left) * t, &transform());
        if (!trooper) continue;
        // The entry in ListEnemys stays untouched: the trooper gets its own copy, and the battle
        // wears that one down.
        trooper->copyData(*entry);
        listIdx4fightingEnemy.emplace_back(trooper);
        enemyCrowd.emplace_back(trooper);
    }
}

void BattleController::RebalanceSides() {
    // Applies to first tries from level 9 on. It raises originBlood too, so on level 9 or 12
    // ScaleBossDisplay works with the raised value.
    if (PlayerPrefsUtil::IsSecondPlay.Get() != 0 || PlayerPrefsUtil::Level.Get() < 9) return;
    const BattleBalance::Records allies = Live(allyCrowd);
    const BattleBalance::Records enemies = Live(enemyCrowd);
    const bool heroFirst = !allies.empty() && IsHero(allies[0]);
    if (!BattleBalance::Rebalance(allies, enemies, heroFirst)) return;
    BattleBalance::LogSeparator();
    // The vectors hold pointers to the same records, so this second report shows the changed
    // numbers without collecting them again.
    BattleBalance::LogSides(allies, enemies, "after ", ", atb=");
    BattleBalance::LogSeparator();
}

void BattleController::ScaleBossDisplay() {
    const int level = PlayerPrefsUtil::Level.Get();
    // Levels 6, 9, 12 and so on pass on a first try; level 3 does not.
    if (level <= 3 || level % 3 != 0 || PlayerPrefsUtil::IsSecondPlay.Get() != 0) return;
    const BattleBalance::Records allies = Live(allyCrowd);
    const BattleBalance::Records enemies = Live(enemyCrowd);
    // A factor above 0 also proves that there is an enemy, so enemies[0] below needs no test of
    // its own.
    if (!(BattleBalance::ScaleBossDisplay(allies, enemies, level) > 0.0f)) return;
    BattleBalance::LogSeparator();
    BattleBalance::LogSides(allies, enemies, "after edit ");
    BattleBalance::LogSeparator();
    LevelController* builder = LevelController::Instance;
    if (!builder || allies.empty()) return;
    const BaseEnemyObj& a = *allies[0];
    const BaseEnemyObj& e = *enemies[0];
    builder->afterEditInfo4Display(a.blood, a.armor, a.power, e.blood, e.armor, e.power);
}

void BattleController::ShowBossBar() {
    hpBoss = BossHealthBar::Instance;
    BossHealthBar* bar = hpBoss.Get();
    // A bar of a boss that is not this castle's does not show this castle's enemies.
    if (bar && bar->gameObject().GetComponentInParent<BattleController>(true) != this) {
        // Forgetting the handle also keeps StrikeEnemies from writing to that bar.
        hpBoss.Reset();
        bar = nullptr;
    }
    if (!bar || enemyCrowd.empty() || !enemyCrowd[0]) return;
    bar->maxHealth = enemyCrowd[0]->originBlood;
    bar->currentHealth = enemyCrowd[0]->blood;
    bar->SetActiveHPbar();
}

// ---- Targets.

void BattleController::UpdateTargetsAlly() {
    AimAtRandom(allyCrowd, enemyCrowd, targetsMapAlly);
}

void BattleController::UpdateTargetsEnemy() {
    AimAtRandom(enemyCrowd, allyCrowd, targetsMapEnemy);
}

void BattleController::AimAtRandom(const RecordList& shooters, const RecordList& targets, TargetMap& map) {
    // The scratch vectors are kept between calls and so can reuse their memory; handles are
    // resolved once here, and the loop below works on plain pointers.
    aiming.shooters.clear();
    aiming.targets.clear();
    for (const RecordRef& ref : shooters)
        if (BaseEnemyObj* record = ref.Get()) aiming.shooters.push_back(record);
    for (const RecordRef& ref : targets)
        if (BaseEnemyObj* record = ref.Get()) aiming.targets.push_back(record);
    // With one side empty the map keeps its last pairs and no one turns.
    if (aiming.shooters.empty() || aiming.targets.empty()) return;
    // A turn starts at the next tween update, so no target moves while the shooters are aimed: each
    // target's position is read once, when it is first drawn.
    aiming.positions.resize(aiming.targets.size());
    aiming.positionRead.assign(aiming.targets.size(), false);
    // The map is rewritten in place: an entry that already reads its object keeps its handle (the
    // shooters mostly stand where they stood at the last aiming).
    map.resize(aiming.shooters.size());
    for (size_t i = 0; i < aiming.shooters.size(); ++i) {
        BaseEnemyObj* shooter = aiming.shooters[i];
        // Draws are independent, so several shooters may share a target. The pairs steer facing;
        // the strikes spread damage without reading them.
        const auto drawn =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(aiming.targets.size())));
        BaseEnemyObj* target = aiming.targets[drawn];
        if (!aiming.positionRead[drawn]) {
            aiming.positions[drawn] = target->transform().position();
            aiming.positionRead[drawn] = true;
        }
        Point(map[i].first, shooter->gameObject());
        Point(map[i].second, target->gameObject());
        FacePoint(*shooter, aiming.positions[drawn], Utilities::ENDGAME_AIMING_TIME);
    }
}

// ---- Second detector.

void BattleController::OnBattleStart(engine::Transform* allyCrowdAnchor) {
    // Entering the detector again must not deploy twice or start a second DuelSequence.
    if (isPreBattle) return;
    isPreBattle = true;
    if (AudioManager* audio = AudioManager::Instance) {
        audio->Stop("");
        audio->Play("BeforeTheFight", false);
    }
    // Has to be set before DeployAllies, which lays the formation around it.
    if (allyCrowdAnchor) deployingAlliesAnchor = &allyCrowdAnchor->gameObject();
    DeployAllies();
    DeployEnemies();
    engine::Log::Debug(engine::Format("checkplay: type battle={0}", PlayerPrefsUtil::TypeBattleFight.Get()));
    StartRoutine(DuelSequence());
}

void BattleController::DeployAllies() {
    // Built afresh from the crowd as it is now, since members may have come or gone after
    // OnPreBattle; the stats given there stay in the records.
    allyCrowd.clear();
    listIdx4fightingAlly.clear();
    if (AlliesController* crowd = Crowd()) {
        for (const auto& memberRef : crowd->AlliesCrowd) {
            if (engine::GameObject* member = memberRef.Get()) {
                BaseEnemyObj* record = RecordOf(*member);
                allyCrowd.emplace_back(record);
                listIdx4fightingAlly.emplace_back(record);
            }
        }
    }
    const glm::vec3 anchor = PositionOr(deployingAlliesAnchor, transform().position());
    deployingAlliesPositions =
        BattleFormation::Lay(anchor, RunningDirection(), static_cast<int>(allyCrowd.size()), rowSizeAlly,
                             gameObject().name() + " allies");
    if (CameraController* camera = Camera()) camera->RecordBattleScene();
    // The smaller count guards both indexes if the formation and the crowd differ in size.
    const int n = static_cast<int>(std::min(deployingAlliesPositions.size(), allyCrowd.size()));
    for (int i = n - 1; i >= 0; --i) {
        BaseEnemyObj* ally = allyCrowd[static_cast<size_t>(i)].Get();
        if (!ally) continue;
        engine::Transform& body = ally->transform();
        const float seconds =
            glm::distance(body.position(), deployingAlliesPositions[static_cast<size_t>(i)]) /
            Utilities::CROWD_STANDARD_MOVING_SPEED;
        // The tween may outlast the fighter, so the callback holds a handle and not a pointer; a
        // destroyed fighter gives null, which AnimatorOf passes on.
        const engine::Ref<BaseEnemyObj> ref = ally;
        engine::Tweens::Move(body, deployingAlliesPositions[static_cast<size_t>(n - 1 - i)], seconds)
            .OnComplete([ref] {
                if (CharacterAnimator* animator = AnimatorOf(ref.Get())) animator->OnShoot1Trigger(false);
            });
    }
}

void BattleController::DeployEnemies() {
    const glm::vec3 anchor = PositionOr(deployingEnemiesAnchor, transform().position());
    deployingEnemiesPositions =
        BattleFormation::Lay(anchor, RunningDirection(), static_cast<int>(enemyCrowd.size()), rowSizeEnemy,
                             gameObject().name() + " enemies");
    const size_t n = std::min(deployingEnemiesPositions.size(), enemyCrowd.size());
    for (size_t j = 0; j < n; ++j) {
        BaseEnemyObj* enemy = enemyCrowd[j].Get();
        if (!enemy) continue;
        if (CharacterAnimator* animator = AnimatorOf(enemy)) animator->OnRunTrigger(false);
        engine::Transform& body = enemy->transform();
        // The share scales the walking speed, so a share of 0.5 would double the seconds.
        const float seconds = glm::distance(body.position(), deployingEnemiesPositions[j]) /
                              (Utilities::CROWD_STANDARD_MOVING_SPEED * kEnemyDeploySpeedShare);
        const engine::Ref<BaseEnemyObj> ref = enemy;
        engine::Tweens::Move(body, deployingEnemiesPositions[j], seconds).OnComplete([ref] {
            if (CharacterAnimator* animator = AnimatorOf(ref.Get())) animator->OnShoot1Trigger(false);
        });
    }
}

engine::Routine BattleController::DuelSequence() {
    // This first aiming covers the pause; the second one, after it, leaves out fighters that were
    // destroyed meanwhile.
    UpdateTargetsAlly();
    UpdateTargetsEnemy();
    co_await engine::Wait(kAimingSeconds);

    if (AudioManager* audio = AudioManager::Instance) audio->Stop("");
    // Apart from the comeback below, these totals stay fixed through a type 1 duel, where Fight
    // divides them among the engaged instead of using the current power.
    totalPowerAllies = GetAllyCrowdDPS();
    totalPowerEnemies = GetEnemyCrowdDPS();
    // Update may strike from now on. Nothing suspends before the end of the first wave, so Fight
    // finds the lists cleared and that wave already called up.
    if (GameMaster* master = GameMaster::Instance) master->endgameStates = ENDGAME_STATES::FIGHTING;
    listAllyfighted.clear();
    listEnemyfighted.clear();
    DropDeadRecords();
    UpdateTargetsAlly();
    UpdateTargetsEnemy();
    totalTimeBattle = 0.0f;

    const bool secondPlay = PlayerPrefsUtil::IsSecondPlay.Get() != 0;
    const int level = PlayerPrefsUtil::Level.Get();
    // Calibration reads the power before a comeback, so the raised boss power does not enter the
    // tempo range.
    if (PlayerPrefsUtil::TypeBattleFight.Get() == 1)
        BattleBalance::Calibrate(tempo, Live(allyCrowd), Live(enemyCrowd), totalPowerAllies,
                                 totalPowerEnemies, KSubBlood(), secondPlay, level);
    engine::Log::Debug(engine::Format("checkplay: battle toa={0}, toe={1}",
                                      static_cast<int>(listIdx4fightingAlly.size()),
                                      static_cast<int>(listIdx4fightingEnemy.size())));
    // The comeback changes the boss's record alone, so the stored total must be summed again or a
    // type 1 duel would not feel it.
    if (secondPlay && level % 3 == 0 && BattleBalance::BossComeback(Live(allyCrowd), Live(enemyCrowd)))
        totalPowerEnemies = GetEnemyCrowdDPS();

    for (int wave = 0; wave < kEngagementWaves; ++wave) {
        // The first wave goes in at once, the later ones kWaveInterval apart; the refills' own
        // limits can turn a wave down.
        if (wave > 0) co_await engine::Wait(kWaveInterval);
        RefillAlly(1);
        RefillEnemy(1);
    }
}

BattleController::LivePower BattleController::DropDeadRecords() {
    LivePower power;
    // Counts the whole living crowd, those still waiting included, because Fight draws its damage
    // from everyone.
    power.enemies = DropDeadAndSumPower(enemyCrowd);
    power.allies = DropDeadAndSumPower(allyCrowd);
    DropDead(listIdx4fightingAlly);
    DropDead(listIdx4fightingEnemy);
    DropDead(listAllyfighted);
    DropDead(listEnemyfighted);
    return power;
}

// ---- The duel.

void BattleController::Fight(float dt) {
    // Must come first: the strikes dereference the engaged handles without a test.
    const LivePower power = DropDeadRecords();
    const float allyPower = power.allies;
    const float enemyPower = power.enemies;
    const int a = static_cast<int>(listEnemyfighted.size());
    const int b = static_cast<int>(listAllyfighted.size());
    float k = 1.0f;
    float toEnemy = 1.0f;
    float toAlly = 1.0f;
    // In type 1 the damage comes from the stored totals and does not sink with losses, while the
    // tempo follows the current power; otherwise damage follows the current power at tempo 1.
    if (PlayerPrefsUtil::TypeBattleFight.Get() == 1) {
        k = BattleBalance::FrameTempo(tempo, std::max(allyPower, enemyPower));
        // A side's power is shared evenly: 120 over three engaged enemies makes 40 for each. With
        // none engaged the value stays 1 and goes unused, as the strike loop has nothing to visit.
        if (a >= 1) toEnemy = totalPowerAllies / static_cast<float>(a);
        if (b >= 1) toAlly = totalPowerEnemies / static_cast<float>(b);
    } else {
        if (a >= 1) toEnemy = allyPower / static_cast<float>(a);
        if (b >= 1) toAlly = enemyPower / static_cast<float>(b);
    }
    totalTimeBattle += dt;
    // Both shares were fixed above, so an enemy that falls in this frame still deals its part.
    // Enemies go first because StrikeAllies checks whether enemyCrowd has become empty.
    const int enemiesDied = StrikeEnemies(k, toEnemy, dt);
    const int alliesDied = StrikeAllies(k, toAlly, dt);
    EngageAfterDeaths(enemiesDied, alliesDied);
}

int BattleController::StrikeEnemies(float k, float damage, float dt) {
    const float kSubBlood = KSubBlood();
    int died = 0;
    // Going backwards lets the erase below shift just the entries already visited.
    for (size_t i = listEnemyfighted.size(); i-- > 0;) {
        BaseEnemyObj* enemy = listEnemyfighted[i].Get();
        // With k 1, damage 40 and armour 30 the cap allows 24, so at kSubBlood 0.2 the fighter
        // loses 16 * 0.2 = 3.2 hit points per second; at least 40 percent of the damage gets past
        // the armour.
        enemy->blood -= k * dt * (damage - std::min(enemy->armor, kArmorShare * damage)) * kSubBlood;
        if (i == 0) {
            if (BossHealthBar* bar = hpBoss.Get()) {
                bar->SetActiveHPbar();
                bar->maxHealth = enemy->originBlood;
                bar->currentHealth = enemy->blood;
                if (enemy->blood <= 0.0f) bar->DestroyBar();
            }
        }
        if (enemy->blood > 0.0f) continue;
        if (auto* boss = enemy->gameObject().GetComponent<BossAnimator>()) {
            boss->OnDeadTrigger();
        } else if (auto* death = enemy->gameObject().GetComponent<CharactersDeathFX>()) {
            death->DisplayDeathFX(CharactersDeathFX::CharType::Enemy);
        }
        // Leaving the crowd is what ends this fighter's power and lets CheckEnding see an empty
        // side.
        RemoveEntries(enemyCrowd, enemy);
        listEnemyfighted.erase(listEnemyfighted.begin() + static_cast<std::ptrdiff_t>(i));
        ++died;
    }
    return died;
}

int BattleController::StrikeAllies(float k, float damage, float dt) {
    const float kSubBlood = KSubBlood();
    AlliesController* crowd = Crowd();
    int died = 0;
    for (size_t i = listAllyfighted.size(); i-- > 0;) {
        BaseEnemyObj* ally = listAllyfighted[i].Get();
        ally->blood -= k * dt * (damage - std::min(ally->armor, kArmorShare * damage)) * kSubBlood;
        if (ally->blood > 0.0f) continue;
        // The last ally outlives a frame in which the last enemy fell.
        if (enemyCrowd.empty() && allyCrowd.size() < 2) continue;
        engine::GameObject& body = ally->gameObject();
        if (auto* status = body.GetComponent<AllyStatus>()) status->isDeath = true;
        if (auto* death = body.GetComponent<CharactersDeathFX>()) {
            death->DisplayDeathFX(CharactersDeathFX::CharType::Allied);
        } else {
            body.SetActive(false);
        }
        RemoveEntries(allyCrowd, ally);
        // The runner's crowd keeps its own list of bodies, which would otherwise still count the
        // fallen member.
        if (crowd) RemoveEntries(crowd->AlliesCrowd, &body);
        listAllyfighted.erase(listAllyfighted.begin() + static_cast<std::ptrdiff_t>(i));
        ++died;
    }
    return died;
}

void BattleController::EngageAfterDeaths(int enemiesDied, int alliesDied) {
    // The survivors of the other side turn to new targets, and as many waiting fighters as fell
    // may move up, within the refill's limits.
    if (enemiesDied > 0) {
        UpdateTargetsAlly();
        RefillEnemy(enemiesDied);
    }
    if (alliesDied > 0) {
        UpdateTargetsEnemy();
        RefillAlly(alliesDied);
    }
}

void BattleController::RefillAlly(int count) {
    if (count < 1) return;
    DropDead(listIdx4fightingAlly);
    DropDead(listIdx4fightingEnemy);
    const int level = PlayerPrefsUtil::Level.Get();
    const size_t engaged = listAllyfighted.size();
    // Off the boss levels nobody enters once the engaged allies outnumber the waiting enemies, for
    // example 4 against 3. On level 6 the entry closes when more than 6 / 3 = 2 are engaged; boss
    // levels from 12 on have no such limit. The test runs once, before the loop, so a count above
    // 1 may overshoot it.
    if (level % 3 != 0) {
        if (engaged > listIdx4fightingEnemy.size()) return;
    } else if (level < 10) {
        if (engaged > static_cast<size_t>(std::max(level / 3, 0))) return;
    }
    for (int moved = 0; moved < count && !listIdx4fightingAlly.empty(); ++moved) {
        const int size = static_cast<int>(listIdx4fightingAlly.size());
        // While five or more wait, member 0 (normally the hero) keeps waiting.
        const int index = size >= 5 ? engine::Random::Range(1, size) : engine::Random::Range(0, size);
        // The fighter moves from the waiting to the engaged list, so it cannot be drawn a second
        // time.
        listAllyfighted.push_back(listIdx4fightingAlly[static_cast<size_t>(index)]);
        listIdx4fightingAlly.erase(listIdx4fightingAlly.begin() + index);
    }
}

void BattleController::RefillEnemy(int count) {
    if (count < 1) return;
    DropDead(listIdx4fightingAlly);
    DropDead(listIdx4fightingEnemy);
    // The more allies still wait, the more enemies may be engaged, and a leading hero with attack
    // level 25 adds 25 / 10 = 2. With 3 allies waiting the limit is 5, and a sixth enemy may still
    // enter, since the test below refuses above the limit.
    size_t limit = listIdx4fightingAlly.size();
    const int atk = AtkLevel();
    if (!allyCrowd.empty() && IsHero(allyCrowd[0].Get()) && atk >= kAtkBonusLevel)
        limit += static_cast<size_t>(atk / kAtkBonusLevel);
    if (listEnemyfighted.size() > limit) return;
    for (int moved = 0; moved < count && !listIdx4fightingEnemy.empty(); ++moved) {
        const int size = static_cast<int>(listIdx4fightingEnemy.size());
        const int index = engine::Random::Range(0, size);
        listEnemyfighted.push_back(listIdx4fightingEnemy[static_cast<size_t>(index)]);
        listIdx4fightingEnemy.erase(listIdx4fightingEnemy.begin() + index);
    }
}

// ---- Endings.

bool BattleController::CheckEnding() {
    DropDead(enemyCrowd);
    DropDead(allyCrowd);
    if (!enemyCrowd.empty() && !allyCrowd.empty()) return false;
    // An empty enemy side counts as a win even if no ally is left either.
    if (!enemyCrowd.empty()) {
        ReportLoss();
    } else {
        ReportWin();
    }
    return true;
}

void BattleController::ReportLoss() {
    using namespace kalvo::sdk;
    const int level = PlayerPrefsUtil::Level.Get();
    // Leaving ENDGAME is what stops Update from calling Fight again.
    if (GameMaster* master = GameMaster::Instance) master->gameStates = GAME_STATES::MENU;
    Myapi::LogEventApi::Instance().logLoseLevel(level, 0);
    FIRhelper::logEvent(engine::Format("level_{0:000}_lose", level));
    AnalyticCommonParam::Add(AnalyticCommonParam::battleLose, 1);
    AdjustHelper::LogEvent(AdjustEventName::Level_Fail, {{"level_fail", std::to_string(level)}});
    engine::Log::Debug("checkplay: totalTimeBattle=" + engine::FormatGeneral(totalTimeBattle));
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("LoseWithLaugh", 1.0f);
    if (LevelController* builder = LevelController::Instance) {
        // A vector of pointers does not convert to one of const pointers, so the survivors are
        // copied over, in the crowd's order.
        std::vector<const BaseEnemyObj*> survivors;
        for (const BaseEnemyObj* record : Live(enemyCrowd))
            survivors.push_back(record);
        builder->OnFightingLose(survivors);
    }
    GameHelper::Vibrate(Type_vibreate::Vib_Heavy);
    if (CameraController* camera = Camera()) camera->RecordLoseScene();
    // Allows one panel for this ending; OpenEndPanelOnce raises the flag again.
    endingPanelOpen = false;
    StartRoutine(BattleEndings::EnemiesDance(*this));
}

void BattleController::ReportWin() {
    using namespace kalvo::sdk;
    const int level = PlayerPrefsUtil::Level.Get();
    if (GameMaster* master = GameMaster::Instance) master->gameStates = GAME_STATES::MENU;
    FIRhelper::logEvent(engine::Format("level_{0:000}_win", level));
    AdjustHelper::LogEvent(AdjustEventName::Level_Pass,
                           {{"count_play", std::to_string(AnalyticCommonParam::countPlayCurrLevel.Get())}});
    Myapi::LogEventApi::Instance().logWinLevel(level, 0);
    engine::Log::Debug("checkplay: totalTimeBattle=" + engine::FormatGeneral(totalTimeBattle));
    if (LevelController* builder = LevelController::Instance) builder->OnWinning();
    GameHelper::Vibrate(Type_vibreate::Vib_Heavy);
    endingPanelOpen = false;
    // The closing scene runs on as a routine of this castle, so the report does not wait for it to
    // finish.
    StartRoutine(BattleEndings::InvadeCastle(*this));
}

void BattleController::ShowEndingInterstitial(bool isWin) {
    using kalvo::sdk::AD_State;
    const int level = PlayerPrefsUtil::Level.Get();
    // The ad can outlive the castle, so the callback holds a handle and gives up when the castle
    // is gone.
    const engine::Ref<BattleController> self = this;
    kalvo::sdk::AdCallBack done = [self, isWin](AD_State state) {
        BattleController* battle = self.Get();
        if (!battle) return;
        if (isWin) {
            battle->OnWinInterstitialDone(state);
        } else {
            battle->OnLoseInterstitialDone(state);
        }
    };
    const std::string place = isWin ? "Win" : "Lose";
    bool shown = false;
    // A set requestInterstitial takes the place of the ad helper; one branch at most runs, so done
    // is moved from no more than once.
    if (requestInterstitial) {
        shown = requestInterstitial(false, SaturatingSub(level, 1), place, true, std::move(done));
    } else if (kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance) {
        shown = ads->showFull(false, SaturatingSub(level, 1), place, true, std::move(done));
    }
    // With no ad on screen the panel opens now; if a callback arrives all the same,
    // endingPanelOpen stops a second panel.
    if (!shown) OpenEndPanelOnce(isWin);
}

namespace {

bool ClosesEnding(kalvo::sdk::AD_State state) {
    using kalvo::sdk::AD_State;
    // A failure and a missed callback count as an end as well, or the player could be left without
    // a panel; other states open nothing.
    return state == AD_State::AD_SHOW_FAIL || state == AD_State::AD_SHOW_MISS_CB ||
           state == AD_State::AD_CLOSE;
}

}  // namespace

void BattleController::OnWinInterstitialDone(kalvo::sdk::AD_State state) {
    if (ClosesEnding(state)) OpenEndPanelOnce(true);
}

void BattleController::OnLoseInterstitialDone(kalvo::sdk::AD_State state) {
    if (ClosesEnding(state)) OpenEndPanelOnce(false);
}

void BattleController::OpenEndPanelOnce(bool isWin) {
    // The ad service may report a missed callback and then a late close for one interstitial.
    if (endingPanelOpen) return;
    // Raised before the UI call, so a callback that arrives during that call finds it set.
    endingPanelOpen = true;
    ++panelsOpened;
    if (UIController* ui = UIController::Instance) ui->OpenEndGamePanel(isWin, false);
}

// ---- Boss.

glm::vec3 BattleController::BossDirection(bool specialCase, const glm::vec3& forward, float angle) {
    if (!specialCase) return forward;
    // The comparisons are exact, so just 0, 90 and -90 have a direction; another angle gives the
    // zero vector, and SpawnBoss then places the boss on the anchor itself.
    if (angle == 0.0f) return {0.0f, 0.0f, 1.0f};
    if (angle == 90.0f) return {1.0f, 0.0f, 0.0f};
    if (angle == -90.0f) return {-1.0f, 0.0f, 0.0f};
    return glm::vec3(0.0f);
}

void BattleController::SpawnBoss(bool specialCase, const BaseEnemyObj& data,
                                 const glm::vec3& tempoForwardDirection, float tempoDirectionUnityAngle) {
    if (!bossPrefab) {
        engine::Log::Debug("checkplay: castle '" + gameObject().name() + "' has no boss template");
        return;
    }
    const glm::vec3 dir = BossDirection(specialCase, tempoForwardDirection, tempoDirectionUnityAngle);
    const glm::vec3 at = PositionOr(deployingEnemiesAnchor, transform().position()) + kBossDistance * dir;
    // Half a turn from the running direction makes the boss face the arriving crowd: a yaw of 90
    // becomes 270.
    const glm::quat facing = engine::EulerToQuat({0.0f, tempoDirectionUnityAngle + 180.0f, 0.0f});
    engine::GameObject* boss = engine::Instantiate(bossPrefab, at, facing, &transform());
    if (!boss) return;
    BaseEnemyObj* record = boss->GetComponent<BaseEnemyObj>();
    if (!record) record = boss->AddComponent<BaseEnemyObj>();
    record->copyData(data);
    // Index 0 is where the balancing and the health bar look for the boss. This has to happen
    // before OnPreBattle, which copies enemyCrowd into the waiting list; a boss added later would
    // not be engaged.
    enemyCrowd.insert(enemyCrowd.begin(), record);
}
