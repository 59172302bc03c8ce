#pragma once

// The arithmetic the tower kinds share: L is the level, W the world. Integer throughout.
namespace building_stats {

// Multiplier of values that world 1 leaves as they are: 1 up to world 1, else 10·W − 10.
[[nodiscard]] constexpr int WorldScale(int world) {
    return world <= 1 ? 1 : 10 * world - 10;
}
// Multiplier of values that grow with the world from world 0: W up to world 1, else 10·W − 10.
[[nodiscard]] constexpr int WorldFactor(int world) {
    return world <= 1 ? world : 10 * world - 10;
}
// Warriors a warrior or hero tower holds: 5·L up to world 1, else 50.
[[nodiscard]] constexpr int WarriorAmount(int level, int world) {
    return world <= 1 ? 5 * level : 50;
}
// The main and warrior towers' cost of the next level.
[[nodiscard]] constexpr int TowerCost(int level) {
    return level < 2 ? 2300 * level + 1000 : 4300 * level - 3000;
}
[[nodiscard]] constexpr int HeroTowerCost(int level) {
    return level < 2 ? 2500 * level + 1000 : 4500 * level - 3000;
}
[[nodiscard]] constexpr int DefendTowerCost(int level) {
    return (level < 2 ? 2000 * level : 4000 * level - 4000) + 1000;
}

}  // namespace building_stats
