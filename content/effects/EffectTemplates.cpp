// The bullet layers and the effect templates: bullets, rocket, bursts, props and pickups.
#include <memory>
#include <string>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/RocketController.h"
#include "battle/SniperBullet.h"
#include "content/effects/EffectsContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"

namespace content::effects {

namespace {

// A bullet's contact sphere, in world units.
constexpr float kBulletRadius = 0.15f;

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    return scene.CreateGameObject(std::move(name), &parent.transform());
}

// Adds a new mesh filter and renderer at each call, so use it once per object. On the particle
// objects below it is also what brings in the material.
engine::MeshRenderer* AddLook(engine::GameObject& object, std::string_view mesh, std::string_view material) {
    object.AddComponent<engine::MeshFilter>()->SetMesh({std::string(mesh)});
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::MaterialLibrary::Shared(material));
    return renderer;
}

// A particle system that plays only when asked, once, for `duration` seconds.
engine::ParticleSystem* AddOneShotParticles(engine::GameObject& object, float duration, float rate) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.playOnAwake = false;
    particles->main.duration = duration;
    // A particle emitted at the very end still lives for a full `duration`, so an effect can stay
    // visible for up to twice that time: 2 s for a duration of 1.
    particles->main.startLifetime = duration;
    particles->emission.rateOverTime = rate;
    return particles;
}

// Shared by the five coloured bullet templates, which differ in `look` and material. The layer
// isn't set here, so the code that fires the bullet has to choose the side's layer.
engine::GameObject* BuildBullet(engine::Scene& scene, BulletType look, std::string_view material) {
    engine::GameObject* root = scene.CreateGameObject("Bullet");
    root->SetTag(std::string(Utilities::BULLET_TAG));
    AddLook(*root, "Bullet", material);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    // The sphere is 0.3 across. With steps of 2 units, testing just the end positions would leave
    // 1.7 units unchecked between two frames, which is what the sweep below covers.
    sphere->radius = kBulletRadius;
    sphere->isTrigger = true;
    // A bullet steps 2 units a frame: swept, it touches every hit box on its way.
    sphere->sweep = true;
    root->AddComponent<BulletController>()->bulletType = look;
    return root;
}

engine::GameObject* BuildSniperBullet(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("SniperBullet");
    root->SetTag(std::string(Utilities::BULLET_TAG));
    // This template belongs to the allies' side, so its layer is fixed here, unlike in
    // `BuildBullet`. The tag is the same as for ordinary bullets, so tag checks don't tell the two
    // apart.
    root->SetLayer(kAllyBulletLayer);
    AddLook(*root, "SniperBullet", "BulletYellow");
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->radius = kBulletRadius;
    sphere->isTrigger = true;
    root->AddComponent<SniperBullet>();
    return root;
}

// The root has no mesh or particles of its own. Shell and blast are separate children, so
// `RocketController` can treat them independently while the root stays in place.
engine::GameObject* BuildRocket(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("Rocket");
    engine::GameObject* shell = Child(scene, *root, "Shell");
    AddLook(*shell, "Rocket", "Rocket");
    engine::GameObject* blast = Child(scene, *root, "Explosion");
    // Emits about 60 particles (60 per second for 1 s) once something plays it.
    AddOneShotParticles(*blast, 1.0f, 60.0f);
    auto* rocket = root->AddComponent<RocketController>();
    rocket->bullet = shell;
    rocket->explosion = blast;
    return root;
}

// A burst: a particle system with one child particle system, each with its own particle renderer.
engine::GameObject* BuildBurst(engine::Scene& scene, std::string name, std::string_view material) {
    // The root's renderer and that of its first child are the two places that a pair of burst
    // materials refers to, so "Sparks" must remain the first child.
    engine::GameObject* root = scene.CreateGameObject(std::move(name));
    AddOneShotParticles(*root, 1.0f, 40.0f);
    AddLook(*root, "Quad", material);
    engine::GameObject* sparks = Child(scene, *root, "Sparks");
    // Shorter and thinner than the main burst: about 18 particles (0.6 s at 30 per second) against
    // about 40.
    AddOneShotParticles(*sparks, 0.6f, 30.0f);
    AddLook(*sparks, "Quad", material);
    return root;
}

engine::GameObject* BuildBossExplosion(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("BossExplosion");
    engine::ParticleSystem* particles = AddOneShotParticles(*root, 1.5f, 80.0f);
    // Overrides what `AddOneShotParticles` has just set. The boss explosion plays as soon as it is
    // spawned, with no call from its spawner, and emits about 120 particles (1.5 s at 80 per
    // second).
    particles->main.playOnAwake = true;
    AddLook(*root, "Quad", "Explosion");
    return root;
}

// One name serves as object name, mesh name and material name, so a prop needs a mesh and a
// material that are both called, say, "Hammer". The name is copied into the object rather than
// moved because the next line still reads it.
engine::GameObject* BuildProp(engine::Scene& scene, std::string name) {
    engine::GameObject* root = scene.CreateGameObject(name);
    AddLook(*root, name, name);
    return root;
}

engine::GameObject* BuildCoin(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("Coin");
    engine::GameObject* face = Child(scene, *root, "Face");
    // The turn is on the child, so a spawner can set the root's rotation without losing the coin's
    // 90 degree tilt.
    face->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    AddLook(*face, "Coin", "Coin");
    return root;
}

// An empty slot gets the name, a slot that already has it is left as it is, and a slot with
// another name keeps that and is logged. The early return for an equal name is what makes repeated
// calls quiet.
void NameLayer(int layer, std::string_view name) {
    const std::string& current = engine::Layers::LayerToName(layer);
    if (current == name) return;
    if (!current.empty()) {
        // Gives up on the name alone; the caller goes on to use the layer by its number.
        engine::Log::Debug("effects: layer " + std::to_string(layer) + " is '" + current + "', not '" +
                           std::string(name) + "'");
        return;
    }
    engine::Layers::SetName(layer, std::string(name));
}

}  // namespace

void ConfigureBulletLayers() {
    NameLayer(kEnemyBulletLayer, BulletLayers::kEnemyBullet);
    NameLayer(kAllyBulletLayer, BulletLayers::kAllyBullet);
    // Goes through all four pairs: 13-13, 13-14, 14-13 and 14-14. The equal pairs matter as well,
    // since they keep bullets of one side from touching each other. The rule uses layer numbers,
    // so it holds even where `NameLayer` kept a foreign name.
    for (int a : {kEnemyBulletLayer, kAllyBulletLayer}) {
        for (int b : {kEnemyBulletLayer, kAllyBulletLayer})
            engine::Physics::IgnoreLayerCollision(a, b, true);
    }
}

// Stores builder functions under their paths; no object is created until a template is built in a
// scene. `CreateBulletPool` and `AddDeathFX` both call this before they load, so a new template
// that they need must be registered here under the same path constant.
void RegisterEffectTemplates() {
    using engine::TemplateRegistry;
    using Scene = engine::Scene;
    TemplateRegistry::Register(std::string(kBulletPath),
                               [](Scene& s) { return BuildBullet(s, BulletType::YELLOW, "BulletYellow"); });
    TemplateRegistry::Register(std::string(kBulletBluePath),
                               [](Scene& s) { return BuildBullet(s, BulletType::BLUE, "BulletBlue"); });
    TemplateRegistry::Register(std::string(kBulletPinkPath),
                               [](Scene& s) { return BuildBullet(s, BulletType::PINK, "BulletPink"); });
    // Not among the templates that `CreateBulletPool` loads, so a shooter has to load this path
    // itself.
    TemplateRegistry::Register(std::string(kBulletRedPath),
                               [](Scene& s) { return BuildBullet(s, BulletType::RED, "BulletRed"); });
    TemplateRegistry::Register(std::string(kBulletBigPath),
                               [](Scene& s) { return BuildBullet(s, BulletType::BIG, "BulletBig"); });
    TemplateRegistry::Register(std::string(kSniperBulletPath), BuildSniperBullet);
    TemplateRegistry::Register(std::string(kRocketPath), BuildRocket);
    // Both renderers of the burst start with the first enemy material. The materials for the other
    // sides are kept in `CharactersDeathFX`, so one template serves all of them.
    TemplateRegistry::Register(std::string(kDeathBurstPath),
                               [](Scene& s) { return BuildBurst(s, "DeathFX", kEnemyBurstMaterial1); });
    // Reuses the burst's shape and timing under another object name and material; a change in
    // `BuildBurst` therefore alters the king's dust as well as the death effect.
    TemplateRegistry::Register(std::string(kKingDustPath),
                               [](Scene& s) { return BuildBurst(s, "KingDust", kKingDustMaterial); });
    TemplateRegistry::Register(std::string(kBossExplosionPath), BuildBossExplosion);
    // The string given to `BuildProp` also selects the mesh and the material, so renaming a prop
    // here changes its look, not just its label.
    TemplateRegistry::Register(std::string(kHammerPath), [](Scene& s) { return BuildProp(s, "Hammer"); });
    TemplateRegistry::Register(std::string(kSwordPath), [](Scene& s) { return BuildProp(s, "Sword"); });
    TemplateRegistry::Register(std::string(kDiamondPath), [](Scene& s) { return BuildProp(s, "Diamond"); });
    TemplateRegistry::Register(std::string(kCoinPath), BuildCoin);
}

}  // namespace content::effects
