/*
 * Fetches the collider on demand and remembers in a flag that it was switched on, so EnableColl
 * and Start end in the same state in either order.
 */
#include "runner/CoverExplosion.h"

#include "battle/BulletType.h"
#include "battle/PoolingBullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"

engine::Collider* CoverExplosion::Coll() {
    // A found collider is kept; while there is none, each call searches again.
    if (!coll) coll = gameObject().GetComponent<engine::Collider>();
    return coll.Get();
}

void CoverExplosion::Start() {
    if (engine::Collider* collider = Coll(); collider && !switchedOn) collider->SetEnabled(false);
}

void CoverExplosion::EnableColl() {
    switchedOn = true;
    if (engine::Collider* collider = Coll()) collider->SetEnabled(true);
}

void CoverExplosion::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& bullet = other.gameObject();
    if (bullet.layer() != engine::Layers::NameToLayer(BulletLayers::kEnemyBullet)) return;
    // Without a pool instance the bullet is left as it is.
    if (PoolingBullet* pools = PoolingBullet::Instance) pools->DeSpawnBullet(&bullet, BulletPoolType::Normal);
}
