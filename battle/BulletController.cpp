/*
 * Flies a bullet along a stored direction and decides how the flight ends. The pooled motions only
 * bend the muzzle direction before Launch stores it and starts the timed return, while Normal
 * schedules destruction instead. Update applies the stored direction each frame, and a destroyed
 * bullet is reported to the pool.
 */
#include "battle/BulletController.h"

#include "battle/PoolingBullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"

void BulletController::Update() {
    engine::Transform& t = transform();
    // The direction is not normalised, so its length counts too: (0, 0, 1) at speed 1 moves 2
    // units per frame, and (0, 0, 0.5) moves 1.
    t.SetPosition(t.position() + dir * kStepFactor * speed);
}

void BulletController::Launch(const glm::vec3& direction, int type) {
    dir = direction;
    // The direction is set even for a selector that names no pool; such a bullet flies on until
    // something else ends it.
    if (BulletPoolType::IsPool(type)) StartRoutine(ReturnToPoolLater(type));
}

void BulletController::Move(const glm::vec3& _dir, int type) {
    Launch(_dir, type);
}

void BulletController::ShotGunMove(const glm::vec3& _dir, int type) {
    // A muzzle x of 0 draws between −0.3 and −0.1, so the shot leans towards negative x.
    const float x = engine::Random::Range(_dir.x - 0.3f, _dir.x - 0.1f);
    Launch({x, _dir.y - 0.05f, _dir.z}, type);
}

void BulletController::RifleGunMove(const glm::vec3& _dir, int type) {
    Launch({_dir.x, _dir.y - 0.2f, _dir.z}, type);
}

void BulletController::DualPistolMove(const glm::vec3& _dir, int type) {
    Launch({_dir.x, _dir.y - 0.2f, _dir.z}, type);
}

void BulletController::SMGMove(const glm::vec3& _dir, int type) {
    const float x = engine::Random::Range(_dir.x - 0.05f, _dir.x + 0.05f);
    Launch({x, _dir.y, _dir.z}, type);
}

bool BulletController::StartMotion(int gunType, const glm::vec3& _dir, int type) {
    switch (gunType) {
        case BulletMoveType::Straight:
            Move(_dir, type);
            return true;
        case BulletMoveType::ShotGun:
            ShotGunMove(_dir, type);
            return true;
        case BulletMoveType::Rifle:
            RifleGunMove(_dir, type);
            return true;
        case BulletMoveType::DualPistol:
            DualPistolMove(_dir, type);
            return true;
        case BulletMoveType::SMG:
            SMGMove(_dir, type);
            return true;
        default:
            return false;
    }
}

void BulletController::Normal(const glm::vec3& _dir, float _speed) {
    speed = _speed;
    dir = _dir;
    engine::Destroy(&gameObject(), kUnpooledLifetime);
}

engine::Routine BulletController::ReturnToPoolLater(int type) {
    co_await engine::Wait(kPooledFlightTime);
    // The pool is looked up after the wait, because it may have gone in the meantime.
    if (PoolingBullet* pool = PoolingBullet::Instance) pool->DeSpawnBullet(&gameObject(), type);
}

void BulletController::OnTriggerEnter(engine::Collider& other) {
    if (bulletType == BulletType::BIG && other.gameObject().CompareTag(kEnemyCharsTag))
        engine::Destroy(&gameObject());
}

void BulletController::OnDestroy() {
    // Outside a scene teardown the pool has to be told, or its lists would keep entries for a
    // bullet that no longer exists.
    if (gameObject().scene().isTearingDown()) return;
    if (PoolingBullet* pool = PoolingBullet::Instance) pool->Forget(gameObject());
}
