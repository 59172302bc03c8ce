#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The starter weapon pack offer: several weapons and coins in one purchase. Main thread only.
class WeaponPackPanel final : public engine::Component {
public:
    static constexpr std::string_view kSaleProduct = "starter_pack_sale";
    static constexpr std::string_view kFullPriceProduct = "starter_pack";
    // Coins the pack gives with each of its weapons.
    static constexpr int kCoinsPerWeapon = 99999;

    std::vector<engine::Ref<engine::GameObject>> gunPack;  // each carries a WeaponInfo
    engine::Ref<engine::GameObject> buyPackBtn;            // child 0: the price text
    engine::Ref<engine::Text> saleOff;                     // the crossed-out price

    void BuyPack();
    // What the purchase grants, in pack order: the owned flag, the coins and each weapon (the last
    // becomes the equipped one). Run once per purchase by the purchase helper's grant table.
    static void GrantPack(const std::vector<std::string>& weaponNames);
    [[nodiscard]] std::vector<std::string> WeaponNames() const;

protected:
    void OnEnable() override;
    void Update() override;
};
