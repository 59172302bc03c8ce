// The castle trooper, the castle boss and the boss bar, the scene's enemy pool and dispatcher.
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/BossAnimator.h"
#include "battle/BossCostumes.h"
#include "battle/BossEquipment.h"
#include "battle/BossHealthBar.h"
#include "battle/CharactersDeathFX.h"
#include "battle/EndgameController.h"
#include "battle/EnemyAnimationEvent.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/EnemyTroopAnimator.h"
#include "battle/PoolEnemy.h"
#include "content/ContentParts.h"
#include "content/battle/BattleContent.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text3D.h"
#include "engine/util/Log.h"

namespace content::battle {

namespace {

// A trooper's name: the death effect returns bodies of this name to the enemy pool.
const std::string kTrooperName = std::string(CharactersDeathFX::kPooledEnemyPrefix);
constexpr float kTrooperRadius = 0.4f;
constexpr float kTrooperHeight = 1.8f;
// The boss is twice as tall as a trooper, and its hit box of 3.6 reaches above the head anchor at
// 3.2.
constexpr float kBossRadius = 0.9f;
constexpr float kBossHeight = 3.6f;
// Used both for the costume objects under the head and for the count given to BossCostumes, which
// keeps the two equal.
constexpr int kBossCostumes = 8;

// Fills in this module's label for the shared helper. The call is qualified because this function
// hides the helper's name inside the namespace.
engine::Animator* AddAnimator(engine::GameObject& object, std::string_view controller) {
    return content::AddAnimator(object, controller, "battle content");
}

// The shared helper creates the hit box, and its object is then put on the castle's own layer.
// Without that step the rules set in ConfigureBattleLayers would not apply to it.
void AddHitBox(engine::Scene& scene, engine::GameObject& fighter, float radius, float height) {
    EnemyColliderHandle* handle = content::effects::AddEnemyHitBox(scene, fighter, radius, height);
    handle->gameObject().SetLayer(kEnemyHitBoxLayer);
}

engine::GameObject* BuildTrooper(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject(kTrooperName);
    root->AddComponent<BaseEnemyObj>();
    engine::GameObject* mesh = Child(scene, *root, std::string(Utilities::CHARACTER_MESH_NAME));
    mesh->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"Trooper"};
    auto* animator = root->AddComponent<EnemyTroopAnimator>();
    // The animator sits on the mesh child while the component that drives it sits on the root, so
    // the link has to be made by hand.
    animator->selfAnimator = AddAnimator(*mesh, content::fighters::kTrooperController);
    content::effects::AddTrooperGunfire(scene, *mesh);
    AddHitBox(scene, *root, kTrooperRadius, kTrooperHeight);
    content::effects::AddDeathFX(*root);
    return root;
}

// The receiver of the boss's gunfire and death events on its model (the animator's object): the
// muzzle points of every boss gun, the pistols' flashes on the guns (children 2 and 3), and the
// rocket for the launchers.
void AddBossGunfire(engine::Scene& scene, engine::GameObject& model) {
    using content::effects::AddMuzzlePoint;
    // The guns are found by position, so BuildBoss must already have added Body (0), HeadAnchor
    // (1), gun (2) and gun1 (3) in that order. The muzzle points made below come after them and do
    // not shift these indices.
    engine::GameObject& gun = model.transform().GetChild(2)->gameObject();
    engine::GameObject& gun1 = model.transform().GetChild(3)->gameObject();
    auto* events = model.AddComponent<EnemyAnimationEvent>();
    // The flashes are children of the guns, not of the model, so each one moves with its gun and
    // is hidden along with it.
    AddMuzzlePoint(scene, gun, "GunFlash", glm::vec3(0.0f, 0.0f, 0.6f));
    AddMuzzlePoint(scene, gun1, "GunFlash", glm::vec3(0.0f, 0.0f, 0.6f));
    events->gun = &gun;
    // The pistols, the machine gun, the rocket and the cannon shoot along their point's right axis.
    events->firePoint = AddMuzzlePoint(scene, model, "FirePoint", {0.5f, 1.6f, 1.0f}, {0, -90, 0});
    // Mirrors the first pistol's point across x. The turn of -90 about y brings the right axis (1,
    // 0, 0) round to (0, 0, 1), the model's forward.
    events->firePoint1 = AddMuzzlePoint(scene, model, "FirePoint1", {-0.5f, 1.6f, 1.0f}, {0, -90, 0});
    // The rifle's point is the one given no turn here.
    events->firePointRifle = AddMuzzlePoint(scene, model, "FirePointRifle", {0.3f, 1.7f, 1.2f});
    events->firePointMachineGun =
        AddMuzzlePoint(scene, model, "FirePointMachineGun", {0.4f, 1.5f, 1.4f}, {0, -90, 0});
    events->firePointRocket =
        AddMuzzlePoint(scene, model, "FirePointRocket", {0.6f, 2.6f, 0.4f}, {0, -90, 0});
    events->firePointCanon = AddMuzzlePoint(scene, model, "FirePointCanon", {0.6f, 1.4f, 1.2f}, {0, 90, 0});
    events->rocketPrefab = engine::TemplateRegistry::Load(content::effects::kRocketPath);
}

// The order of steps matters: the model's children are created first, then AddBossGunfire looks
// two of them up by index, and the root's components are wired to the finished parts last.
engine::GameObject* BuildBoss(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("Castle Boss");
    root->AddComponent<BaseEnemyObj>()->typeEnemy = 1;
    // The model (child 0) holds the body, the head anchor, the gun (child 2) and the second pistol.
    engine::GameObject* model = Child(scene, *root, "Model");
    engine::Animator* controller = AddAnimator(*model, content::fighters::kBossController);
    Child(scene, *model, "Body")->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"Boss"};
    engine::GameObject* head = Child(scene, *model, "HeadAnchor", {0.0f, 3.2f, 0.0f});
    // Costume0 to Costume7 are all created hidden, so a new boss wears nothing on its head until
    // one is switched on.
    for (int i = 0; i < kBossCostumes; ++i)
        Child(scene, *head, "Costume" + std::to_string(i))->SetActive(false);
    // These two must directly follow Body and HeadAnchor to become children 2 and 3. Their mesh
    // filters are left empty here.
    for (const char* name : {"gun", "gun1"}) {
        engine::GameObject* gun = Child(scene, *model, name, {0.5f, 1.6f, 0.4f});
        gun->AddComponent<engine::MeshFilter>();
        gun->AddComponent<engine::MeshRenderer>();
    }
    // Child 3 is gun1, the second pistol, so a new boss shows a single gun.
    model->transform().GetChild(3)->gameObject().SetActive(false);
    AddBossGunfire(scene, *model);

    auto* animator = root->AddComponent<BossAnimator>();
    animator->selfAnimator = controller;
    auto* equipment = root->AddComponent<BossEquipment>();
    // The list keeps this order, with "BossGun_Dual_Pistol" at index 0 and "BossGun_Canon" at
    // index 5.
    for (const char* gun : {"Dual_Pistol", "AKM", "Gatling", "Nova", "Bazooka", "Canon"})
        equipment->luxuryGuns.push_back({std::string("BossGun_") + gun});
    auto* costumes = root->AddComponent<BossCostumes>();
    costumes->headAnchor = head;
    costumes->costumesCount = kBossCostumes;
    root->AddComponent<BossHealthBar>()->healthBarPrefab = engine::TemplateRegistry::Load(kBossBarPath);
    AddHitBox(scene, *root, kBossRadius, kBossHeight);
    content::effects::AddDeathFX(*root, true);
    return root;
}

// The fill is a child of the back and moves with it, while the text hangs on the root, 0.6 above
// its origin. The bar starts out full.
engine::GameObject* BuildBossBar(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("BossHealthBar");
    engine::GameObject* back = Child(scene, *root, "Back");
    back->AddComponent<engine::Image>()->SetSprite("BossBarBack");
    auto* fill = Child(scene, *back, "Fill")->AddComponent<engine::Image>();
    fill->SetSprite("BossBarFill");
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(1.0f);
    Child(scene, *root, "Text", {0.0f, 0.6f, 0.0f})->AddComponent<engine::Text3D>();
    return root;
}

}  // namespace

void ConfigureBattleLayers() {
    content::effects::ConfigureBulletLayers();
    engine::Layers::SetName(kEnemyHitBoxLayer, std::string(kEnemyHitBoxLayerName));
    // Cuts the layer off from all 32 layers, itself included. The one exception is opened after
    // the loop, since the loop would otherwise close it again.
    for (int other = 0; other < 32; ++other)
        engine::Physics::IgnoreLayerCollision(kEnemyHitBoxLayer, other, true);
    engine::Physics::IgnoreLayerCollision(kEnemyHitBoxLayer, content::effects::kAllyBulletLayer, false);
}

// Only factories are stored here and nothing is built yet. The boss loads its health bar by path
// when it is built, so the bar must be registered by then.
void RegisterBattleTemplates() {
    content::fighters::RegisterFighterAnimations();
    content::effects::RegisterEffectTemplates();
    engine::TemplateRegistry::Register(std::string(kBossBarPath), BuildBossBar);
    engine::TemplateRegistry::Register(std::string(kTrooperPath), BuildTrooper);
    engine::TemplateRegistry::Register(std::string(kBossPath), BuildBoss);
}

PoolEnemy* CreateEnemyPool(engine::Scene& scene, engine::Transform* parent) {
    ConfigureBattleLayers();
    RegisterBattleTemplates();
    // The scope stays open until the return, so the pool is created and handed both templates
    // inside it. Layers and templates are set up before it opens, which lets both loads find their
    // paths.
    engine::Scene::ConstructionScope scope(scene);
    auto* pool = scene.CreateGameObject("PoolEnemy", parent)->AddComponent<PoolEnemy>();
    pool->enemyPrefab = engine::TemplateRegistry::Load(kTrooperPath);
    pool->bossPrefab = engine::TemplateRegistry::Load(kBossPath);
    return pool;
}

// The dispatcher gets no references here, so unlike the pool it needs neither a construction scope
// nor templates.
EndgameController* CreateEndgameController(engine::Scene& scene, engine::Transform* parent) {
    return scene.CreateGameObject("EndgameController", parent)->AddComponent<EndgameController>();
}

}  // namespace content::battle
