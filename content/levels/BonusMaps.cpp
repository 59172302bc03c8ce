// Bonus maps between levels, the final-bonus chest at their end, and the track pickups.
#include <string>

#include "battle/BonusFinalTrigger.h"
#include "battle/BonusLevelController.h"
#include "battle/FinalBonusCtr.h"
#include "content/crowd/CrowdContent.h"
#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"

namespace content::level_families {

namespace {

// A straight gold run: rows of coins along the path, no obstacles.
StraightModuleSpec GoldRun(std::string name, float length, int coinRows) {
    StraightModuleSpec spec;
    spec.path = "BonusMaps/" + name;
    spec.length = length;
    spec.hasItemAnchor = false;
    for (int i = 0; i < coinRows; ++i)
        spec.props.push_back(
            {"CoinRow_" + std::to_string(i), {0, 1, -length / 2.0f + (i + 1) * length / (coinRows + 1)}});
    return spec;
}

// The tap-to-spawn arena: copied at its own local position; its controller marks the bonus level.
engine::GameObject* BuildTapToSpawnArena(engine::Scene& scene, const std::string& path) {
    engine::GameObject* root = scene.CreateGameObject("TapToSpawnArena");
    root->transform().SetLocalPosition({0, 0, 40});
    auto* model = root->AddComponent<ItemMapModel>();
    model->length = 60.0f;
    model->pathRes = path;
    root->AddComponent<BonusLevelController>();
    AddAnchor(scene, *root, "Path", {0, 0, 0})->SetTag(std::string(Utilities::TERRAIN_TAG));
    AddAnchor(scene, *root, "AllySpawnAnchor", {0, 0, -20});
    AddAnchor(scene, *root, "EnemySpawnAnchor", {0, 0, 20});
    AddAnchor(scene, *root, "Boss", {0, 0, 25});
    return root;
}

engine::GameObject* BuildFinalBonus(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("FinalBonusChest");
    root->AddComponent<FinalBonusCtr>();
    // The trigger spans the track (16 wide, 4 high) on the track-trigger layer, as the castle's.
    engine::GameObject* trigger = AddAnchor(scene, *root, "BonusFinalTrigger", {0, 0, 2});
    trigger->SetLayer(content::crowd::kTrackTriggerLayer);
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->size = {16.0f, 4.0f, 1.0f};
    box->center = {0.0f, 2.0f, 0.0f};
    box->isTrigger = true;
    trigger->AddComponent<BonusFinalTrigger>();
    AddAnchor(scene, *root, "DeployingAnchorAlly", {0, 0, 10});
    AddAnchor(scene, *root, "Chest", {0, 0, 20});
    return root;
}

void RegisterPickup(std::string path, std::string name, std::vector<std::string>& paths) {
    engine::TemplateRegistry::Register(path, [name](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateGameObject(name);
        AddAnchor(scene, *root, std::string(Utilities::CHARACTER_MESH_NAME), {0, 0, 0});
        return root;
    });
    paths.push_back(std::move(path));
}

}  // namespace

void RegisterBonusMaps(LevelCatalogue& catalogue) {
    for (const StraightModuleSpec& entry : {GoldRun("GoldRun", 100.0f, 6), GoldRun("GoldRunLong", 150.0f, 9),
                                            GoldRun("GoldRunSpare", 125.0f, 7)}) {
        RegisterStraightModule(entry);
        catalogue.bonusMaps.push_back(entry.path);
    }
    const std::string arena = "BonusMaps/TapToSpawnArena";
    engine::TemplateRegistry::Register(
        arena, [arena](engine::Scene& scene) { return BuildTapToSpawnArena(scene, arena); });
    catalogue.bonusMaps.push_back(arena);
    catalogue.finalBonus = "Bonus/FinalBonusChest";
    engine::TemplateRegistry::Register(catalogue.finalBonus, BuildFinalBonus);
}

void RegisterPickups(LevelCatalogue& catalogue) {
    std::vector<std::string> paths;
    RegisterPickup("Items/Key", "KeyItem", paths);
    RegisterPickup("Items/Gift", "GiftItem", paths);
    RegisterPickup("Items/Sword", "SwordItem", paths);
    catalogue.keyItem = paths[0];
    catalogue.giftItem = paths[1];
    catalogue.swordItem = paths[2];
}

}  // namespace content::level_families
