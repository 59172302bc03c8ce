/*
 * Recycles trooper objects between a waiting list and a lent list instead of building and
 * destroying them for each use. Spawning fills the pool if needed, takes the first waiting trooper
 * or builds another, and records it as lent; returning one reverses this and puts it at the back
 * of the waiting list. The lists hold references that may outlive their troopers, so entries are
 * checked when they are read.
 */
#include "battle/PoolEnemy.h"

#include <algorithm>
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/EnemyColliderHandle.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace {

// Troopers face −z when made: towards a crowd arriving along +z.
const glm::vec3 kTrooperEuler{0.0f, 180.0f, 0.0f};

}  // namespace

void PoolEnemy::Awake() {
    Instance = this;
}

void PoolEnemy::Start() {
    Preload();
}

void PoolEnemy::OnDestroy() {
    // Clears the pointer only if it is still this pool, so a pool that has since taken over in
    // Awake stays registered.
    if (Instance == this) Instance = nullptr;
}

void PoolEnemy::Preload() {
    if (isPreload) return;
    // Set before the loop, so a template that builds nothing is not retried by each later Preload;
    // spawnEnemy then tries to build a trooper itself.
    isPreload = true;
    for (int i = 0; i < kPreloadCount; ++i) {
        BaseEnemyObj* trooper = MakeTrooper(glm::vec3(0.0f));
        if (!trooper) return;
        trooper->gameObject().SetActive(false);
        listFree.emplace_back(trooper);
    }
}

BaseEnemyObj* PoolEnemy::MakeTrooper(const glm::vec3& pos) {
    engine::GameObject* copy =
        engine::Instantiate(enemyPrefab, pos, engine::EulerToQuat(kTrooperEuler), &transform());
    BaseEnemyObj* record = copy ? copy->GetComponent<BaseEnemyObj>() : nullptr;
    if (!record) {
        engine::Log::Debug("PoolEnemy: the trooper template '" + enemyPrefab.path() +
                           "' builds no fighter record");
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    return record;
}

// Drops entries whose trooper has been destroyed until a live one turns up, so null means that the
// caller has to build one.
BaseEnemyObj* PoolEnemy::TakeFree() {
    while (!listFree.empty()) {
        BaseEnemyObj* trooper = listFree.front().Get();
        listFree.erase(listFree.begin());
        if (trooper) return trooper;
    }
    return nullptr;
}

BaseEnemyObj* PoolEnemy::spawnEnemy(const glm::vec3& pos, engine::Transform* par) {
    Preload();
    BaseEnemyObj* trooper = TakeFree();
    if (trooper) {
        if (engine::Transform* mesh = trooper->transform().Find(Utilities::CHARACTER_MESH_NAME))
            mesh->gameObject().SetActive(true);
    } else {
        trooper = MakeTrooper(pos);
        if (!trooper) return nullptr;
    }
    listUse.emplace_back(trooper);
    engine::Transform& body = trooper->transform();
    // Parented before it is placed, so that pos holds as the world position whatever the new
    // parent's own position is.
    body.SetParent(par, true);
    body.SetPosition(pos);
    trooper->gameObject().SetActive(true);
    if (auto* hitBox = trooper->gameObject().GetComponentInChildren<EnemyColliderHandle>(true))
        hitBox->SetColliderEnabled(true);
    return trooper;
}

bool PoolEnemy::IsInUse(const BaseEnemyObj* enemy) const {
    if (!enemy) return false;
    return std::any_of(listUse.begin(), listUse.end(),
                       [enemy](const TrooperRef& ref) { return ref.Get() == enemy; });
}

void PoolEnemy::deSpawnEnemy(BaseEnemyObj* enemy) {
    // Each lending is returned once: the castle's destruction and the body removal of a dead trooper
    // may both return the same trooper, and only the first return counts.
    auto lent = std::find_if(listUse.begin(), listUse.end(),
                             [enemy](const TrooperRef& ref) { return enemy && ref.Get() == enemy; });
    if (lent == listUse.end()) return;
    listUse.erase(lent);
    enemy->transform().SetParent(&transform(), true);
    // Deactivating ends every sequence of the trooper, the pending body return among them.
    enemy->gameObject().SetActive(false);
    listFree.emplace_back(enemy);
}

// Ends because each pass shortens listUse by one: a dead entry is popped here, and a live one is
// erased by deSpawnEnemy. The list is read afresh each time, so no iterator has to survive that
// erase.
void PoolEnemy::desSpawnAllUse() {
    while (!listUse.empty()) {
        BaseEnemyObj* last = listUse.back().Get();
        if (!last) {
            listUse.pop_back();
            continue;
        }
        deSpawnEnemy(last);
    }
}
