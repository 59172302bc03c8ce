#include <string>

#include "battle/AllyLevelBonus.h"
#include "battle/AttackZoneAlly.h"
#include "battle/BonusLevelController.h"
#include "battle/BossLevelBonus.h"
#include "battle/BulletType.h"
#include "battle/EnemyLevelBonus.h"
#include "content/bonus/BonusContent.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"

namespace content::bonus {

namespace {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name), &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::GameObject* BuildAlly(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("BonusAlly");
    auto* ally = root->AddComponent<AllyLevelBonus>();
    ally->isMoving = true;
    content::effects::AddDeathFX(*root);
    return root;
}

engine::GameObject* BuildEnemy(engine::Scene& scene, bool boss) {
    engine::GameObject* root = scene.CreateGameObject(boss ? "BonusBoss" : "BonusEnemy");
    // The model first: the boss's gun sits on its third child, as the boss's gun rotation expects.
    engine::GameObject* model = Child(scene, *root, "Model");
    engine::GameObject* body = Child(scene, *model, "Body");
    body->SetTag(std::string(kEnemyCharsTag));
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->size = boss ? glm::vec3(1.6f, 3.0f, 1.6f) : glm::vec3(0.8f, 1.8f, 0.8f);
    box->center = {0.0f, box->size.y / 2.0f, 0.0f};
    auto* enemy = root->AddComponent<EnemyLevelBonus>();
    enemy->isBoss = boss;
    enemy->coinPrefab = engine::TemplateRegistry::Load(content::effects::kCoinPath);
    content::effects::AddDeathFX(*root);
    if (boss) {
        Child(scene, *model, "Hips");
        Child(scene, *model, "Gun")->AddComponent<engine::MeshFilter>();
        auto* gunner = root->AddComponent<BossLevelBonus>();
        for (const char* gun :
             {"GunDualPistol", "GunRifle", "GunGatling", "GunNova", "GunBazooka", "GunCanon"})
            gunner->listGun.push_back({gun});
    }
    return root;
}

engine::GameObject* Anchor(engine::GameObject& root, std::string_view name) {
    engine::Transform* found = root.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
}

// Wires one copy of the arena: the props it lacks, and the controller's references.
void Dress(engine::Scene& scene, engine::GameObject& arena) {
    auto* controller = arena.GetComponent<BonusLevelController>();
    if (!controller || controller->enemyPrefab) return;
    engine::GameObject* allySpawner = Anchor(arena, "AllySpawnAnchor");
    engine::GameObject* enemySpawner = Anchor(arena, "EnemySpawnAnchor");
    engine::GameObject* boss = Anchor(arena, "Boss");
    controller->allySpawner = allySpawner ? allySpawner : Child(scene, arena, "AllySpawnAnchor", {0, 0, -20});
    controller->enemySpawner =
        enemySpawner ? enemySpawner : Child(scene, arena, "EnemySpawnAnchor", {0, 0, 20});
    controller->anchorBossAttack = boss ? boss : Child(scene, arena, "Boss", {0, 0, 25});

    engine::GameObject* zone = Child(scene, arena, "AttackZone", {0, 0, 5});
    auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
    zoneBox->size = {20.0f, 4.0f, 6.0f};
    zoneBox->center = {0.0f, 2.0f, 0.0f};
    zoneBox->isTrigger = true;
    zone->AddComponent<AttackZoneAlly>();
    controller->attackZone = zone;

    // The grid faces the enemies: turned about, so that its local x falls from the row's start.
    engine::GameObject* grid = Child(scene, arena, "AllyGrid", {0, 0, -14});
    grid->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    controller->allyPosition = {Child(scene, *grid, "Anchor0", {4, 0, 0}),
                                Child(scene, *grid, "Anchor1", {-4, 0, 0})};

    engine::GameObject* barrier = Child(scene, arena, "Barrier", {0, 0, -6});
    engine::GameObject* explosion = Child(scene, arena, "BarrierExplosion", {0, 0, -6});
    explosion->SetActive(false);
    controller->barrier = barrier;
    controller->explosion = explosion;
    controller->gate = Child(scene, arena, "Gate", {0, 0, 22});
    engine::GameObject* castle = Child(scene, arena, "Castle", {0, 0, 26});
    castle->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    controller->castle = castle;

    controller->allyPrefab = engine::TemplateRegistry::Load(kAllyPath);
    controller->enemyPrefab = engine::TemplateRegistry::Load(kEnemyPath);
    controller->bossPrefab = engine::TemplateRegistry::Load(kBossPath);
}

}  // namespace

void DressBonusArena() {
    engine::TemplateRegistry::Register(std::string(kAllyPath), BuildAlly);
    engine::TemplateRegistry::Register(std::string(kEnemyPath),
                                       [](engine::Scene& scene) { return BuildEnemy(scene, false); });
    engine::TemplateRegistry::Register(std::string(kBossPath),
                                       [](engine::Scene& scene) { return BuildEnemy(scene, true); });
    const engine::Template original = engine::TemplateRegistry::Load(kArenaPath);
    if (!original) return;
    engine::TemplateRegistry::Register(std::string(kArenaPath),
                                       [original](engine::Scene& scene) -> engine::GameObject* {
                                           engine::GameObject* arena = original.Build(scene);
                                           if (arena) Dress(scene, *arena);
                                           return arena;
                                       });
}

}  // namespace content::bonus
