#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class BaseEnemyObj;

namespace engine {
class Transform;
}

// The castle troopers, made once and lent from level to level. Every trooper is in at most one of
// `listUse` (lent out) and `listFree` (waiting, inactive under the pool). A trooper is lent by
// `spawnEnemy` and taken back by `deSpawnEnemy`; a return of a trooper that is not lent out (a
// second return of one lending) is ignored, so a trooper is never lent to two places at once. A
// return deactivates the trooper, which also ends the death effect's pending return of its body.
// One pool in the scene. Main thread only.
class PoolEnemy final : public engine::Component {
public:
    using TrooperRef = engine::Ref<BaseEnemyObj>;

    // Troopers made when the pool fills for the first time.
    static constexpr int kPreloadCount = 10;

    // The scene's enemy pool: set in Awake, cleared in OnDestroy.
    static inline PoolEnemy* Instance = nullptr;

    // ---- Configured.
    // The trooper template: its root carries the `BaseEnemyObj` lent out, a child "Mesh" and, among
    // its children, an `EnemyColliderHandle`.
    engine::Template enemyPrefab;
    // Set on the pool; nothing reads it.
    engine::Template bossPrefab;

    // ---- State.
    // The preload has run.
    bool isPreload = false;
    // Troopers lent out, in lending order.
    std::vector<TrooperRef> listUse;
    // Troopers waiting to be lent, first lent first.
    std::vector<TrooperRef> listFree;

    // Lends a trooper (the first waiting one, else a new one made at `pos` facing −z under the pool),
    // shows its "Mesh" again, parents it under `par` at the world position `pos`, activates it and
    // switches its hit box on. Fills the pool first when it has not been filled yet. Null (with a
    // debug line) when the template builds no trooper.
    BaseEnemyObj* spawnEnemy(const glm::vec3& pos, engine::Transform* par);
    // Takes the trooper of `enemy` back: parented under the pool, deactivated, waiting. Ignored when
    // that trooper is not lent out (null, never lent, or already returned).
    void deSpawnEnemy(BaseEnemyObj* enemy);
    // Takes back every trooper lent out, the last lent first.
    void desSpawnAllUse();

    // True when `enemy` is lent out.
    [[nodiscard]] bool IsInUse(const BaseEnemyObj* enemy) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Makes kPreloadCount troopers at the origin, inactive and waiting; once.
    void Preload();
    // A new trooper from the template under the pool, or null.
    BaseEnemyObj* MakeTrooper(const glm::vec3& pos);
    // The first live waiting trooper, removed from `listFree`; null when none waits.
    BaseEnemyObj* TakeFree();
};
