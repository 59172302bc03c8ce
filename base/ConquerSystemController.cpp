/*
 * Runs a conquest battle from loading the opponent's base to handing over the result.
 * LoadInfoBattle clears the last battle, copies the opponent's base and deploys both sides;
 * StartBattle then starts a timed sequence that balances the sides, runs them together and sets
 * isStarted. From there Update gives the fighters targets each frame until one side's list is
 * empty. The end sequence brings down the remaining towers after a win, and Finish settles loot,
 * losses and the record. The two fighter lists are the shared state: their front entry leads the
 * camera, and their sizes decide the outcome.
 */
#include "base/ConquerSystemController.h"

#include <algorithm>
#include <climits>

#include <glm/gtc/quaternion.hpp>

#include "base/BuildingInfo.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/DefendTower.h"
#include "base/HeroBuilding.h"
#include "base/MainBuilding.h"
#include "base/PlayerBuilding.h"
#include "base/WarriorBuilding.h"
#include "base/WarriorObj.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/media/RenderSettings.h"
#include "engine/media/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "sdk/FIRhelper.h"
#include "sdk/FlagManager.h"
#include "server/ApiIdentity.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Loot: the share of the opponent's coins in per cent, and its bounds for rich and poor opponents
// (the share compared is coins × per cent).
constexpr int kMinLootPercent = 30;
constexpr int kMaxLootPercent = 49;
// Shares are in hundredths of a coin, since the percentage is not yet divided out: this bound
// stands for 500,000 coins, one above the largest loot.
constexpr long long kRichShare = 50'000'000;
// Stands for 801 coins, so a loot computed from the share is never below 801, just above the
// lowest drawn one.
constexpr long long kPoorShare = 80'100;
constexpr int kRichLootMin = 100'000;
constexpr int kRichLootMax = 499'999;
constexpr int kPoorLootMin = 800;
constexpr int kPoorLootMax = 1'499;
// Formations: places per row and spacing across; fighters' scales.
constexpr int kFormationRow = 9;
constexpr float kFormationAcross = 1.5f;
constexpr float kHeroScale = 7.0f;
constexpr float kWarriorScale = 5.0f;
// Balancing: sides whose powers differ this many times are evened out, by at most this factor;
// even sides strike this much faster, and each death speeds up the rest of its side.
constexpr long long kBuffRatio = 3;
constexpr float kMaxBuff = 3.0f;
constexpr float kEvenSidesFaster = 0.5f;
constexpr float kDeathFaster = 0.05f;

// Gives null for a name that is not found. Callers live with that: a missing spawn point becomes
// the controller's own position, and a missing move point a run of no distance.
engine::GameObject* ChildNamed(engine::GameObject& root, std::string_view name) {
    engine::Transform* child = root.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// For 10,000 coins at 40 per cent the share is 400,000, between the bounds, so the loot is 4,000.
// For 2,000 coins at 40 it is 80,000, below 80,100, so 800 to 1,499 is drawn. For 2,000,000 coins
// at 30 it is 60,000,000, so 100,000 to 499,999 is drawn. Negative coins count as 0 and take the
// poor draw.
int ConquerSystemController::Loot(int coins, int percent) {
    // 64 bits: a rich opponent's coins times the share overflow an int.
    const long long share = static_cast<long long>(std::max(coins, 0)) * percent;
    if (share >= kRichShare) return engine::Random::Range(kRichLootMin, kRichLootMax + 1);
    if (share < kPoorShare) return engine::Random::Range(kPoorLootMin, kPoorLootMax + 1);
    // Fits an int: the largest share that gets here is 49,999,999, which gives 499,999.
    return static_cast<int>(share / 100);
}

int ConquerSystemController::DrawLoot(int coins) {
    // The upper bound is exclusive, hence the + 1: the share runs from 30 to 49 per cent, so
    // 10,000 coins yield 3,000 to 4,900.
    return Loot(coins, engine::Random::Range(kMinLootPercent, kMaxLootPercent + 1));
}

// Builds the opponent's record as JSON text, one entry for each tower still alive, such as
// {"id":3,"level":2,"levellost":0}. It reads otherCoin and otherCoinLost from the GameMaster, so
// Finish must set them first. The result stays in dataOtherPlayer, which Finish then queues.
void ConquerSystemController::SaveBuildingOtherPlayer(bool isWin) {
    GameMaster* master = GameMaster::Instance;
    const PlayerBuilding* base = otherBuilding.Get();
    int power = 0;
    std::string record = "{\"playerbuilding\":[";
    bool first = true;
    for (std::size_t i = 0; i < listAnchor.size(); ++i) {
        const BuildingInfo* tower = listAnchor[i].Get();
        if (!tower) continue;
        // A flag rather than the index decides on the comma, because towers that are gone are
        // skipped and the first entry written need not be index 0.
        if (!first) record += ',';
        first = false;
        // A loss reports the base as loaded, also when a failed walk brought towers down.
        const int level = isWin || i >= loadedLevels.size() ? tower->level : loadedLevels[i];
        record +=
            engine::Format(R"({{"id":{0},"level":{1},"levellost":{2}}})", tower->type, level, isWin ? 1 : 0);
        power = base ? base->getTotalPower() : 0;
    }
    const int coins = master ? std::max(master->otherCoin, 0) : 0;
    const int coinLost = master ? master->otherCoinLost : 0;
    record += engine::Format(R"(],"currentcoin":{0},"coinlost":{1},"attack":{2},"status":1}})", coins,
                             coinLost, power);
    dataOtherPlayer = record;
    if (master) master->otherAttackAfterBattle = power;
    engine::Log::Debug("other :" + record);
    engine::Log::Debug("attackAfter: " + std::to_string(power));
}

// Fighters are destroyed through the lists, so the lists are emptied only afterwards. The anchors
// are children of the opponent's base and are dropped together with it. Clearing isStarted stops
// Update from handing out targets until the next start sequence has finished.
void ConquerSystemController::ClearBattle() {
    if (!scene().isTearingDown()) shots.ReturnAll();
    ForEachFighter([this](WarriorObj& fighter) { scene().Destroy(&fighter.gameObject()); });
    listAlly.clear();
    listEnemy.clear();
    if (PlayerBuilding* base = otherBuilding.Get()) scene().Destroy(&base->gameObject());
    otherBuilding = nullptr;
    listAnchor.clear();
    anchorAllySpawn = anchorAllyMove = anchorEnemySpawn = anchorEnemyMove = nullptr;
    endAnchor.clear();
    anchorPosDeploy.clear();
    isStarted = false;
}

void ConquerSystemController::LoadInfoBattle(const InfoOtherPlayer& otherPlayer) {
    ClearBattle();
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
    totalTimeFight = 0.0f;
    isEnd = isDance = isStarted = false;
    // Seeded anew for each battle, so the shooting fades drawn in TakeDown follow the same
    // sequence every time.
    looksRandom.Seed(kLooksSeed);
    otherPlayerObj = otherPlayer;
    if (GameMaster* master = GameMaster::Instance) master->otherUserId = otherPlayer.otherPlayerID;
    if (BuildingSystem* system = BuildingSystem::Instance)
        if (BuildingPanel* panel = system->buildingPanel.Get()) panel->gameObject().SetActive(true);

    const int world = otherPlayer.otherCurrentworld;
    const std::string path = "Building/World" + std::to_string(world);
    // The world number comes from the opponent's data, so it is looked up before loading. An
    // unknown world gives an empty template and ends in the log line below, with no towers and no
    // fighters.
    const engine::Template source =
        engine::TemplateRegistry::Contains(path) ? engine::TemplateRegistry::Load(path) : engine::Template();
    engine::GameObject* copy = engine::Instantiate(source, &transform());
    PlayerBuilding* base = copy ? copy->GetComponent<PlayerBuilding>() : nullptr;
    if (!base) {
        engine::Log::Debug("conquest: " + otherPlayer.otherPlayerName + " (" + otherPlayer.otherPlayerID +
                           "): no base for world " + std::to_string(world) + "; nothing is loaded");
        if (copy) scene().Destroy(copy);
        return;
    }
    otherBuilding = base;
    // Must be set before DeployEnemyChar, which takes the number of defenders from it.
    base->defendWarrior = otherPlayer.otherDefendWarrior;
    loadedLevels.clear();
    for (const engine::Ref<BuildingInfo>& building : base->listBuilding) {
        BuildingInfo* tower = building.Get();
        if (!tower) continue;
        // Records are matched by type, not by position. A tower without a record keeps the
        // template's state, and if a type occurs twice the later record is applied last.
        for (const OtherBuilding& record : otherPlayer.buildingInfos)
            if (record.type == tower->type) tower->LoadBuilding(record.level, world, 0);
        // Both lists grow together, so an index means the same tower in each when a loss is
        // reported. Anchor looks towers up by position, so the template must list them in type
        // order from 0, without gaps.
        listAnchor.push_back(building);
        loadedLevels.push_back(tower->level);
    }
    anchorAllySpawn = ChildNamed(*copy, "SpawnPointAlly");
    anchorAllyMove = ChildNamed(*copy, "MovePointAlly");
    anchorEnemySpawn = ChildNamed(*copy, "SpawnPointEnemy");
    anchorEnemyMove = ChildNamed(*copy, "MovePointEnemy");
    if (engine::GameObject* endPath = ChildNamed(*copy, "EndPath"))
        for (int i = 0; i < endPath->transform().childCount(); ++i)
            endAnchor.emplace_back(&endPath->transform().GetChild(i)->gameObject());
    // Deployment comes last because it reads health and damage from the towers loaded above and
    // needs the spawn anchors.
    DeployAllyChar();
    DeployEnemyChar();
}

// ---- Deployment.

WarriorObj* ConquerSystemController::Spawn(const engine::Template& source, const glm::vec3& at, float yaw,
                                           float scale, int health, int damage, int type) {
    engine::GameObject* copy =
        engine::Instantiate(source, at, glm::quat(glm::radians(glm::vec3{0.0f, yaw, 0.0f})), &transform());
    WarriorObj* fighter = copy ? copy->GetComponent<WarriorObj>() : nullptr;
    if (!fighter) {
        engine::Log::Debug("conquest: the fighter template " + source.path() + " holds no fighter");
        if (copy) scene().Destroy(copy);
        return nullptr;
    }
    copy->transform().SetLocalScale(glm::vec3(scale));
    fighter->health = static_cast<float>(health);
    fighter->damage = static_cast<float>(damage);
    fighter->type = type;
    return fighter;
}

// The hero is added first, which makes it the front entry that the camera follows. When it falls,
// the next fighter in the list takes over that role.
void ConquerSystemController::DeploySide(const Side& side, PlayerBuilding& base,
                                         std::vector<engine::Ref<WarriorObj>>& fighters) {
    const std::vector<glm::vec3> places =
        base.DeloyPosition(side.spawn, side.count, kFormationRow, kFormationAcross, 1.0f);
    // The hero stands one unit plus a unit per full row behind its fighters.
    const glm::vec3 behind{0.0f, 0.0f, 1.0f + static_cast<float>(side.count / kFormationRow)};
    const float yaw = side.type == 0 ? 0.0f : 180.0f;
    const glm::vec3 heroAt = side.type == 0 ? side.spawn - behind : side.spawn + behind;
    if (WarriorObj* fighter =
            Spawn(*side.heroPrefab, heroAt, yaw, kHeroScale, side.heroHealth, side.heroDamage, side.type))
        fighters.emplace_back(fighter);
    for (const glm::vec3& place : places)
        if (WarriorObj* fighter = Spawn(*side.warriorPrefab, place, yaw, kWarriorScale, side.warriorHealth,
                                        side.warriorDamage, side.type))
            fighters.emplace_back(fighter);
}

// The main tower supplies the hero's strength and the hero tower that of the warriors. A tower
// that is missing or of another class leaves its values at 0, and the fighters are still deployed.
void ConquerSystemController::DeployAllyChar() {
    BuildingSystem* system = BuildingSystem::Instance;
    PlayerBuilding* own = system ? system->playerBuilding.Get() : nullptr;
    if (!own) {
        engine::Log::Debug("conquest: the player's base is not loaded; no attackers");
        return;
    }
    const auto* main = dynamic_cast<const MainBuilding*>(own->BuildingOfType(0));
    const auto* hero = dynamic_cast<const HeroBuilding*>(own->BuildingOfType(2));
    Side side;
    side.heroPrefab = &heroPrefab;
    side.warriorPrefab = &allyPrefab;
    side.spawn = anchorAllySpawn ? anchorAllySpawn->transform().position() : transform().position();
    side.count = own->attackWarrior;
    side.heroHealth = main ? main->heroHealth : 0;
    side.heroDamage = main ? main->heroDamage : 0;
    side.warriorHealth = hero ? hero->warriorAttackHealth : 0;
    side.warriorDamage = hero ? hero->warriorAttackDamage : 0;
    side.type = 0;
    DeploySide(side, *own, listAlly);
    // Counts the fighters actually created, hero included. Finish relies on this when it takes one
    // off for the warriors' number and when it works out the losses.
    allyCountMax = static_cast<int>(listAlly.size());
}

// Mirrors the attackers, except that the warriors' strength comes from the warrior tower of type
// 1. A negative number of defenders is taken as 0, which leaves the hero alone.
void ConquerSystemController::DeployEnemyChar() {
    PlayerBuilding* base = otherBuilding.Get();
    if (!base) return;
    const auto* main = dynamic_cast<const MainBuilding*>(base->BuildingOfType(0));
    const auto* warriors = dynamic_cast<const WarriorBuilding*>(base->BuildingOfType(1));
    Side side;
    side.heroPrefab = &otherHeroPrefab;
    side.warriorPrefab = &enemyPrefab;
    side.spawn = anchorEnemySpawn ? anchorEnemySpawn->transform().position() : transform().position();
    side.count = std::max(base->defendWarrior, 0);
    side.heroHealth = main ? main->heroHealth : 0;
    side.heroDamage = main ? main->heroDamage : 0;
    side.warriorHealth = warriors ? warriors->warriorHealth : 0;
    side.warriorDamage = warriors ? warriors->warriorDamage : 0;
    side.type = 1;
    DeploySide(side, *base, listEnemy);
    enemyCountMax = static_cast<int>(listEnemy.size());
}

// ---- The start and the fight.

void ConquerSystemController::StartBattle() {
    StartRoutine(StartSequence());
}

// Plays the opening in timed steps, and their order counts: the sides are balanced before anyone
// can strike, and isStarted is set last, so Update hands out no targets while the sides are still
// running towards each other.
engine::Routine ConquerSystemController::StartSequence() {
    co_await engine::Wait(kStartFirst);
    PaintFlag();
    if (BuildingSystem* system = BuildingSystem::Instance) {
        system->TransitionOut(mainCam.Get());
        if (BuildingPanel* panel = system->buildingPanel.Get()) {
            if (engine::Text* target = panel->targetAttack.Get()) {
                target->SetText(otherPlayerObj.otherPlayerName);
                target->gameObject().SetActive(true);
            }
            panel->DisplayAvatar();
        }
    }
    TurnCamera(kFightPitch, kCameraTurnSeconds);
    kalvo::sdk::FIRhelper::logEvent("fight_battle");
    co_await engine::Wait(kStartPrepare);
    // Must run once per battle: the factors multiply the current damage and health, so a second
    // call would multiply them again.
    PrepareBattle();
    if (AudioManager* audio = AudioManager::Instance) audio->Play("BeforeTheFight", false);
    co_await engine::Wait(kStartRun);
    if (AudioManager* audio = AudioManager::Instance) audio->Play("BattleCrowd", false);
    const auto run = [](const std::vector<engine::Ref<WarriorObj>>& side,
                        const engine::Ref<engine::GameObject>& from,
                        const engine::Ref<engine::GameObject>& to) {
        // One distance serves the whole side, so the formation keeps its shape: with anchors at z
        // -20 and -8, each fighter moves 12 forward from its own place. If an anchor is missing,
        // the run plays on the spot.
        const float distance =
            from && to ? to->transform().position().z - from->transform().position().z : 0.0f;
        for (const engine::Ref<WarriorObj>& member : side)
            if (WarriorObj* fighter = member.Get()) {
                if (engine::Animator* animator = fighter->anim.Get()) animator->Play("Run");
                engine::Tweens::MoveZ(fighter->transform(), fighter->transform().position().z + distance,
                                      kRunSeconds);
            }
    };
    run(listAlly, anchorAllySpawn, anchorAllyMove);
    run(listEnemy, anchorEnemySpawn, anchorEnemyMove);
    // Aims at a point measured from the first attacker as the run begins. Once this move has
    // ended, PlaceCamera keeps the camera behind that fighter.
    if (engine::Transform* camera = Camera())
        if (const WarriorObj* first = FirstAttacker())
            engine::Tweens::Move(
                *camera, {camera->position().x, kFightHeight, first->transform().position().z - kMoveBehind},
                kCameraMoveSeconds);
    co_await engine::Wait(kStartFight);
    for (const int type : {3, 4})
        if (auto* tower = dynamic_cast<DefendTower*>(Anchor(type))) tower->Attack();
    isStarted = true;
}

// Follows a fixed path through the model: the main tower's current building, its child "Flag",
// then that child's first child, which must have a Renderer. A break anywhere is logged and leaves
// the flag as it is. A country code shorter than two characters is replaced by the default one.
void ConquerSystemController::PaintFlag() {
    const BuildingInfo* main = Anchor(0);
    engine::GameObject* model = main ? main->currentBuilding.Get() : nullptr;
    engine::Transform* flag = model ? model->transform().Find("Flag") : nullptr;
    engine::Transform* mesh = flag ? flag->GetChild(0) : nullptr;
    auto* renderer = mesh ? mesh->gameObject().GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) {
        engine::Log::Debug("conquest: the main tower of " + otherPlayerObj.otherPlayerName +
                           " shows no flag");
        return;
    }
    const std::string& code = otherPlayerObj.otherCountryCode;
    if (auto sprite = kalvo::sdk::FlagManager::Instance().getFlagTexture(
            code.size() >= 2 ? code : kDefaultCountry, kDefaultCountry))
        renderer->material().mainTexture = sprite->name;
}

// ---- The battle camera.

engine::Transform* ConquerSystemController::Camera() const {
    engine::GameObject* camera = mainCam.Get();
    return camera ? &camera->transform() : nullptr;
}

const WarriorObj* ConquerSystemController::FirstAttacker() const {
    return listAlly.empty() ? nullptr : listAlly.front().Get();
}

// Changes only the pitch; yaw and roll are read from the camera and passed back unchanged.
void ConquerSystemController::TurnCamera(float pitch, float seconds) {
    engine::Transform* camera = Camera();
    if (!camera) return;
    const glm::vec3 euler = camera->eulerAngles();
    engine::Tweens::Rotate(*camera, {pitch, euler.y, euler.z}, seconds);
}

// Follows the first attacker in z and keeps the current height, so a height reached by a tween
// stays. During the dance it stops, as it would otherwise pull the camera back to the following
// distance once the dance move has ended.
void ConquerSystemController::PlaceCamera() {
    engine::Transform* camera = Camera();
    const WarriorObj* first = FirstAttacker();
    if (!camera || !first || isDance) return;
    // The camera's moves run after the frame's updates, so while one runs it has the last word.
    camera->SetPosition(
        {transform().position().x, camera->position().y, first->transform().position().z - kFollowBehind});
}

// Compares the sides by total damage: attackers times their damage against the two defence towers
// plus defenders times theirs. Heroes are not counted, but a raised side's hero is raised with it.
// The sums use 64 bits, and the stored totals are cut at INT_MAX.
void ConquerSystemController::PrepareBattle() {
    const PlayerBuilding* base = otherBuilding.Get();
    BuildingSystem* system = BuildingSystem::Instance;
    const PlayerBuilding* own = system ? system->playerBuilding.Get() : nullptr;
    const auto* warriors = base ? dynamic_cast<const WarriorBuilding*>(base->BuildingOfType(1)) : nullptr;
    const auto* hero = own ? dynamic_cast<const HeroBuilding*>(own->BuildingOfType(2)) : nullptr;
    long long e = 0;
    for (const int type : {3, 4})
        if (const auto* tower = base ? dynamic_cast<const DefendTower*>(base->BuildingOfType(type)) : nullptr)
            e += tower->damage;
    const long long defenders = base ? base->defendWarrior : 0;
    e += defenders * (warriors ? warriors->warriorDamage : 0);
    const long long attackers = own ? own->attackWarrior : 0;
    const long long a = attackers * (hero ? hero->warriorAttackDamage : 0);
    totalDamageE = static_cast<int>(std::min<long long>(e, INT_MAX));
    totalDamageA = static_cast<int>(std::min<long long>(a, INT_MAX));
    totalHPE =
        static_cast<int>(std::min<long long>(defenders * (warriors ? warriors->warriorHealth : 0), INT_MAX));
    totalHPA =
        static_cast<int>(std::min<long long>(attackers * (hero ? hero->warriorAttackHealth : 0), INT_MAX));
    const auto buff = [](const std::vector<engine::Ref<WarriorObj>>& side, float factor) {
        for (const engine::Ref<WarriorObj>& member : side)
            if (WarriorObj* fighter = member.Get()) {
                fighter->damage *= factor;
                fighter->health *= factor;
            }
    };
    // Whole-number division: 899 against 300 gives 2 and counts as even, while 900 against 300
    // gives 3 and raises the defenders by 3 - 0.5 = 2.5. At 1,200 against 300 the factor would be
    // 3.5 and is cut to 3. Weaker attackers get the full 3 straight away. The tests for zero
    // prevent a division by zero, and a side without damage ends up in the even case.
    if (e != 0 && a / e >= kBuffRatio) {
        engine::Log::Debug("buffE");
        buff(listEnemy, std::min(static_cast<float>(a / e) - 0.5f, kMaxBuff));
    } else if (a != 0 && e / a >= kBuffRatio) {
        engine::Log::Debug("buffA");
        buff(listAlly, kMaxBuff);
    } else {
        ForEachFighter([](WarriorObj& fighter) { fighter.SetTimeDealDamage(kEvenSidesFaster); });
    }
    engine::Log::Debug("TotalHPA " + std::to_string(totalHPA) + " TotalHPE " + std::to_string(totalHPE));
    engine::Log::Debug("EnemyPower :" + std::to_string(totalDamageE) +
                       "AllyPower :" + std::to_string(totalDamageA));
}

// Skips fighters that are gone. The step must not add to or remove from either list, since both
// are being walked; ClearBattle therefore destroys the objects first and empties the lists
// afterwards.
void ConquerSystemController::ForEachFighter(const std::function<void(WarriorObj&)>& step) const {
    for (const auto* side : {&listAlly, &listEnemy})
        for (const engine::Ref<WarriorObj>& member : *side)
            if (WarriorObj* fighter = member.Get()) step(*fighter);
}

void ConquerSystemController::Update() {
    // Shots and camera are handled before the isStarted test, so both are kept up to date during
    // the run-up as well.
    shots.ReturnExpired(engine::Time::timeAsDouble());
    PlaceCamera();
    if (!isStarted) return;
    totalTimeFight += engine::Time::deltaTime();
    for (const engine::Ref<WarriorObj>& member : listAlly)
        if (WarriorObj* fighter = member.Get()) fighter->UpdateTarget(listEnemy);
    for (const engine::Ref<WarriorObj>& member : listEnemy)
        if (WarriorObj* fighter = member.Get()) fighter->UpdateTarget(listAlly);
    // Checked after both sides have been given their targets, so the outcome is judged on the
    // lists as this frame leaves them.
    CheckLosing();
}

// Entries whose fighter is already gone are erased along with the given one, so an empty list
// truly means a beaten side. The speed-up comes after the erasing and reaches the survivors only;
// three deaths add up to three steps of 0.05.
void ConquerSystemController::RemoveItem(const engine::GameObject& item, int type) {
    auto& side = type == 0 ? listAlly : listEnemy;
    std::erase_if(side, [&item](const engine::Ref<WarriorObj>& member) {
        return !member || &member->gameObject() == &item;
    });
    for (const engine::Ref<WarriorObj>& member : side)
        if (WarriorObj* fighter = member.Get()) fighter->SetTimeDealDamage(kDeathFaster);
}

void ConquerSystemController::CheckLosing() {
    // Update keeps calling this after the decision, so the flag makes sure that the end sequence
    // is started once.
    if (isEnd) return;
    // The attackers are tested first, so if both sides are empty in the same frame the battle
    // counts as lost.
    if (listAlly.empty()) {
        isEnd = true;
        for (const engine::Ref<WarriorObj>& member : listEnemy)
            if (WarriorObj* fighter = member.Get()) {
                if (engine::Animator* animator = fighter->anim.Get()) animator->Play("DanceE");
                fighter->warriorState = WarriorState::Other;
            }
        EndBattle(false);
        if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("LoseWithLaugh", 0.5f);
    } else if (listEnemy.empty()) {
        isEnd = true;
        EndBattle(true);
    }
}

// ---- The end.

void ConquerSystemController::EndBattle(bool isWin) {
    StartRoutine(EndSequence(isWin));
}

// Returns null past the end of the list or for a tower that is gone. There is no check for a
// negative index, so callers must pass 0 or more.
BuildingInfo* ConquerSystemController::Anchor(int index) const {
    return index < static_cast<int>(listAnchor.size()) ? listAnchor[static_cast<std::size_t>(index)].Get()
                                                       : nullptr;
}

// Turns all attackers to the tower, waits one step and then ruins it. A tower that is missing,
// below level 1 or already destroyed returns at once, without the wait, so towers felled during
// the fight cost no time. The country code is taken by value because it is used after the
// suspension.
engine::Routine ConquerSystemController::TakeDown(BuildingInfo* tower, std::string countrycode, bool shoot) {
    if (!tower || tower->level < 1 || tower->isDestroyed != 0) co_return;
    // The raw pointer may be stale after the wait, so the tower is looked up again through this
    // reference and is skipped if it is gone.
    const engine::Ref<BuildingInfo> held(tower);
    for (const engine::Ref<WarriorObj>& member : listAlly)
        if (WarriorObj* fighter = member.Get()) {
            fighter->warriorState = WarriorState::Attack;
            if (engine::Animator* animator = fighter->anim.Get(); animator && shoot)
                animator->CrossFadeInFixedTime("Shoot1", looksRandom.Range(kShootFadeMin, kShootFadeMax));
            fighter->transform().LookAt(tower->transform().position());
        }
    co_await engine::Wait(kTowerStepSeconds);
    if (BuildingInfo* live = held.Get()) live->Damage(kRuinDamage, countrycode);
}

void ConquerSystemController::Walk() {
    if (AudioManager* audio = AudioManager::Instance) audio->Play("BattleCrowd", false);
    const WarriorObj* first = FirstAttacker();
    const engine::GameObject* end = endAnchor.empty() ? nullptr : endAnchor.front().Get();
    // Measured from the first attacker to the first end point and applied to everyone, which keeps
    // the formation: from z 5 to z 25, each fighter moves 20. Without an end point the distance is
    // 0 and the fighters run on the spot.
    const float walk = first && end ? end->transform().position().z - first->transform().position().z : 0.0f;
    anchorPosDeploy.clear();
    if (end)
        if (PlayerBuilding* base = otherBuilding.Get())
            anchorPosDeploy =
                base->DeloyPosition(end->transform().position(), static_cast<int>(listAlly.size()),
                                    kFormationRow, kFormationAcross, 1.0f);
    for (std::size_t i = 0; i < listAlly.size(); ++i)
        if (WarriorObj* fighter = listAlly[i].Get()) {
            engine::Transform& body = fighter->transform();
            // Resets the turn left over from TakeDown, where the fighters were made to face a
            // tower, before they look towards their new place.
            body.SetRotation(glm::quat(1, 0, 0, 0));
            if (i < anchorPosDeploy.size()) body.LookAt(anchorPosDeploy[i]);
            engine::Tweens::MoveZ(body, body.position().z + walk, kRunSeconds).SetEase(engine::Ease::Linear);
            if (engine::Animator* animator = fighter->anim.Get())
                animator->CrossFadeInFixedTime("Run", 0.01f);
            fighter->warriorState = WarriorState::Other;
        }
}

void ConquerSystemController::Dance() {
    // Set before the camera moves, because it stops PlaceCamera from following the first attacker.
    isDance = true;
    if (AudioManager* audio = AudioManager::Instance) audio->Play("BattleCrowd", false);
    if (engine::Transform* camera = Camera())
        if (const WarriorObj* first = FirstAttacker()) {
            engine::Tweens::Move(
                *camera,
                {transform().position().x, kDanceHeight, first->transform().position().z - kMoveBehind},
                kDanceCameraSeconds);
            TurnCamera(kDancePitch, kDanceCameraSeconds);
        }
    for (const engine::Ref<WarriorObj>& member : listAlly)
        if (WarriorObj* fighter = member.Get()) {
            fighter->warriorState = WarriorState::Other;
            // The attackers have been facing away from the camera, so they turn round to it before
            // dancing. The callback holds a reference instead of a raw pointer, as the animator
            // may be gone by the time the turn ends.
            engine::Tweens::Rotate(fighter->transform(), {0.0f, 180.0f, 0.0f}, kDanceTurnSeconds)
                .OnComplete([animator = fighter->anim] {
                    if (engine::Animator* dancer = animator.Get())
                        dancer->CrossFadeInFixedTime("Dance", kDanceFadeSeconds);
                });
        }
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("winning", 0.7f);
}

engine::Routine ConquerSystemController::EndSequence(bool isWin) {
    engine::Log::Debug("TotalTime = " + std::to_string(totalTimeFight));
    Myapi::LogEventApi::Instance().logAttack(isWin);
    // The chance is spent when the battle ends, whether won or lost, and never drops below 0.
    PlayerPrefsUtil::CurrentChanceAttack.Set(std::max(PlayerPrefsUtil::CurrentChanceAttack.Get() - 1, 0));
    if (engine::Transform* camera = Camera()) {
        engine::Tweens::MoveY(*camera, camera->position().y + kEndRise, kCameraMoveSeconds);
        TurnCamera(kFightPitch, kCameraTurnSeconds);
    }
    if (!isWin) {
        co_await engine::Wait(kLossPanelDelay);
        Finish(false);
        co_return;
    }
    // The defence towers, then the walk to the base and its warrior, hero and main towers.
    for (const int tower : {3, 4}) {
        co_await TakeDown(Anchor(tower), "", false);
        // The defenders are beaten, but attackers can still be lost while the defence towers
        // stand. CheckLosing no longer reacts because isEnd is set, so the change to a loss has to
        // be noticed here.
        if (listAlly.empty()) {
            Finish(false);
            co_return;
        }
    }
    Walk();
    co_await engine::Wait(kRunSeconds);
    co_await TakeDown(Anchor(1), "", true);
    co_await TakeDown(Anchor(2), "", true);
    // Only the main tower is given the opponent's country code; the others pass an empty one.
    co_await TakeDown(Anchor(0), otherPlayerObj.otherCountryCode, true);
    Dance();
    co_await engine::Wait(kDanceSeconds);
    Finish(true);
}

// Settles the battle in a fixed order: the GameMaster's values are set first, the panel is shown,
// the opponent's record is built from those values, the own base is saved, and the finished record
// is queued last.
void ConquerSystemController::Finish(bool isWin) {
    GameMaster* master = GameMaster::Instance;
    const int opponentCoins = std::max(otherPlayerObj.otherCurrentCoin, 0);
    const int loot = isWin ? DrawLoot(opponentCoins) : 0;
    if (master) {
        // With 500 coins and a drawn loot of 900, the player is credited with 900 in the result
        // while the opponent's remaining coins become 0 rather than -400.
        master->otherCoinLost = loot;
        master->otherUserId = otherPlayerObj.otherPlayerID;
        // A floor-sized loot can exceed a poor opponent's coins; what it keeps never goes below 0.
        master->otherCoin = std::max(opponentCoins - loot, 0);
        master->useridWin = isWin ? Myapi::DeviceId() : otherPlayerObj.otherPlayerID;
        // Half of the fallen count as lost, rounded down: with 11 defenders deployed and 4 left, 7
        // * 50 / 100 gives 3. The attackers' losses passed to the panel below follow the same
        // rule.
        master->otherDefendLost = (enemyCountMax - static_cast<int>(listEnemy.size())) * 50 / 100;
    }
    if (BuildingSystem* system = BuildingSystem::Instance)
        if (BuildingPanel* panel = system->buildingPanel.Get())
            panel->EndgamePanelUI(isWin, loot, allyCountMax - 1,
                                  (allyCountMax - static_cast<int>(listAlly.size())) * 50 / 100);
    SaveBuildingOtherPlayer(isWin);
    if (BuildingSystem* system = BuildingSystem::Instance) system->SaveDataPlayer();
    if (master) master->QueueConquestResult(dataOtherPlayer);
}
