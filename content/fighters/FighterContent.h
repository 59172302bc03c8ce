#pragma once

#include <string_view>
#include <vector>

#include "battle/HeroEquipment.h"

// The fighters' content: animation clips and controllers of the hero, the boss, castle troopers and
// crowd members, the weapon templates and the head items under "Skins/". Main thread.
namespace content::fighters {

// Controller names (hero and boss as the shared constants name them).
inline constexpr std::string_view kHeroController = "Animators/Hero";
inline constexpr std::string_view kBossController = "Animators/Boss";
inline constexpr std::string_view kTrooperController = "Animators/Trooper";
inline constexpr std::string_view kMemberController = "Animators/Troop";

// Layer of the flamethrower's flame; the bonus arena lets it reach only enemy bodies.
inline constexpr int kFlameLayer = 18;

// Seconds into the boss's "Boss_Dead" clip at which its "PlayDeadFX" event raises the death effect and
// the rewards.
inline constexpr float kBossDeadEventTime = 1.0f;

// One weapon of the hero: save name, clip prefix, id and battle bonus in percent.
struct WeaponSpec {
    std::string_view weaponName;
    std::string_view animationName;
    int id;
    int damage;
};

// The hero's weapons, in shop order; the first is the default weapon.
[[nodiscard]] const std::vector<WeaponSpec>& Weapons();
// The head item ids registered under "Skins/".
[[nodiscard]] const std::vector<std::string_view>& HeadItems();

// Registers every fighter clip and controller. Safe to call again.
void RegisterFighterAnimations();
// Registers the weapon templates ("Skins/" + weaponName) and the head items ("Skins/" + id). Safe to
// call again.
void RegisterFighterSkins();
// The hero's weapon list for HeroEquipment::listWeapons (registers the skins on first use).
[[nodiscard]] std::vector<WeaponTemplate> HeroWeaponList();

}  // namespace content::fighters
