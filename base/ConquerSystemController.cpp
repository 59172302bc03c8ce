#include "base/ConquerSystemController.h"

#include "base/BuildingInfo.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/PlayerBuilding.h"
#include "core/GameMaster.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/RenderSettings.h"
#include "engine/util/Log.h"

namespace {

engine::GameObject* ChildNamed(engine::GameObject& root, std::string_view name) {
    engine::Transform* child = root.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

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
