// Bonus maps between levels, the final-bonus chest at their end, and the track pickups.
#include <string>

#include "battle/BonusFinalTrigger.h"
#include "battle/BonusLevelController.h"
#include "battle/ChestBonusController.h"
#include "battle/FinalBonusCtr.h"
#include "content/crowd/CrowdContent.h"
#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace content::level_families {

namespace {

constexpr std::string_view kChestImpactPath = "Bonus/ChestImpact";
// Coin models shown around the burst chest.
constexpr int kChestCoinModels = 10;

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

// The tap-to-spawn arena: copied at its own local position, where the hero (4.5 ahead of the crowd)
// stands just in front of the grid and the enemies' stop line is within its weapons' reach; its
// controller marks the bonus level.
engine::GameObject* BuildTapToSpawnArena(engine::Scene& scene, const std::string& path) {
    engine::GameObject* root = scene.CreateGameObject("TapToSpawnArena");
    root->transform().SetLocalPosition({0, 0, 17});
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

// A hit effect where an ally bullet meets the chest.
engine::GameObject* BuildChestImpact(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("ChestImpact");
    auto* sparks = root->AddComponent<engine::ParticleSystem>();
    sparks->main.loop = false;
    sparks->main.duration = 0.3f;
    sparks->main.startLifetime = 0.3f;
    sparks->main.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    return root;
}

// An effect object of the chest's burst, hidden until the burst shows it.
engine::GameObject* BurstPart(engine::Scene& scene, engine::GameObject& parent, std::string name,
                              const glm::vec3& at) {
    engine::GameObject* part = AddAnchor(scene, parent, std::move(name), at);
    part->AddComponent<engine::ParticleSystem>()->main.loop = false;
    part->SetActive(false);
    return part;
}

// The chest at `at`: a trigger the members' shots reach, its kinematic body, the boards around it
// that the burst throws, the coins and effects it shows (beside it, since the burst hides the chest).
engine::GameObject* BuildChest(engine::Scene& scene, engine::GameObject& root, const glm::vec3& at) {
    engine::GameObject* chest = AddAnchor(scene, root, "Chest", at);
    auto* box = chest->AddComponent<engine::BoxCollider>();
    box->size = {3.0f, 2.5f, 2.0f};
    box->center = {0.0f, 1.25f, 0.0f};
    box->isTrigger = true;
    chest->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* burst = chest->AddComponent<ChestBonusController>();
    burst->impact = engine::TemplateRegistry::Load(kChestImpactPath);
    engine::GameObject* walls = AddAnchor(scene, root, "ChestWalls", at);
    for (const glm::vec3& side : {glm::vec3(-1.8f, 1, 0), glm::vec3(1.8f, 1, 0), glm::vec3(0, 1, 1.3f)}) {
        engine::GameObject* board = AddAnchor(scene, *walls, "Board", side);
        board->AddComponent<engine::BoxCollider>()->size = {0.2f, 2.0f, 2.0f};
        board->AddComponent<engine::Rigidbody>()->useGravity = false;
    }
    burst->walls = walls;
    burst->chestExplosion = BurstPart(scene, root, "ChestExplosion", at);
    burst->explosion = BurstPart(scene, root, "Explosion", at + glm::vec3(0, 1, 0));
    for (int i = 0; i < kChestCoinModels; ++i) {
        const float across = static_cast<float>(i % 5) - 2.0f;
        engine::GameObject* coin =
            AddAnchor(scene, root, "Coin" + std::to_string(i), at + glm::vec3(across, 0.2f, -1.5f - (i / 5)));
        AddAnchor(scene, *coin, std::string(Utilities::CHARACTER_MESH_NAME), {0, 0, 0});
        coin->SetActive(false);
        burst->coins.emplace_back(coin);
    }
    return chest;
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
    auto* controller = root->GetComponent<FinalBonusCtr>();
    controller->deployingAnchorAlly = AddAnchor(scene, *root, "DeployingAnchorAlly", {0, 0, 10});
    controller->chestAnchor = AddAnchor(scene, *root, "ChestAnchor", {0, 0, 20});
    controller->chest = BuildChest(scene, *root, {0, 0, 20});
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
    engine::TemplateRegistry::Register(std::string(kChestImpactPath), BuildChestImpact);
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
