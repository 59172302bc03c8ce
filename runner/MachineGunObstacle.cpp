/*
 * Ties shooting and killing to one target that the trigger callbacks set and clear and Update
 * reads each frame. Bursts are paced by `canShoot` and a routine measured in seconds, kills by the
 * frame counter `time`, so neither waits for the other. A kill passes through TryKillTarget to the
 * crowd's own KillAnAlly.
 */
#include "runner/MachineGunObstacle.h"

#include <cstddef>

#include "battle/BulletType.h"
#include "battle/CharactersDeathFX.h"
#include "battle/PoolingBullet.h"
#include "core/AudioManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "runner/AlliesController.h"

// Any collider that enters restarts the count, so a new arrival delays the kill of the soldier
// already aimed at.
void MachineGunObstacle::OnTriggerEnter(engine::Collider& /*other*/) {
    time = 0.0f;
}

namespace {

// The crowd member that `collider` belongs to (its parent), or null for a neutral or dead soldier.
engine::GameObject* MemberOf(engine::GameObject& collider, AlliesController** crowdOut = nullptr) {
    engine::Transform* parent = collider.transform().parent();
    engine::GameObject* soldier = parent ? &parent->gameObject() : nullptr;
    auto* crowd = soldier ? soldier->GetComponentInParent<AlliesController>() : nullptr;
    // A crowd found higher in the hierarchy is not enough; the soldier must also pass IsMember.
    if (!crowd || !crowd->IsMember(soldier)) return nullptr;
    if (crowdOut) *crowdOut = crowd;
    return soldier;
}

}  // namespace

void MachineGunObstacle::OnTriggerStay(engine::Collider& other) {
    // Only a current member is aimed at, so a dead or neutral soldier standing inside never holds
    // the gun's aim.
    if (MemberOf(other.gameObject())) target = &other.gameObject();
}

void MachineGunObstacle::OnTriggerExit(engine::Collider& /*other*/) {
    // Any exit clears the aim; a member still inside becomes the target again at its next
    // OnTriggerStay.
    target = nullptr;
}

void MachineGunObstacle::Update() {
    if (!target) {
        time = 0.0f;
        return;
    }
    if (canShoot) Shoot();
    // The test runs before the step: from 0, five frames add 0.2 each to reach 1 and the next
    // frame kills. If the kill fails, the counter stays there and the attempt repeats on every
    // frame with a target.
    if (time >= 1.0f && TryKillTarget()) {
        time = 0.0f;
        return;
    }
    if (time < 1.0f) time += kCounterStep;
}

void MachineGunObstacle::Shoot() {
    // Cleared before firing and set again by ReloadLater, so Update cannot start a second burst
    // within the interval.
    canShoot = false;
    const int layer = engine::Layers::NameToLayer(BulletLayers::kEnemyBullet);
    for (std::size_t i = 0; i < firePoint.size(); ++i) {
        // `fxShoot` may be shorter than `firePoint`; the remaining points then fire without a
        // flash.
        if (i < fxShoot.size()) {
            if (engine::ParticleSystem* flash = fxShoot[i].Get()) flash->Play();
        }
        const engine::GameObject* point = firePoint[i].Get();
        if (!point || !PoolingBullet::Instance) continue;
        PoolingBullet::Instance->SpawnBullet(point->transform().position(), &transform(), layer,
                                             point->transform().right(), BulletMoveType::Straight,
                                             BulletPoolType::Normal);
    }
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("MachineGunSound", kShootVolume);
    StartRoutine(ReloadLater());
}

engine::Routine MachineGunObstacle::ReloadLater() {
    co_await engine::Wait(kShootInterval);
    canShoot = true;
}

bool MachineGunObstacle::TryKillTarget() {
    // All conditions are checked before the first effect, so a false result means that nothing was
    // shown, killed or destroyed.
    engine::GameObject* collider = target.Get();
    auto* death = collider ? collider->GetComponentInParent<CharactersDeathFX>() : nullptr;
    if (!death) return false;
    AlliesController* crowd = nullptr;
    engine::GameObject* soldier = MemberOf(*collider, &crowd);
    if (!soldier) return false;
    death->DisplayDeathFX(CharactersDeathFX::CharType::Allied);
    crowd->KillAnAlly(soldier);
    engine::Destroy(collider);
    return true;
}
