#pragma once

#include <string_view>

// The look of a bullet template, set on the template's `BulletController`. Hit boxes pick the pool a
// bullet goes back to from it.
enum class BulletType { BLUE = 0, RED = 1, YELLOW = 2, PINK = 3, BIG = 4 };

// Pool selectors of `PoolingBullet::SpawnBullet` and `DeSpawnBullet`; any other value selects no pool.
namespace BulletPoolType {
inline constexpr int Normal = 1;  // the `bulletPrefab` pool
inline constexpr int Blue = 2;    // the `bulletBluePrefab` pool
inline constexpr int Pink = 3;    // the `bulletPinkPrefab` pool

// True for the three pool selectors.
[[nodiscard]] constexpr bool IsPool(int type) {
    return type >= Normal && type <= Pink;
}
// The pool an enemy hit box sends a bullet of this look back to: BLUE to the blue pool, PINK to the
// pink pool, every other look to the normal pool.
[[nodiscard]] constexpr int ForBullet(BulletType look) {
    if (look == BulletType::BLUE) return Blue;
    if (look == BulletType::PINK) return Pink;
    return Normal;
}
}  // namespace BulletPoolType

// Motion codes, the `gunType` argument of `PoolingBullet::SpawnBullet`; any other value starts no
// motion and no timed return.
namespace BulletMoveType {
inline constexpr int Straight = 1;    // BulletController::Move
inline constexpr int ShotGun = 2;     // BulletController::ShotGunMove
inline constexpr int Rifle = 3;       // BulletController::RifleGunMove
inline constexpr int DualPistol = 4;  // BulletController::DualPistolMove
inline constexpr int SMG = 5;         // BulletController::SMGMove
}  // namespace BulletMoveType

// Names of the collision layers of bullets (named by content at start-up).
namespace BulletLayers {
inline constexpr std::string_view kEnemyBullet = "EnemyBullet";  // fired by enemies and turrets
inline constexpr std::string_view kAllyBullet = "AllyBullet";    // fired by allies and the hero
}  // namespace BulletLayers

// Tag of enemy bodies, which destroy BIG bullets on contact.
inline constexpr std::string_view kEnemyCharsTag = "EnemyChars";
