#include "battle/PoolingBullet.h"

#include <algorithm>
#include <string>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace {

using BulletRef = PoolingBullet::BulletRef;

// Turn of a newly made bullet.
const glm::vec3 kNewBulletEuler{0.0f, 180.0f, 0.0f};

}  // namespace

void PoolingBullet::Awake() {
    Instance = this;
}

void PoolingBullet::Start() {
    preload();
}

void PoolingBullet::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

BulletList* PoolingBullet::UseList(int type) {
    switch (type) {
        case BulletPoolType::Normal:
            return &listNormalBulletUse;
        case BulletPoolType::Blue:
            return &listBlueBulletUse;
        case BulletPoolType::Pink:
            return &listPinkBulletUse;
        default:
            return nullptr;
    }
}

BulletList* PoolingBullet::FreeList(int type) {
    switch (type) {
        case BulletPoolType::Normal:
            return &listNormalBulletFree;
        case BulletPoolType::Blue:
            return &listBlueBulletFree;
        case BulletPoolType::Pink:
            return &listPinkBulletFree;
        default:
            return nullptr;
    }
}

const engine::Template* PoolingBullet::PrefabOf(int type) const {
    switch (type) {
        case BulletPoolType::Normal:
            return &bulletPrefab;
        case BulletPoolType::Blue:
            return &bulletBluePrefab;
        case BulletPoolType::Pink:
            return &bulletPinkPrefab;
        default:
            return nullptr;
    }
}

void PoolingBullet::preload() {
    if (isPreload) return;
    isPreload = true;
    for (int type = BulletPoolType::Normal; type <= BulletPoolType::Pink; ++type) {
        BulletList& free = *FreeList(type);
        for (int i = 0; i < kPreloadPerPool; ++i) {
            engine::GameObject* bullet = SpawnNewBullet(glm::vec3(0.0f), type);
            if (!bullet) break;  // no template: said once by SpawnNewBullet
            bullet->SetActive(false);
            free.emplace_back(bullet);
        }
    }
}

engine::GameObject* PoolingBullet::SpawnNewBullet(const glm::vec3& pos, int typeBullet) {
    const engine::Template* prefab = PrefabOf(typeBullet);
    if (!prefab) {
        engine::Log::Debug("PoolingBullet: no bullet pool " + std::to_string(typeBullet));
        return nullptr;
    }
    engine::GameObject* bullet =
        engine::Instantiate(*prefab, pos, engine::EulerToQuat(kNewBulletEuler), &transform());
    if (!bullet) {
        engine::Log::Debug("PoolingBullet: bullet pool " + std::to_string(typeBullet) + " has no template");
        return nullptr;
    }
    if (auto* controller = bullet->GetComponent<BulletController>()) {
        controller->SetHomePool(typeBullet);
    } else {
        engine::Log::Debug("PoolingBullet: bullet template '" + prefab->path() + "' has no BulletController");
    }
    return bullet;
}

engine::GameObject* PoolingBullet::TakeFree(int type, BulletList::Ticket& ticket) {
    BulletList& free = *FreeList(type);
    // Entries whose bullet was destroyed are skipped (normally already forgotten).
    while (!free.empty()) {
        engine::GameObject* bullet = free.front().Get();
        free.pop_front();
        if (!bullet) continue;
        ticket = UseList(type)->emplace_back(bullet);
        return bullet;
    }
    return nullptr;
}

engine::GameObject* PoolingBullet::SpawnBullet(const glm::vec3& pos, engine::Transform* /*par*/, int _layer,
                                               const glm::vec3& dir, int gunType, int bulletType) {
    preload();
    if (!BulletPoolType::IsPool(bulletType)) {
        engine::Log::Debug("PoolingBullet: no bullet pool " + std::to_string(bulletType) + " to fire from");
        return nullptr;
    }
    BulletList::Ticket ticket = 0;
    engine::GameObject* bullet = TakeFree(bulletType, ticket);
    const int recordedIn = bullet ? bulletType : 0;
    if (!bullet) bullet = SpawnNewBullet(pos, bulletType);
    if (!bullet) return nullptr;
    auto* controller = bullet->GetComponent<BulletController>();
    if (controller) controller->SetInUseOf(recordedIn, ticket);
    bullet->transform().SetPosition(pos);
    bullet->SetActive(true);
    bullet->SetLayer(_layer);
    if (_layer >= 0 && _layer < 32) ++firedOnLayer[static_cast<std::size_t>(_layer)];
    if (controller) controller->StartMotion(gunType, dir, bulletType);
    return bullet;
}

void PoolingBullet::DeSpawnBullet(engine::GameObject* _bullet, int typeBullet) {
    BulletList* free = FreeList(typeBullet);
    if (!free || !_bullet || !_bullet->IsAlive()) return;
    // A hidden bullet is free already (or was returned earlier in this step): one return per flight.
    if (!_bullet->activeSelf()) return;
    auto* controller = _bullet->GetComponent<BulletController>();
    // A shooter's own beam on the bullet layer (the hero's laser) is no bullet: it stays in its hands.
    if (!controller) {
        engine::Log::Debug("PoolingBullet: '" + _bullet->name() + "' is no bullet; left where it is");
        return;
    }
    if (controller->homePool() == 0) {
        engine::Log::Debug("PoolingBullet: '" + _bullet->name() + "' was not made by a pool; destroyed");
        engine::Destroy(_bullet);
        return;
    }
    // A bullet stays a child of the pool while it flies, so normally only one moved elsewhere comes
    // back; the order of the pool's children is not kept (nothing reads it).
    if (_bullet->transform().parent() != &transform()) _bullet->transform().SetParent(&transform());
    // A parked bullet is in use nowhere: a bullet of another colour leaves its own pool's list too,
    // so that pool's desSpawnAllUse cannot pull it back out of this free list.
    // Only the list that recorded it holds it.
    if (BulletList* used = UseList(controller->inUseOf())) used->Remove(_bullet, controller->inUseTicket());
    controller->SetInUseOf(0);
    _bullet->SetActive(false);
    free->emplace_back(_bullet);
}

void PoolingBullet::desSpawnAllUse() {
    // DeSpawnBullet shrinks the list, so walk a copy, last first.
    const BulletList inUse = listNormalBulletUse;
    for (auto it = inUse.rbegin(); it != inUse.rend(); ++it) {
        if (engine::GameObject* bullet = it->Get()) DeSpawnBullet(bullet, BulletPoolType::Normal);
    }
}

void PoolingBullet::Forget(const engine::GameObject& bullet) {
    for (int type = BulletPoolType::Normal; type <= BulletPoolType::Pink; ++type) {
        UseList(type)->RemoveWithDead(bullet);
        FreeList(type)->RemoveWithDead(bullet);
    }
}
