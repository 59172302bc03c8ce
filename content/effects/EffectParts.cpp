// The scene's bullet pools and the effect parts that characters carry.
#include <string>

#include "battle/CharactersDeathFX.h"
#include "battle/EnemyAnimationEvent.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/PoolingBullet.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace content::effects {

namespace {

std::shared_ptr<engine::Material> Shared(std::string_view name) {
    return engine::MaterialLibrary::Shared(name);
}

// How long a muzzle flash lasts (s) and where a trooper's rifle muzzle sits on its model.
constexpr float kMuzzleFlashTime = 0.1f;
// In the model's local space, since `AddMuzzlePoint` applies it as a local position.
constexpr glm::vec3 kTrooperRifleMuzzle{0.2f, 1.3f, 0.7f};

}  // namespace

PoolingBullet* CreateBulletPool(engine::Scene& scene, engine::Transform* parent) {
    // Both set-up calls come before the loads below, which look up paths that
    // `RegisterEffectTemplates` fills in. Repeating them for another pool does no harm.
    ConfigureBulletLayers();
    RegisterEffectTemplates();
    // Opened before the root exists and closed on return, so the three prefabs are assigned while
    // construction is still in progress.
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* root = scene.CreateGameObject("PoolingBullet", parent);
    auto* pool = root->AddComponent<PoolingBullet>();
    // The pool gets the yellow, blue and pink templates; the red and big bullets have templates
    // too but no pool here.
    pool->bulletPrefab = engine::TemplateRegistry::Load(kBulletPath);
    pool->bulletBluePrefab = engine::TemplateRegistry::Load(kBulletBluePath);
    pool->bulletPinkPrefab = engine::TemplateRegistry::Load(kBulletPinkPath);
    return pool;
}

CharactersDeathFX* AddDeathFX(engine::GameObject& character, bool boss) {
    // Registers the templates itself, so a character can get its death effect before any bullet
    // pool has been created.
    RegisterEffectTemplates();
    engine::Scene::ConstructionScope scope(character.scene());
    auto* death = character.AddComponent<CharactersDeathFX>();
    // All three pairs are set for every character, because nothing here tells which side it is on.
    // In each pair, the first material is meant for the burst's own renderer and the second for
    // that of its first child, "Sparks".
    death->neutralChar1 = Shared(kNeutralBurstMaterial1);
    death->neutralChar2 = Shared(kNeutralBurstMaterial2);
    death->alliedChar1 = Shared(kAlliedBurstMaterial1);
    death->alliedChar2 = Shared(kAlliedBurstMaterial2);
    death->enemyChar1 = Shared(kEnemyBurstMaterial1);
    death->enemyChar2 = Shared(kEnemyBurstMaterial2);
    death->deathFXPrefab = engine::TemplateRegistry::Load(kDeathBurstPath);
    // For ordinary characters the scale, the explosion and the props keep the component's
    // defaults.
    if (boss) {
        death->fxScale = 2.0f;
        death->explosion = engine::TemplateRegistry::Load(kBossExplosionPath);
        death->hammer = engine::TemplateRegistry::Load(kHammerPath);
        death->sword = engine::TemplateRegistry::Load(kSwordPath);
        death->diamond = engine::TemplateRegistry::Load(kDiamondPath);
    }
    return death;
}

engine::GameObject* AddBloodSplash(engine::Scene& scene, engine::GameObject& parent) {
    // `AddEnemyHitBox` calls this while its own scope is open, so construction scopes have to
    // nest.
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* splash = scene.CreateGameObject(std::string(kBloodSplashName), &parent.transform());
    auto* particles = splash->AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    // Nothing starts the splash by itself; `AddEnemyHitBox` hands it to the hit box's handle for
    // that.
    particles->main.playOnAwake = false;
    particles->main.duration = 0.5f;
    particles->main.startLifetime = 0.5f;
    particles->main.startColor = {0.6f, 0.0f, 0.0f, 1.0f};
    // At 40 per second over 0.5 s a splash emits about 20 particles, and the last fades about 1 s
    // after the start.
    particles->emission.rateOverTime = 40.0f;
    return splash;
}

EnemyColliderHandle* AddEnemyHitBox(engine::Scene& scene, engine::GameObject& enemy, float radius,
                                    float height) {
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* hitBox = scene.CreateGameObject(std::string(kHitBoxName), &enemy.transform());
    auto* capsule = hitBox->AddComponent<engine::CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    // Half the height puts the capsule's foot on the character's origin: the default 1.8 gives a
    // centre at y = 0.9.
    capsule->center = {0.0f, height * 0.5f, 0.0f};
    capsule->isTrigger = true;
    auto* handle = hitBox->AddComponent<EnemyColliderHandle>();
    // The splash hangs under the hit box, not directly under the enemy, so it moves and is
    // deactivated together with the hit box.
    handle->bloodFX = AddBloodSplash(scene, *hitBox);
    return handle;
}

engine::GameObject* AddMuzzlePoint(engine::Scene& scene, engine::GameObject& parent, std::string_view name,
                                   const glm::vec3& localPosition, const glm::vec3& localEuler) {
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* point = scene.CreateGameObject(std::string(name), &parent.transform());
    // Position and turn are relative to the parent, so the muzzle follows the parent as it moves.
    point->transform().SetLocalPosition(localPosition);
    point->transform().SetLocalEulerAngles(localEuler);
    // Has to stay the point's first child; anything else hung on the point must be added after it.
    engine::GameObject* flash = scene.CreateGameObject("MuzzleFlash", &point->transform());
    auto* particles = flash->AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.playOnAwake = false;
    particles->main.duration = kMuzzleFlashTime;
    // Lifetime equals duration, so the last flash particle is gone at most 0.2 s after the start.
    particles->main.startLifetime = kMuzzleFlashTime;
    particles->main.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
    return point;
}

EnemyAnimationEvent* AddTrooperGunfire(engine::Scene& scene, engine::GameObject& model) {
    engine::Scene::ConstructionScope scope(scene);
    auto* events = model.AddComponent<EnemyAnimationEvent>();
    // Without an angle argument the turn is zero, so the muzzle faces the same way as the model.
    events->firePointRifle = AddMuzzlePoint(scene, model, "FirePointRifle", kTrooperRifleMuzzle);
    return events;
}

}  // namespace content::effects
