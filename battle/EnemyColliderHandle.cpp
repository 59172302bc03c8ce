/*
 * Handles ally bullets that touch an enemy's hit box. An ordinary bullet adds to the bonus enemy's
 * damage count where there is one, may trigger a blood splash, and then goes back to a pool. The
 * splash depends on a limiter found through the GameMaster object and kept between hits.
 */
#include "battle/EnemyColliderHandle.h"

#include <string>

#include "battle/BloodFXDelayer.h"
#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/PoolingBullet.h"
#include "battle/SniperBullet.h"
#include "core/GameMaster.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

namespace {

// The limiter on the object that carries the game-state controller, or null.
BloodFXDelayer* FindDelayer(const engine::Scene& scene) {
    auto* master = scene.FindObjectOfType<GameMaster>(true);
    return master ? master->gameObject().GetComponent<BloodFXDelayer>() : nullptr;
}

}  // namespace

void EnemyColliderHandle::Start() {
    bloodFXDelayer = FindDelayer(scene());
}

// Searches again whenever the kept reference is empty, which covers a limiter that did not exist
// yet when Start ran.
BloodFXDelayer* EnemyColliderHandle::Delayer() {
    if (!bloodFXDelayer) bloodFXDelayer = FindDelayer(scene());
    return bloodFXDelayer.Get();
}

engine::Collider* EnemyColliderHandle::hitCollider() const {
    return gameObject().GetComponent<engine::Collider>();
}

void EnemyColliderHandle::SetColliderEnabled(bool on) {
    if (engine::Collider* collider = hitCollider()) collider->SetEnabled(on);
}

void EnemyColliderHandle::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& bullet = other.gameObject();
    if (bullet.layer() != engine::Layers::NameToLayer(BulletLayers::kAllyBullet)) return;
    // Sniper bullets leave here, before the damage count and the blood, and are destroyed instead
    // of pooled.
    if (bullet.GetComponent<SniperBullet>()) {
        engine::Destroy(&bullet);
        return;
    }
    // The cheap existence test spares the parent search on levels without bonus enemies.
    if (EnemyLevelBonus::AnyExists())
        if (auto* bonusEnemy = gameObject().GetComponentInParent<EnemyLevelBonus>())
            ++bonusEnemy->damageCount;
    BloodFXDelayer* delayer = Delayer();
    // The limiter is asked once per hit and its answer decides; without a limiter no blood plays.
    if (delayer && delayer->IncreasePlayingEnemyBloodFx()) PlayBlood();
    const auto* controller = bullet.GetComponent<BulletController>();
    // A bullet without a BulletController is returned to the pool for RED.
    const int pool = BulletPoolType::ForBullet(controller ? controller->bulletType : BulletType::RED);
    if (PoolingBullet* pools = PoolingBullet::Instance) pools->DeSpawnBullet(&bullet, pool);
}

void EnemyColliderHandle::PlayBlood() {
    engine::GameObject* splash = bloodFX.Get();
    auto* particles = splash ? splash->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles) {
        engine::Log::Debug("EnemyColliderHandle: '" + gameObject().name() + "' has no blood splash to play");
        return;
    }
    particles->Play();
}
