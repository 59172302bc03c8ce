/*
 * Brings the weapon cards in line with the stored ownership and equips weapons on the hero.
 * OnEnable unlocks first the cards marked as unlocked, then those LoadItem finds among the owned
 * weapons, and last selects the card of the saved weapon. The card methods all work on the list
 * that Cards collects afresh.
 */
#include "core/ShopWeaponPanel.h"

#include <algorithm>

#include "battle/HeroEquipment.h"
#include "core/ItemWeaponShop.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using kalvo::sdk::PlayerPrefsUtil;

void ShopWeaponPanel::OnEnable() {
    PagedStrip::OnEnable();
    for (ItemWeaponShop* card : Cards())
        if (card->isUnlocked) card->UnlockItem();
    // The owned cards are unlocked before the selection, so the equipped card shows its frame.
    LoadItem();
    const std::string current = PlayerPrefsUtil::CurrentWeaponItem.Get();
    for (ItemWeaponShop* card : Cards())
        if (card->WeaponName() == current) card->SelectItem(false);
}

// Walks pages, then their children; a child without an ItemWeaponShop is left out.
std::vector<ItemWeaponShop*> ShopWeaponPanel::Cards() const {
    std::vector<ItemWeaponShop*> cards;
    for (int p = 0; p < transform().childCount(); ++p) {
        engine::Transform* page = transform().GetChild(p);
        for (int c = 0; c < page->childCount(); ++c)
            if (auto* card = page->GetChild(c)->gameObject().GetComponent<ItemWeaponShop>())
                cards.push_back(card);
    }
    return cards;
}

void ShopWeaponPanel::EquipWeaponMainChar(const std::string& weaponName, bool isWeaponUnlock,
                                          bool isShowOff) {
    // Looked up at each call; with no HeroEquipment in the scene nothing is equipped.
    auto* equipment = scene().FindObjectOfType<HeroEquipment>();
    if (!equipment) return;
    if (isShowOff)
        equipment->EquipAndShowNewWeapon(weaponName, isWeaponUnlock);
    else
        equipment->EquipWeapon(weaponName, isWeaponUnlock);
}

void ShopWeaponPanel::DeSelectAllItem() {
    for (ItemWeaponShop* card : Cards())
        card->DeSelectItem();
}

void ShopWeaponPanel::LoadItem() {
    // Without PlayerStats the list from the previous load is used.
    if (PlayerStats* stats = PlayerStats::Instance) weaponOwned = stats->LoadWeaponOwned();
    for (ItemWeaponShop* card : Cards())
        if (std::find(weaponOwned.begin(), weaponOwned.end(), card->WeaponName()) != weaponOwned.end())
            card->UnlockItem();
}
