// The tap-to-spawn arena's dressing: anchors, zones, barrier and cover, floor and pits, catchers.
#include <string>

#include "battle/AttackZoneAlly.h"
#include "battle/BonusLevelController.h"
#include "content/ContentParts.h"
#include "content/bonus/BonusContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/AnimationCurve.h"
#include "runner/CoverExplosion.h"
#include "runner/DeadZone.h"
#include "runner/DetectCollider.h"

namespace content::bonus {

namespace {

// The arena along its local z: the allies' spawner, the catcher of enemy bullets behind them, the
// grid, the barrier with its cover, the attack zone, the enemies' spawner, the gate, the castle
// and the catcher of ally bullets behind the enemies.
constexpr float kEnemyCatcherZ = -24.0f;
constexpr float kAllyCatcherZ = 30.0f;
// The floor runs from behind the allies to behind the castle; the pits lie beside the march's
// middle part, between the barrier's side of the arena and this point.
constexpr float kFloorBack = -27.0f;
constexpr float kFloorFront = 32.0f;
constexpr float kPitsEndZ = 14.0f;
constexpr float kFloorHalfWidth = 10.0f;
// The top of the dead zone, deep in the pits.
constexpr float kDeadZoneTop = -4.0f;

engine::BoxCollider* Box(engine::GameObject& object, const glm::vec3& size, bool trigger) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

engine::GameObject* Anchor(engine::GameObject& root, std::string_view name) {
    engine::Transform* found = root.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
}

// A slab of floor whose top lies at y = 0, from z0 to z1 and x0 to x1 (arena space).
void FloorSlab(engine::Scene& scene, engine::GameObject& floor, std::string name, float x0, float x1,
               float z0, float z1) {
    engine::GameObject* slab =
        Child(scene, floor, std::move(name), {(x0 + x1) / 2.0f, -0.5f, (z0 + z1) / 2.0f});
    slab->SetLayer(kArenaFloorLayer);
    Box(*slab, {x1 - x0, 1.0f, z1 - z0}, false);
}

// The floor the enemies stand on: whole behind the pits, only its middle beside them; under the
// pits the dead zone.
void AddFloorAndPits(engine::Scene& scene, engine::GameObject& arena) {
    engine::GameObject* floor = Child(scene, arena, "ArenaFloor");
    FloorSlab(scene, *floor, "Middle", -kPitEdge, kPitEdge, kFloorBack, kFloorFront);
    FloorSlab(scene, *floor, "LeftBack", -kFloorHalfWidth, -kPitEdge, kPitsEndZ, kFloorFront);
    FloorSlab(scene, *floor, "RightBack", kPitEdge, kFloorHalfWidth, kPitsEndZ, kFloorFront);
    engine::GameObject* zone = Child(scene, arena, "DeadZone", {0.0f, kDeadZoneTop - 0.5f, 2.5f});
    zone->SetLayer(kArenaFloorLayer);
    Box(*zone, {3.0f * kFloorHalfWidth, 1.0f, kFloorFront - kFloorBack}, false);
    zone->AddComponent<DeadZone>();
}

// A bullet catcher across the arena with its blood burst.
void AddCatcher(engine::Scene& scene, engine::GameObject& arena, std::string name, float z, int type) {
    engine::GameObject* wall = Child(scene, arena, std::move(name), {0.0f, 2.0f, z});
    Box(*wall, {4.0f * kFloorHalfWidth, 8.0f, 1.0f}, true);
    auto* catcher = wall->AddComponent<DetectCollider>();
    catcher->type = type;
    auto* burst = Child(scene, *wall, "BloodFX")->AddComponent<engine::ParticleSystem>();
    burst->main.loop = false;
    burst->main.playOnAwake = false;
    burst->main.duration = 0.5f;
    burst->main.startLifetime = 0.5f;
    burst->main.startColor = {0.6f, 0.0f, 0.0f, 1.0f};
    catcher->bloodFx = burst;
}

void AddAttackZone(engine::Scene& scene, engine::GameObject& arena, BonusLevelController& controller) {
    engine::GameObject* zone = Child(scene, arena, "AttackZone", {0, 0, 5});
    auto* zoneBox = Box(*zone, {2.0f * kFloorHalfWidth, 4.0f, 6.0f}, true);
    zoneBox->center = {0.0f, 2.0f, 0.0f};
    zone->AddComponent<AttackZoneAlly>();
    controller.attackZone = zone;
}

void AddGrid(engine::Scene& scene, engine::GameObject& arena, BonusLevelController& controller) {
    // The grid faces the enemies: turned about, so that its local x falls from the row's start.
    engine::GameObject* grid = Child(scene, arena, "AllyGrid", {0, 0, -14});
    grid->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    controller.allyPosition = {Child(scene, *grid, "Anchor0", {4, 0, 0}),
                               Child(scene, *grid, "Anchor1", {-4, 0, 0})};
}

void AddBarrier(engine::Scene& scene, engine::GameObject& arena, BonusLevelController& controller) {
    controller.barrier = Child(scene, arena, "Barrier", {0, 0, -6});
    engine::GameObject* explosion = Child(scene, arena, "BarrierExplosion", {0, 0, -6});
    explosion->SetActive(false);
    controller.explosion = explosion;
    // The cover stands beside the barrier, not under it: it outlives the barrier's explosion.
    engine::GameObject* cover = Child(scene, arena, "BarrierCover", {0, 2, -6});
    Box(*cover, {2.0f * kFloorHalfWidth, 4.0f, 1.0f}, true);
    cover->AddComponent<CoverExplosion>();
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
    AddAttackZone(scene, arena, *controller);
    AddGrid(scene, arena, *controller);
    AddBarrier(scene, arena, *controller);
    controller->gate = Child(scene, arena, "Gate", {0, 0, 22});
    engine::GameObject* castle = Child(scene, arena, "Castle", {0, 0, 26});
    castle->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    controller->castle = castle;
    AddFloorAndPits(scene, arena);
    AddCatcher(scene, arena, "EnemyBulletCatcher", kEnemyCatcherZ, DetectCollider::kCatchesEnemyBullets);
    AddCatcher(scene, arena, "AllyBulletCatcher", kAllyCatcherZ, DetectCollider::kCatchesAllyBullets);
    // The march sets off briskly and slows into its place.
    controller->ease = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 1.6f}, {1.0f, 1.0f, 0.4f, 0.0f}});
    controller->allyPrefab = engine::TemplateRegistry::Load(kAllyPath);
    controller->enemyPrefab = engine::TemplateRegistry::Load(kEnemyPath);
    controller->bossPrefab = engine::TemplateRegistry::Load(kBossPath);
}

}  // namespace

void DressBonusArena() {
    RegisterBonusFighters();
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
