/*
 * Registers with the purchase helper, per catalogue id, a callback that hands over what a purchase
 * gives. FillPurchaseGrants runs four independent steps, for the sale's coins, the weapon cards,
 * the starter pack and the diamond packs, and each step puts its callbacks into the same helper
 * through SetGrant. The shop and weapon pack panels must be built beforehand, since cards and pack
 * names are read from them during registration. The callbacks themselves capture copied strings
 * and values, never a widget.
 */
#include "content/scene/PurchaseGrants.h"

#include "core/ItemWeaponShop.h"
#include "core/Market.h"
#include "core/MarketItem.h"
#include "core/PlayerStats.h"
#include "core/PopupBuyADs.h"
#include "core/ShopWeaponPanel.h"
#include "core/UIController.h"
#include "core/WeaponInfo.h"
#include "core/WeaponPackPanel.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "sdk/InappHelper.h"
#include "server/LogEventApi.h"

namespace content {
namespace {

void AddCoins(int coins) {
    if (PlayerStats* stats = PlayerStats::Instance)
        stats->AddCoins(coins);
    else
        engine::Log::Debug("checkplay: purchase of coins without an economy");
}

// The coins of the catalogue's package, as the player's country lists it.
void AddGiftCoins(kalvo::sdk::InappHelper& inapp) {
    // The amount is looked up when the grant runs, so registration does not need the price list to
    // hold this package yet. If the id is not listed by then, no coins are added.
    const std::string gift(PopupBuyADs::kSaleProduct);
    inapp.SetGrant(gift, [gift] {
        const kalvo::sdk::InappHelper* helper = kalvo::sdk::InappHelper::Instance;
        if (!helper) return;
        auto it = helper->listCurr.listWithId.find(gift);
        if (it != helper->listCurr.listWithId.end()) AddCoins(it->second->rcv.getGold());
    });
}

void AddWeaponCards(kalvo::sdk::InappHelper& inapp, const UIController& ui) {
    engine::GameObject* shop = ui.ShopPanel.Get();
    auto* strip = shop ? shop->GetComponentInChildren<ShopWeaponPanel>(true) : nullptr;
    if (!strip) return;
    for (ItemWeaponShop* card : strip->Cards()) {
        // Cards unlocked by other means, or without a package id, have nothing to register under.
        if (card->unlockType != UnlockType::MONEY || card->packageID.empty()) continue;
        const std::string name = card->WeaponName();
        // The name is what unlocks the weapon. The id goes only to the purchase log, as 0 when the
        // card has no weapon.
        const int id = card->Weapon() ? card->Weapon()->id : 0;
        inapp.SetGrant(card->packageID, [name, id, package = card->packageID] {
            if (PlayerStats* stats = PlayerStats::Instance) stats->UnlockWeapon(name);
            Myapi::LogEventApi::Instance().logBuyItem(id, 1, package);
        });
    }
}

void AddStarterPack(kalvo::sdk::InappHelper& inapp, const UIController& ui) {
    engine::GameObject* panel = ui.panelWeaponPack.Get();
    auto* pack = panel ? panel->GetComponent<WeaponPackPanel>() : nullptr;
    if (!pack) return;
    inapp.SetGrant(std::string(WeaponPackPanel::kSaleProduct),
                   [names = pack->WeaponNames()] { WeaponPackPanel::GrantPack(names); });
}

// The market's diamond packs, as its list gives them.
void AddDiamondPacks(kalvo::sdk::InappHelper& inapp) {
    for (const Market::Entry& entry : Market::LoadEntries())
        if (entry.type == static_cast<int>(PackType::DIAMOND))
            inapp.SetGrant(entry.id,
                           [content = entry.content] { MarketItem::Grant(PackType::DIAMOND, content); });
}

}  // namespace

void FillPurchaseGrants(kalvo::sdk::InappHelper& inapp, const UIController& ui) {
    AddGiftCoins(inapp);
    AddWeaponCards(inapp, ui);
    AddStarterPack(inapp, ui);
    AddDiamondPacks(inapp);
}

}  // namespace content
