/*
 * Reacts to trigger contacts on the bonus chest and performs its burst. A contact passes a layer
 * test, then leaves a hit effect, and after that the bullet's components decide whether it is
 * pooled, destroyed or left alone. The burst is a separate entry point: hits are not counted here
 * and do not lead to it.
 */
#include "battle/ChestBonusController.h"

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/PoolingBullet.h"
#include "battle/SniperBullet.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void ChestBonusController::Start() {
    rigidBody = gameObject().GetComponent<engine::Rigidbody>();
}

void ChestBonusController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& bullet = other.gameObject();
    // Only the allies' shots open the chest; members, flames and scenery touch it harmlessly.
    if (bullet.layer() != engine::Layers::NameToLayer(BulletLayers::kAllyBullet)) return;
    // The effect comes before the bullet is sorted by kind, so a laser beam leaves one too. It
    // appears at the bullet's position, unrotated.
    if (engine::GameObject* hit =
            engine::Instantiate(impact, other.transform().position(), glm::quat(1, 0, 0, 0), &transform()))
        engine::Destroy(hit, kImpactLifetime);
    const auto* controller = bullet.GetComponent<BulletController>();
    const bool sniper = bullet.GetComponent<SniperBullet>() != nullptr;
    // The hero's laser beam is no bullet: it lights the chest up and stays in the hero's hands.
    if (!controller && !sniper) return;
    PoolingBullet* pools = PoolingBullet::Instance;
    // A home pool of 0 marks a bullet that belongs to no pool, so it is destroyed, as are sniper
    // shots and bullets arriving when no pools exist.
    if (sniper || !controller || controller->homePool() == 0 || !pools) {
        engine::Destroy(&bullet);
        return;
    }
    pools->DeSpawnBullet(&bullet, BulletPoolType::ForBullet(controller->bulletType));
}

void ChestBonusController::ChestDestroy() {
    if (chestExplosion) chestExplosion->SetActive(true);
    const glm::vec3 at = transform().position();
    for (engine::Collider* collider : engine::Physics::OverlapSphere(at, kBurstReach)) {
        if (engine::Rigidbody* body = collider->attachedRigidbody())
            body->AddExplosionForce(kBurstForce, at - glm::vec3(0.0f, 1.0f, 0.0f), kBurstRadius,
                                    kBurstUpwards, engine::ForceMode::Force);
    }
    for (const auto& coin : coins)
        if (engine::GameObject* c = coin.Get()) c->SetActive(true);
    if (explosion) explosion->SetActive(true);
    // The chest is hidden last, after its position has served the push.
    gameObject().SetActive(false);
}
