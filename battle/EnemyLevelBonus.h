#pragma once

#include <memory>

#include "battle/InstanceCount.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class GameObject;
class Material;
}  // namespace engine

// An enemy (or the boss) of the tap-to-spawn bonus level: marches out of the castle, shoots the
// allies while it stands in the attack zone, and dies at a fixed number of hits. Main thread only.
class EnemyLevelBonus final : public engine::Component {
public:
    // Hits at which an enemy dies, and the boss.
    static constexpr int kEnemyHitLimit = 10;
    static constexpr int kBossHitLimit = 100;
    // Coins paid at once by a death in the dead zone and by the boss's death by hits.
    static constexpr int kDeadZoneCoins = 5;
    // Coins paid by each of the three flying coins of a death by hits: enemy, boss.
    static constexpr int kFlyingCoinValue = 10;
    static constexpr int kBossFlyingCoinValue = 100;

    bool canShoot = true;                         // the next attack may start
    bool isDead = false;                          // guards the one death
    engine::Ref<engine::Animator> anim;           // configured; may be null
    std::shared_ptr<engine::Material> enemyMAT;   // configured material of the skinned mesh
    engine::Ref<engine::GameObject> skinnedMesh;  // configured; may be null
    engine::Template coinPrefab;                  // configured flying coin; empty flies nothing
    int damageCount = 0;                          // hits taken
    bool isBoss = false;                          // configured on the boss template

    // One attack: faces a target ally, shoots once, and attacks again 0.3–1 s later. Does nothing
    // while `canShoot` is false, the battle is ending or there is no bonus level.
    void Attack();
    // Death in the dead zone: death effect, out of the lists, 5 coins, the castle shakes. Once.
    void Die();
    // Adds one hit. Hits land through the hit box and the flame; nothing in play calls this.
    void TakeDamage() { ++damageCount; }
    // Puts `enemyMAT` on the skinned mesh's renderer (if any).
    void SetColorEnemyMaterial();
    // The hit limit of this fighter (10, or 100 for the boss).
    [[nodiscard]] int HitLimit() const { return isBoss ? kBossHitLimit : kEnemyHitLimit; }

    // True while any EnemyLevelBonus exists (alive or destroyed this frame): none means no hit box has one
    // among its parents.
    [[nodiscard]] static bool AnyExists() { return InstanceCount<EnemyLevelBonus>::Any(); }

protected:
    void Update() override;

private:
    engine::Routine ShootAgain(double delay);
    void DieByHits();
    void LaunchCoin(const glm::vec3& at);
    InstanceCount<EnemyLevelBonus> counted;
};
