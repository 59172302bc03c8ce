#pragma once

#include <string_view>

#include "content/fighters/FighterContent.h"

// The tap-to-spawn bonus arena's fighters and props. Main thread.
namespace content::bonus {

inline constexpr std::string_view kAllyPath = "Bonus/Ally";
inline constexpr std::string_view kEnemyPath = "Bonus/Enemy";
inline constexpr std::string_view kBossPath = "Bonus/Boss";
inline constexpr std::string_view kArenaPath = "BonusMaps/TapToSpawnArena";

// Animation controllers of the bonus fighters (the boss uses the castle boss's).
inline constexpr std::string_view kEnemyController = "Animators/BonusEnemy";
inline constexpr std::string_view kAllyController = "Animators/BonusAlly";

// Layers of the arena: the enemies' bodies (tagged "EnemyChars"), the floor and pits they walk on
// and fall into, and the flamethrower's flame, which reaches only enemy bodies.
inline constexpr int kEnemyBodyLayer = 16;
inline constexpr int kArenaFloorLayer = 17;
inline constexpr int kFlameLayer = content::fighters::kFlameLayer;

// Half the width of the floor every column of a march may cross; farther out the floor of the
// march's middle part is missing, and a body there falls into the dead zone.
inline constexpr float kPitEdge = 4.5f;

// Names the arena's layers and sets which of them touch. Safe to call again.
void ConfigureBonusLayers();

// Registers the bonus fighters' clips and templates (enemy, boss, ally): models on child 0 with
// their animators and gunfire events, hit boxes, and the enemies' falling bodies. Safe to call again.
void RegisterBonusFighters();

// Registers the bonus fighters' templates and registers the arena template again so that its
// copies come with the controller's spawners, grid anchors, attack zone, barrier with its cover,
// gate, castle, floor, pits with the dead zone, bullet catchers and march easing wired. Call after
// the level templates are registered; safe to call again (a dressed arena is left alone).
void DressBonusArena();

}  // namespace content::bonus
