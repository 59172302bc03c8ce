#pragma once

#include <array>

#include <glm/glm.hpp>

#include "battle/BulletList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The three pools of reusable cosmetic bullets (normal 1, blue 2, pink 3; see `BulletPoolType`), the
// only way gameplay fires and returns its pooled bullets. Each pool starts with 50 bullets of its own
// template and grows when its free list runs dry; it never shrinks, except that a bullet destroyed by
// a contact is forgotten. Free bullets are inactive children of the pool object, taken from the front
// of their free list without a search. A bullet taken from a free list is recorded in its pool's
// in-use list; one made because the free list was empty is recorded nowhere until it comes back.
// One object in the scene, living as long as the scene. Main thread only.
class PoolingBullet final : public engine::Component {
public:
    using BulletRef = engine::Ref<engine::GameObject>;

    // Bullets each pool is filled with.
    static constexpr int kPreloadPerPool = 50;

    // The scene's pools; set at creation, cleared when destroyed.
    static inline PoolingBullet* Instance = nullptr;

    // Configured templates of pools 1, 2 and 3.
    engine::Template bulletPrefab;
    engine::Template bulletBluePrefab;
    engine::Template bulletPinkPrefab;
    // True once the pools are filled.
    bool isPreload = false;
    // In-use and free lists of each pool, oldest first.
    BulletList listNormalBulletUse;
    BulletList listNormalBulletFree;
    BulletList listBlueBulletUse;
    BulletList listBlueBulletFree;
    BulletList listPinkBulletUse;
    BulletList listPinkBulletFree;

    // Fires one bullet of pool `bulletType` from `pos` with motion `gunType` along `dir`, on the
    // collision layer `_layer`: fills the pools first if not yet done, takes the front of the free
    // list (recording it as in use) or makes a new bullet when it is empty, places, activates and
    // launches it. `par` is not used: bullets stay children of the pool. Null (with a debug line) for
    // a selector outside 1–3 or a pool without a template.
    engine::GameObject* SpawnBullet(const glm::vec3& pos, engine::Transform* par, int _layer,
                                    const glm::vec3& dir, int gunType, int bulletType);
    // Parks `_bullet` in the free list of pool `typeBullet` (1–3; other values do nothing): makes it a
    // child of the pool, drops it from the in-use lists (its own pool's too, when it is of another
    // colour), hides it. A bullet that is already
    // hidden (returned before, or free) is ignored, so one return per flight is honoured; a bullet no
    // pool made is destroyed instead (with a debug line), as no pool can take it back; an object that is
    // no bullet at all (a beam on the bullet layer) is left as it is.
    void DeSpawnBullet(engine::GameObject* _bullet, int typeBullet);
    // Returns every bullet of the normal in-use list to pool 1, last first.
    void desSpawnAllUse();
    // A new bullet of pool `typeBullet` at `pos`, turned Euler (0, 180, 0), child of the pool object,
    // recorded in no list. Null (with a debug line) for a selector outside 1–3 or a missing template.
    engine::GameObject* SpawnNewBullet(const glm::vec3& pos, int typeBullet);
    // Fills each pool, 1 then 2 then 3, with 50 hidden bullets at the world origin; once only.
    void preload();
    // Drops a bullet that is being destroyed from every list (called by the bullet itself).
    void Forget(const engine::GameObject& bullet);

    // Bullets fired so far on collision layer `layer` (0–31; 0 for other values), every pool together.
    [[nodiscard]] int FiredOnLayer(int layer) const {
        return layer >= 0 && layer < 32 ? firedOnLayer[static_cast<std::size_t>(layer)] : 0;
    }

    // The in-use and free lists of pool `type` (1–3), or null for other selectors.
    [[nodiscard]] BulletList* UseList(int type);
    [[nodiscard]] BulletList* FreeList(int type);

protected:
    void Awake() override;
    // The pools are filled when the pool object is first active.
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] const engine::Template* PrefabOf(int type) const;
    // The front of pool `type`'s free list, moved to its in-use list (the entry's ticket in
    // `ticket`); null when the list is empty.
    [[nodiscard]] engine::GameObject* TakeFree(int type, BulletList::Ticket& ticket);

    std::array<int, 32> firedOnLayer{};
};
