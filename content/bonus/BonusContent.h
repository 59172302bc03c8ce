#pragma once

#include <string_view>

// The tap-to-spawn bonus arena's fighters and props. Main thread.
namespace content::bonus {

inline constexpr std::string_view kAllyPath = "Bonus/Ally";
inline constexpr std::string_view kEnemyPath = "Bonus/Enemy";
inline constexpr std::string_view kBossPath = "Bonus/Boss";
inline constexpr std::string_view kArenaPath = "BonusMaps/TapToSpawnArena";

// Registers the bonus fighters' templates and registers the arena template again so that its
// copies come with the controller's spawners, grid anchors, attack zone, barrier, gate and castle
// wired. Call after the level templates are registered; safe to call again (a dressed arena is
// left alone).
void DressBonusArena();

}  // namespace content::bonus
