/*
 * Queues contacts as references and handles them in the next Update, where each entry is checked
 * again before its bullet is pooled or destroyed. The burst has its own limit, a flag closed when
 * it plays and reopened by a timed routine, and bullets are taken whether or not it is open.
 */
#include "runner/DetectCollider.h"

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/PoolingBullet.h"
#include "battle/SniperBullet.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"

bool DetectCollider::Catches(const engine::GameObject& object) const {
    if (type == kCatchesEnemyBullets)
        return object.layer() == engine::Layers::NameToLayer(BulletLayers::kEnemyBullet);
    if (type == kCatchesAllyBullets)
        return object.layer() == engine::Layers::NameToLayer(BulletLayers::kAllyBullet);
    return false;
}

void DetectCollider::OnTriggerEnter(engine::Collider& other) {
    if (Catches(other.gameObject())) caught.emplace_back(&other.gameObject());
}

void DetectCollider::Update() {
    if (caught.empty()) return;
    // The queue is emptied before any bullet is handled, so a contact noted meanwhile waits for
    // the next step and cannot disturb this loop.
    const auto taken = std::move(caught);
    caught.clear();
    for (const auto& entry : taken) {
        // A bullet a hit box returned (hidden) or that is gone is not this catcher's any more.
        engine::GameObject* bullet = entry.Get();
        // A bullet noted twice is taken once, because returning it hides it and its second entry
        // then fails this test.
        if (bullet && bullet->activeInHierarchy() && Catches(*bullet)) Take(*bullet);
    }
}

void DetectCollider::Take(engine::GameObject& bullet) {
    PlayBurst();
    if (bullet.GetComponent<SniperBullet>()) {
        engine::Destroy(&bullet);
        return;
    }
    const auto* controller = bullet.GetComponent<BulletController>();
    // A bullet without a controller counts as red and goes to that look's pool.
    const int pool = BulletPoolType::ForBullet(controller ? controller->bulletType : BulletType::RED);
    if (PoolingBullet* pools = PoolingBullet::Instance) {
        pools->DeSpawnBullet(&bullet, pool);
    } else {
        engine::Destroy(&bullet);
    }
}

void DetectCollider::PlayBurst() {
    if (!canPlayFx) return;
    if (engine::ParticleSystem* burst = bloodFx.Get()) burst->Play();
    canPlayFx = false;
    StartRoutine(AllowBurstLater());
}

engine::Routine DetectCollider::AllowBurstLater() {
    co_await engine::Wait(kBurstInterval);
    canPlayFx = true;
}
