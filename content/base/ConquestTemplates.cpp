// The conquest battle's fighters, their shots and animations, and the towers' projectile.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "base/TowerAmmunition.h"
#include "base/WarriorObj.h"
#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "content/ContentParts.h"
#include "content/base/BaseContent.h"
#include "content/crowd/CrowdContent.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"

namespace content::base {

namespace {

// Where a fighter's shots leave from, in its model's space: chest height, a little right.
constexpr glm::vec3 kMuzzle{0.25f, 1.3f, 0.6f};
// A fighter's body (attackers only: the towers' projectiles end on it), in its own space.
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.8f;
// The projectile: its contact sphere and its share of the way to the target per second.
constexpr float kAmmunitionRadius = 0.4f;
constexpr float kAmmunitionSpeed = 5.0f;

// The fighters' states: idle at deployment, the run to the front and the win walk, shooting, the
// defenders' dance over a lost battle and the attackers' dance over a won one.
void RegisterFighterController() {
    if (engine::AnimatorControllerTable::Find(kConquestController)) return;
    RegisterLoopingController(kConquestController, "ConquestFighter",
                              {{"Idle", 1.6f, {}},
                               {"Run", 0.66f, {}},
                               {"Shoot1", 0.5f, {}},
                               {"DanceE", 2.4f, {}},
                               {"Dance", 2.4f, {}}});
}

void AddLook(engine::GameObject& object, std::string_view mesh, std::string_view material) {
    object.AddComponent<engine::MeshFilter>()->SetMesh({std::string(mesh)});
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MaterialLibrary::Shared(material));
}

// A fighter's shot: a look and a flight, with no collider, as nothing in the battle reacts to it.
engine::GameObject* BuildShot(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("Shot");
    AddLook(*root, "Bullet", "BulletRed");
    root->AddComponent<BulletController>()->bulletType = BulletType::RED;
    return root;
}

// A fighter of side `type` (0 attacker, 1 defender); heroes carry rifles, warriors pistols.
engine::GameObject* BuildFighter(engine::Scene& scene, const std::string& name, int type, bool hero) {
    engine::GameObject* root = scene.CreateGameObject(name);
    engine::GameObject* model = Child(scene, *root, "Model");
    model->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {hero ? "ConquestHero"
                                                                           : "ConquestWarrior"};
    auto* fighter = root->AddComponent<WarriorObj>();
    fighter->type = type;
    fighter->charType = hero ? 1 : 0;
    fighter->anim = AddAnimator(*model, kConquestController, "base content");
    fighter->firePoint = Child(scene, *root, "FirePoint", kMuzzle);
    fighter->bulletPrefab = engine::TemplateRegistry::Load(kConquestShotPath);
    fighter->deadFX = engine::TemplateRegistry::Load(effects::kDeathBurstPath);
    fighter->mat1 = engine::MaterialLibrary::Shared(type == 0 ? effects::kAlliedBurstMaterial1
                                                              : effects::kEnemyBurstMaterial1);
    fighter->mat2 = engine::MaterialLibrary::Shared(type == 0 ? effects::kAlliedBurstMaterial2
                                                              : effects::kEnemyBurstMaterial2);
    if (type == 0) {
        engine::GameObject* body = Child(scene, *root, "Body");
        body->SetLayer(crowd::kAllyCharacterLayer);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = kBodyRadius;
        capsule->height = kBodyHeight;
        capsule->center = {0.0f, kBodyHeight / 2.0f, 0.0f};
        capsule->isTrigger = true;
    }
    return root;
}

engine::GameObject* BuildExplosion(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("TowerExplosion");
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.duration = TowerAmmunition::kExplosionLifetime;
    particles->main.startLifetime = TowerAmmunition::kExplosionLifetime;
    particles->emission.rateOverTime = 60.0f;
    AddLook(*root, "Quad", "Explosion");
    return root;
}

// The projectile flies on the enemies' bullet layer, so it ends on an attacker's body and passes
// the other projectiles.
engine::GameObject* BuildAmmunition(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("TowerAmmunition");
    root->SetLayer(effects::kEnemyBulletLayer);
    AddLook(*root, "Rocket", "Rocket");
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->radius = kAmmunitionRadius;
    sphere->isTrigger = true;
    sphere->sweep = true;
    auto* projectile = root->AddComponent<TowerAmmunition>();
    projectile->explosionPrefab = engine::TemplateRegistry::Load(kTowerExplosionPath);
    projectile->type = 1;
    projectile->speed = kAmmunitionSpeed;
    return root;
}

void RegisterFighter(const std::string& name, int type, bool hero) {
    engine::TemplateRegistry::Register("Building/Fighter/" + name, [name, type, hero](engine::Scene& scene) {
        return BuildFighter(scene, name, type, hero);
    });
}

}  // namespace

void RegisterConquestTemplates() {
    effects::RegisterEffectTemplates();
    RegisterFighterController();
    engine::TemplateRegistry::Register(std::string(kConquestShotPath), BuildShot);
    engine::TemplateRegistry::Register(std::string(kTowerExplosionPath), BuildExplosion);
    engine::TemplateRegistry::Register(std::string(kTowerAmmunitionPath), BuildAmmunition);
    RegisterFighter("Ally", 0, false);
    RegisterFighter("Hero", 0, true);
    RegisterFighter("Enemy", 1, false);
    RegisterFighter("OtherHero", 1, true);
}

}  // namespace content::base
