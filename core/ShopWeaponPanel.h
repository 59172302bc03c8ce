#pragma once

#include <string>
#include <vector>

#include "core/PagedStrip.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ItemWeaponShop;

// The weapon shop: a strip of pages of weapon cards swiped sideways (its children are pages, theirs
// cards). Puts the tapped card's weapon into the hero's hands. Main thread only.
class ShopWeaponPanel final : public PagedStrip {
public:
    std::vector<std::string> weaponOwned;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> armorText;
    int currentPage = 1;

    // An unlocked weapon becomes the equipped one; a locked one is only shown on the hero.
    void EquipWeaponMainChar(const std::string& weaponName, bool isWeaponUnlock, bool isShowOff);
    void DeSelectAllItem();
    // Unlocks the cards of the owned weapons.
    void LoadItem();
    // The cards, pages first, in strip order.
    [[nodiscard]] std::vector<ItemWeaponShop*> Cards() const;

protected:
    [[nodiscard]] int& Page() override { return currentPage; }
    void OnEnable() override;
};
