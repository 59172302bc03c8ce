/*
 * Puts a weapon in the hero's hands and keeps the animator, the shooting events and the saved
 * choice in step with it. Both public equip calls run Equip, which resolves the name, swaps the
 * weapon object and hands back its clip prefix; they differ only in which animator call receives
 * that prefix. Start feeds the saved weapon through the same path as unlocked, so a saved name
 * without a template is overwritten by the fallback once that is built.
 */
#include "battle/HeroEquipment.h"

#include <algorithm>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/HeadHolderSlot.h"
#include "battle/HeroAnimator.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"

using kalvo::sdk::PlayerPrefsUtil;

void HeroEquipment::Start() {
    EquipWeapon(PlayerPrefsUtil::CurrentWeaponItem.Get(), true);
    if (HeadHolderSlot* head = headEquip.Get())
        head->EquipItem(PlayerPrefsUtil::CurrentItemOutfit.Get());
    else
        engine::Log::Debug("heroequipment: " + gameObject().name() + " has no head slot");
}

void HeroEquipment::EquipWeapon(const std::string& _name, bool isWeaponUnlocked) {
    const std::string* prefix = Equip(_name, isWeaponUnlocked);
    HeroAnimator* animator = gameObject().GetComponentInParent<HeroAnimator>();
    if (prefix && animator) animator->UpdateCurrentGun(*prefix);
}

void HeroEquipment::EquipAndShowNewWeapon(const std::string& _name, bool isWeaponUnlocked) {
    const std::string* prefix = Equip(_name, isWeaponUnlocked);
    HeroAnimator* animator = gameObject().GetComponentInParent<HeroAnimator>();
    if (prefix && animator) animator->UpdateAndShowOffGun(*prefix);
}

bool HeroEquipment::HasTemplate(std::string_view name) const {
    return std::any_of(listWeapons.begin(), listWeapons.end(),
                       [name](const WeaponTemplate& entry) { return entry.weaponName == name; });
}

// Falls back in two steps: the preference's default value if the list has it, then the first
// entry. With an empty list the result is an empty name, which matches no entry in Equip's loop.
std::string HeroEquipment::ResolveName(const std::string& _name) const {
    if (HasTemplate(_name)) return _name;
    std::string fallback(PlayerPrefsUtil::CurrentWeaponItem.DefaultValue());
    if (!HasTemplate(fallback))
        fallback = listWeapons.empty() ? std::string() : listWeapons.front().weaponName;
    engine::Log::Debug("heroequipment: no weapon template named \"" + _name + "\", equipping \"" + fallback +
                       "\"");
    return fallback;
}

const std::string* HeroEquipment::Equip(const std::string& _name, bool isWeaponUnlocked) {
    if (WeaponInfo* held = currentWeapon.Get()) engine::Destroy(&held->gameObject());
    // Cleared before building, so that if no template yields a weapon the code below sees an empty
    // hand.
    currentWeapon = nullptr;
    const std::string name = ResolveName(_name);
    for (const WeaponTemplate& entry : listWeapons) {
        if (entry.weaponName != name) continue;
        engine::GameObject* built = engine::Instantiate(entry.source, &transform());
        WeaponInfo* info = built ? built->GetComponent<WeaponInfo>() : nullptr;
        if (!info)
            engine::Log::Debug("heroequipment: weapon template \"" + name + "\" built no weapon");
        else
            currentWeapon = info;
    }
    WeaponInfo* held = currentWeapon.Get();
    // The model's shooting events fire from the weapon in the hand.
    if (auto* events = gameObject().GetComponentInParent<AlliesAnimationEventHandle>())
        events->gun = held ? &held->gameObject() : nullptr;
    if (isWeaponUnlocked && held) {
        // Saves the resolved name, not the requested one, so the next Start finds a template for
        // it.
        PlayerPrefsUtil::CurrentWeaponItem.Set(name);
        if (PlayerStats* stats = PlayerStats::Instance) stats->currentGunInfo = held->Values();
    }
    // The pointer leads into the held weapon, so it must be used before the next Equip destroys
    // that object.
    return held ? &held->animationName : nullptr;
}
