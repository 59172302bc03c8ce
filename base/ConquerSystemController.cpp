#include "base/ConquerSystemController.h"

#include <algorithm>

#include "base/BuildingInfo.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/PlayerBuilding.h"
#include "core/GameMaster.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/RenderSettings.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

// Loot: the share of the opponent's coins in per cent, and its bounds for rich and poor opponents
// (the share compared is coins × per cent).
constexpr int kMinLootPercent = 30;
constexpr int kMaxLootPercent = 49;
constexpr long long kRichShare = 50'000'000;
constexpr long long kPoorShare = 80'100;
constexpr int kRichLootMin = 100'000;
constexpr int kRichLootMax = 499'999;
constexpr int kPoorLootMin = 800;
constexpr int kPoorLootMax = 1'499;

engine::GameObject* ChildNamed(engine::GameObject& root, std::string_view name) {
    engine::Transform* child = root.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

int ConquerSystemController::Loot(int coins, int percent) {
    // 64 bits: a rich opponent's coins times the share overflow an int.
    const long long share = static_cast<long long>(std::max(coins, 0)) * percent;
    if (share >= kRichShare) return engine::Random::Range(kRichLootMin, kRichLootMax + 1);
    if (share < kPoorShare) return engine::Random::Range(kPoorLootMin, kPoorLootMax + 1);
    return static_cast<int>(share / 100);
}

int ConquerSystemController::DrawLoot(int coins) {
    return Loot(coins, engine::Random::Range(kMinLootPercent, kMaxLootPercent + 1));
}

void ConquerSystemController::SaveBuildingOtherPlayer(bool isWin) {
    GameMaster* master = GameMaster::Instance;
    const PlayerBuilding* base = otherBuilding.Get();
    int power = 0;
    std::string record = "{\"playerbuilding\":[";
    bool first = true;
    for (const engine::Ref<BuildingInfo>& building : listAnchor) {
        const BuildingInfo* tower = building.Get();
        if (!tower) continue;
        if (!first) record += ',';
        first = false;
        record += engine::Format(R"({{"id":{0},"level":{1},"levellost":{2}}})", tower->type, tower->level,
                                 isWin ? 1 : 0);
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

void ConquerSystemController::ClearBattle() {
    if (PlayerBuilding* base = otherBuilding.Get()) scene().Destroy(&base->gameObject());
    otherBuilding = nullptr;
    listAnchor.clear();
    anchorAllySpawn = anchorAllyMove = anchorEnemySpawn = anchorEnemyMove = nullptr;
    endAnchor.clear();
    isStarted = false;
}

void ConquerSystemController::LoadInfoBattle(const InfoOtherPlayer& otherPlayer) {
    ClearBattle();
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
    totalTimeFight = 0.0f;
    isEnd = isDance = isStarted = false;
    otherPlayerObj = otherPlayer;
    if (GameMaster* master = GameMaster::Instance) master->otherUserId = otherPlayer.otherPlayerID;
    if (BuildingSystem* system = BuildingSystem::Instance)
        if (BuildingPanel* panel = system->buildingPanel.Get()) panel->gameObject().SetActive(true);

    const int world = otherPlayer.otherCurrentworld;
    const std::string path = "Building/World" + std::to_string(world);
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
    base->defendWarrior = otherPlayer.otherDefendWarrior;
    for (const engine::Ref<BuildingInfo>& building : base->listBuilding) {
        BuildingInfo* tower = building.Get();
        if (!tower) continue;
        for (const OtherBuilding& record : otherPlayer.buildingInfos)
            if (record.type == tower->type) tower->LoadBuilding(record.level, world, 0);
        listAnchor.push_back(building);
    }
    anchorAllySpawn = ChildNamed(*copy, "SpawnPointAlly");
    anchorAllyMove = ChildNamed(*copy, "MovePointAlly");
    anchorEnemySpawn = ChildNamed(*copy, "SpawnPointEnemy");
    anchorEnemyMove = ChildNamed(*copy, "MovePointEnemy");
    if (engine::GameObject* endPath = ChildNamed(*copy, "EndPath"))
        for (int i = 0; i < endPath->transform().childCount(); ++i)
            endAnchor.emplace_back(&endPath->transform().GetChild(i)->gameObject());
}
