#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class HeadHolderSlot;
class WeaponInfo;

// One entry of the hero's weapon list: the template of a weapon and the `weaponName` its WeaponInfo
// carries, so the list can be searched without building every weapon.
struct WeaponTemplate {
    std::string weaponName;
    engine::Template source;
};

// The hero's weapon and head item. The weapon object is built under this component's object (the
// hero's hand); the hero's animator (on this object or a parent) plays the weapon's clips. When
// first active it equips the saved weapon and outfit. Main thread only.
class HeroEquipment final : public engine::Component {
public:
    // Configured: the hero's head slot.
    engine::Ref<HeadHolderSlot> headEquip;
    // Configured on the hero: every weapon the hero can hold.
    std::vector<WeaponTemplate> listWeapons;
    // Kept for the hero's configuration; nothing reads it.
    std::string gunName;
    // The weapon object in the hero's hands, or none.
    engine::Ref<WeaponInfo> currentWeapon;

    // Replaces the weapon in the hero's hands by every template named `_name` (the last built is
    // held). A name without a template equips the default weapon ("AK47Classic", else the list's
    // first) with a debug line. When `isWeaponUnlocked`, saves the name equipped as the current weapon
    // item and makes the held weapon the player's `PlayerStats::currentGunInfo`. The shooting events
    // of the model (on this object or a parent) fire from the held weapon. Ends with the hero's
    // animator going idle with the weapon's clips.
    void EquipWeapon(const std::string& _name, bool isWeaponUnlocked);
    // As EquipWeapon, ending with the weapon's show-off instead of idle.
    void EquipAndShowNewWeapon(const std::string& _name, bool isWeaponUnlocked);

protected:
    void Start() override;

private:
    // Builds the weapon and saves it; returns the animation prefix of the held weapon, or null when
    // no weapon is held.
    const std::string* Equip(const std::string& _name, bool isWeaponUnlocked);
    // The name that has templates: `_name`, else the default weapon, else the list's first.
    [[nodiscard]] std::string ResolveName(const std::string& _name) const;
    [[nodiscard]] bool HasTemplate(std::string_view name) const;
};
