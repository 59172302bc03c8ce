// The bonus level's fighters: clips, the enemy, boss and ally templates.
#include <string>
#include <vector>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/AllyLevelBonus.h"
#include "battle/BossLevelBonus.h"
#include "battle/BulletType.h"
#include "battle/EnemyAnimationEvent.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/EnemyLevelBonus.h"
#include "content/ContentParts.h"
#include "content/battle/BattleContent.h"
#include "content/bonus/BonusBossMuzzle.h"
#include "content/bonus/BonusContent.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "content/hazards/HazardsContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

namespace content::bonus {

namespace {

// Where the fighters' shots leave from, in their model's space: chest height, a little right.
constexpr glm::vec3 kMuzzle{0.25f, 1.3f, 0.6f};
// The boss's high muzzles: its rifle's and pistols' bullets drop 0.2 per unit and meet the grid's
// rows 19 to 22 units away between knee and chest; its shotgun's drop 0.05 per unit.
constexpr float kBossHighMuzzle = 4.9f;
constexpr float kBossLowMuzzle = 1.8f;
constexpr int kAllyHitBoxLayer = 12;  // the crowd's hit-box layer, reached by enemy bullets

engine::AnimationEvent At(float time, std::string_view function) {
    return {time, std::string(function), {}};
}

// Enemies fire a pistol twice per "Shoot1" loop; allies once per "ShootDown" loop.
void RegisterClips() {
    RegisterLoopingController(kEnemyController, "BonusEnemy",
                              {{"Idle", 1.6f, {}},
                               {"Run", 0.66f, {}},
                               {"Dance", 2.4f, {}},
                               {"Shoot1", 0.8f, {At(0.2f, "PlayPistolFX"), At(0.6f, "PlayPistolFX")}}});
    RegisterLoopingController(kAllyController, "BonusAlly",
                              {{"Idle", 1.6f, {}},
                               {"Run", 0.66f, {}},
                               {"Dance", 2.4f, {}},
                               {"ShootDown", 0.6f, {At(0.3f, "PlayPistolFX")}}});
}

engine::Animator* AddAnimator(engine::GameObject& object, std::string_view controller) {
    return content::AddAnimator(object, controller, "bonus content");
}

// The enemy's falling body: a solid box tagged "EnemyChars" on the model, and a dynamic body on the
// root that only falls (marches and turns come from tweens).
engine::GameObject* AddBody(engine::Scene& scene, engine::GameObject& root, engine::GameObject& model,
                            const glm::vec3& size) {
    engine::GameObject* body = Child(scene, model, "Body");
    body->SetTag(std::string(kEnemyCharsTag));
    body->SetLayer(kEnemyBodyLayer);
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = {0.0f, size.y / 2.0f, 0.0f};
    auto* rigidbody = root.AddComponent<engine::Rigidbody>();
    rigidbody->constraints = engine::RigidbodyConstraints::FreezeRotation |
                             engine::RigidbodyConstraints::FreezePositionX |
                             engine::RigidbodyConstraints::FreezePositionZ;
    return body;
}

void AddHitBox(engine::Scene& scene, engine::GameObject& root, float radius, float height) {
    EnemyColliderHandle* handle = content::effects::AddEnemyHitBox(scene, root, radius, height);
    handle->gameObject().SetLayer(content::battle::kEnemyHitBoxLayer);
}

EnemyLevelBonus* AddEnemy(engine::GameObject& root, engine::Animator* animator, engine::GameObject* mesh,
                          bool boss) {
    auto* enemy = root.AddComponent<EnemyLevelBonus>();
    enemy->isBoss = boss;
    enemy->anim = animator;
    enemy->skinnedMesh = mesh;
    enemy->enemyMAT = engine::MaterialLibrary::Shared(boss ? "BonusBoss" : "BonusEnemy");
    enemy->coinPrefab = engine::TemplateRegistry::Load(content::effects::kCoinPath);
    return enemy;
}

engine::GameObject* BuildEnemy(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("BonusEnemy");
    engine::GameObject* model = Child(scene, *root, "Model");
    engine::Animator* animator = AddAnimator(*model, kEnemyController);
    AddBody(scene, *root, *model, {0.8f, 1.8f, 0.8f});
    engine::GameObject* mesh = Child(scene, *model, "Mesh");
    mesh->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"BonusEnemy"};
    auto* events = model->AddComponent<EnemyAnimationEvent>();
    events->firePoint = content::effects::AddMuzzlePoint(scene, *model, "FirePoint", kMuzzle);
    events->gun = content::effects::AddMuzzlePoint(scene, *model, "Gun", kMuzzle);
    AddHitBox(scene, *root, 0.4f, 1.8f);
    AddEnemy(*root, animator, mesh, false);
    content::effects::AddDeathFX(*root);
    return root;
}

// The boss's model: the body (0), the hips (1), the gun (2) and the second pistol (3), every muzzle
// of the boss guns, and the rocket of its launchers.
EnemyAnimationEvent* AddBossModel(engine::Scene& scene, engine::GameObject& root, engine::GameObject& model) {
    using content::effects::AddMuzzlePoint;
    AddBody(scene, root, model, {1.6f, 3.0f, 1.6f});
    Child(scene, model, "Hips", {0.0f, 1.2f, 0.0f});
    for (const char* name : {"Gun", "Gun1"}) {
        engine::GameObject* gun = Child(scene, model, name, {0.5f, 1.6f, 0.4f});
        gun->AddComponent<engine::MeshFilter>();
        gun->AddComponent<engine::MeshRenderer>();
        AddMuzzlePoint(scene, *gun, "GunFlash", {0.0f, 0.0f, 0.6f});
    }
    auto* events = model.AddComponent<EnemyAnimationEvent>();
    events->gun = &model.transform().GetChild(2)->gameObject();
    // The pistols, the machine gun and the launchers shoot along their point's right axis.
    events->firePoint = AddMuzzlePoint(scene, model, "FirePoint", {0.5f, kBossHighMuzzle, 1.0f}, {0, -90, 0});
    events->firePoint1 =
        AddMuzzlePoint(scene, model, "FirePoint1", {-0.5f, kBossHighMuzzle, 1.0f}, {0, -90, 0});
    events->firePointMachineGun =
        AddMuzzlePoint(scene, model, "FirePointMachineGun", {0.4f, 1.5f, 1.4f}, {0, -90, 0});
    events->firePointRocket =
        AddMuzzlePoint(scene, model, "FirePointRocket", {0.6f, 2.6f, 0.4f}, {0, -90, 0});
    events->firePointCanon = AddMuzzlePoint(scene, model, "FirePointCanon", {0.6f, 1.4f, 1.2f}, {0, 90, 0});
    events->rocketPrefab = engine::TemplateRegistry::Load(content::effects::kRocketPath);
    return events;
}

engine::GameObject* BuildBoss(engine::Scene& scene) {
    using content::effects::AddMuzzlePoint;
    engine::GameObject* root = scene.CreateGameObject("BonusBoss");
    // The model first: the boss's gun sits on its third child, as the boss's gun rotation expects.
    engine::GameObject* model = Child(scene, *root, "Model");
    engine::Animator* animator = AddAnimator(*model, content::fighters::kBossController);
    AddBossModel(scene, *root, *model);
    engine::GameObject* mesh = Child(scene, *model, "Mesh");
    mesh->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"BonusBoss"};
    AddHitBox(scene, *root, 0.9f, 3.6f);
    AddEnemy(*root, animator, mesh, true);
    auto* gunner = root->AddComponent<BossLevelBonus>();
    gunner->animator = animator;
    for (const char* gun : {"GunDualPistol", "GunRifle", "GunGatling", "GunNova", "GunBazooka", "GunCanon"})
        gunner->listGun.push_back({gun});
    auto* muzzle = root->AddComponent<BonusBossMuzzle>();
    muzzle->highPoint = AddMuzzlePoint(scene, *model, "FirePointRifle", {0.3f, kBossHighMuzzle, 1.2f});
    muzzle->lowPoint = AddMuzzlePoint(scene, *model, "FirePointShotgun", {0.3f, kBossLowMuzzle, 1.2f});
    content::effects::AddDeathFX(*root, true);
    return root;
}

engine::GameObject* BuildAlly(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("BonusAlly");
    engine::GameObject* model = Child(scene, *root, "Model");
    engine::Animator* animator = AddAnimator(*model, kAllyController);
    engine::GameObject* mesh = Child(scene, *model, "Mesh");
    mesh->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"Soldier"};
    engine::GameObject* aim = content::effects::AddMuzzlePoint(scene, *model, "FirePoint", kMuzzle);
    auto* events = model->AddComponent<AlliesAnimationEventHandle>();
    events->firePoint = aim;
    events->muzzleFX = &aim->transform().GetChild(0)->gameObject();
    // The hit box of a crowd soldier: enemy bullets count a hit each and go back to their pool.
    engine::GameObject* hitBox = Child(scene, *root, "HitBox");
    hitBox->SetLayer(kAllyHitBoxLayer);
    auto* capsule = hitBox->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    capsule->isTrigger = true;
    content::hazards::EquipSoldier(scene, *root);
    auto* ally = root->AddComponent<AllyLevelBonus>();
    ally->isMoving = true;
    ally->anim = animator;
    ally->skinnedMesh = mesh;
    ally->allyMAT = engine::MaterialLibrary::Shared("AllyMaterial");
    return root;
}

}  // namespace

void ConfigureBonusLayers() {
    engine::Layers::SetName(kEnemyBodyLayer, std::string(kEnemyCharsTag));
    engine::Layers::SetName(kArenaFloorLayer, "ArenaFloor");
    engine::Layers::SetName(kFlameLayer, "Flame");
    for (int other = 0; other < 32; ++other) {
        for (int layer : {kEnemyBodyLayer, kArenaFloorLayer, kFlameLayer})
            engine::Physics::IgnoreLayerCollision(layer, other, true);
    }
    // Bodies stand on the floor, fall into the dead zone, enter the attack zone (default layer),
    // stop big bullets and burn in the flame.
    for (int other : {0, kArenaFloorLayer, kFlameLayer, content::effects::kAllyBulletLayer})
        engine::Physics::IgnoreLayerCollision(kEnemyBodyLayer, other, false);
}

void RegisterBonusFighters() {
    content::battle::ConfigureBattleLayers();
    ConfigureBonusLayers();
    content::fighters::RegisterFighterAnimations();
    content::effects::RegisterEffectTemplates();
    RegisterClips();
    engine::TemplateRegistry::Register(std::string(kAllyPath), BuildAlly);
    engine::TemplateRegistry::Register(std::string(kEnemyPath), BuildEnemy);
    engine::TemplateRegistry::Register(std::string(kBossPath), BuildBoss);
}

}  // namespace content::bonus
