#pragma once

#include <string>

#include "engine/core/Component.h"

// The values of one weapon, copied wherever they must outlive the weapon object.
struct WeaponStats {
    int id = 0;
    // Percent by which the castle battle raises the hero's power, armour and hit points.
    int damage = 0;
    // Kept on the template; the game does not read it.
    int armor = 0;
    // The weapon's save id: listed in the owned-weapons string and stored as the equipped weapon.
    std::string weaponName;
    // Prefix of the hero's animation states while this weapon is held ("<prefix>Idle", …).
    std::string animationName;
};

// One weapon, on each weapon template; every value is set on the template. The hero's equipment
// copies the equipped one's values into `PlayerStats::currentGunInfo`. Main thread only.
class WeaponInfo final : public engine::Component, public WeaponStats {
public:
    // This weapon's values, by value.
    [[nodiscard]] WeaponStats Values() const { return *this; }
};
