/*
 * Sells one weapon and shows its state. OnEnable restores the ad count and wires the unlock button
 * to CheckToUnlockItem, which branches on `unlockType`. Coins and ads go through GetItem, which
 * records the weapon in PlayerStats, while a purchase changes only the card here. Each path calls
 * UnlockItem before SelectItem, because SelectItem reads `isUnlocked` to decide on the frame and
 * passes it to the strip. Update then poses the model from `isSelecting` every frame.
 */
#include "core/ItemWeaponShop.h"

#include "core/ButtonController.h"
#include "core/PlayerStats.h"
#include "core/ShopAd.h"
#include "core/ShopWeaponPanel.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Text.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/InappHelper.h"
#include "server/LogEventApi.h"

namespace {

// The first two are children of the card, the next three children of the unlock button, so index 0
// means a different object in each group.
constexpr int kLockOverlay = 0;
constexpr int kSelectionFrame = 3;
constexpr int kPriceLabel = 0;
constexpr int kAdsLabel = 1;
constexpr int kCoinLabel = 2;
// A selected card's weapon model turns this much per frame, this far in front of the card.
constexpr float kTurnPerFrame = 10.0f;
constexpr glm::vec3 kShownOffset{0.0f, 0.0f, -50.0f};

// A null parent or a missing child gives null, so callers can nest lookups and check once at the
// end.
engine::GameObject* ChildOf(engine::GameObject* parent, int index) {
    if (!parent) return nullptr;
    engine::Transform* child = parent->transform().GetChild(index);
    return child ? &child->gameObject() : nullptr;
}

void SetLabel(engine::GameObject* label, bool shown, const std::string& text) {
    if (!label) return;
    label->SetActive(shown);
    if (auto* caption = label->GetComponentInChildren<engine::Text>(true)) caption->SetText(text);
}

}  // namespace

// A weapon named "Axe" at index 2 gets the key "Axe2". Renaming the weapon or moving its card
// changes the key, and the count saved under the old one is no longer read.
std::string ItemWeaponShop::WeaponAdsKey(const std::string& weaponName, int index) {
    return weaponName + std::to_string(index);
}

void ItemWeaponShop::Awake() {
    // Taken before OnEnable replaces `numOfAds` with the saved count, so the starting value stays
    // available as the default on later enables.
    configuredAds = numOfAds;
}

void ItemWeaponShop::OnEnable() {
    if (unlockType == UnlockType::AD) numOfAds = engine::Prefs::Installed().GetInt(AdsKey(), configuredAds);
    if (engine::GameObject* button = unlockBtn.Get()) {
        // The button keeps a Ref to the card, so a press after the card is gone does nothing.
        if (auto* press = button->GetComponent<ButtonController>())
            press->CallFunc = [self = engine::Ref<ItemWeaponShop>(this)] {
                if (ItemWeaponShop* card = self.Get()) card->CheckToUnlockItem();
            };
    }
    FillLabels();
}

// All three labels get their text, but only the one for the card's unlock type is shown. Without a
// `packageID` the price stays empty and the purchase helper is not asked.
void ItemWeaponShop::FillLabels() {
    engine::GameObject* button = unlockBtn.Get();
    const std::string price = packageID.empty() ? std::string() : kalvo::sdk::InappHelper::PriceOf(packageID);
    SetLabel(ChildOf(button, kPriceLabel), unlockType == UnlockType::MONEY, price);
    SetLabel(ChildOf(button, kAdsLabel), unlockType == UnlockType::AD, std::to_string(numOfAds));
    SetLabel(ChildOf(button, kCoinLabel), unlockType == UnlockType::COIN, std::to_string(coinPrice));
}

void ItemWeaponShop::Update() {
    engine::GameObject* model = ChildOf(itemWeapon.Get(), 0);
    if (!model) return;
    if (isSelecting) {
        model->transform().SetLocalPosition(kShownOffset);
        // The turn adds up from frame to frame, while the offset above is assigned anew and does
        // not drift.
        model->transform().Rotate({0.0f, kTurnPerFrame, 0.0f});
    } else {
        model->transform().SetLocalPosition(glm::vec3(0.0f));
        // glm::quat takes w first, so this is the identity rotation; the next selection starts
        // turning from the same pose.
        model->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

const WeaponInfo* ItemWeaponShop::Weapon() const {
    engine::GameObject* model = ChildOf(itemWeapon.Get(), 0);
    return model ? model->GetComponent<WeaponInfo>() : nullptr;
}

std::string ItemWeaponShop::WeaponName() const {
    const WeaponInfo* info = Weapon();
    return info ? info->weaponName : std::string();
}

ShopWeaponPanel* ItemWeaponShop::Strip() const {
    return gameObject().GetComponentInParent<ShopWeaponPanel>();
}

// Searches the strip for this card to get its index; a card outside a strip, or not in its list,
// uses 0.
std::string ItemWeaponShop::AdsKey() const {
    int index = 0;
    if (ShopWeaponPanel* strip = Strip()) {
        const auto cards = strip->Cards();
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i] == this) index = static_cast<int>(i);
    }
    return WeaponAdsKey(WeaponName(), index);
}

void ItemWeaponShop::CheckToUnlockItem() {
    switch (unlockType) {
        case UnlockType::MONEY:
            // The purchase itself unlocks the weapon (the scene's grant table); the card only shows it.
            kalvo::sdk::InappHelper::Buy(packageID,
                                         [self = engine::Ref<ItemWeaponShop>(this)](const auto& result) {
                                             ItemWeaponShop* card = self.Get();
                                             // The result can arrive after the card is gone, and a
                                             // status other than 1 leaves the card locked.
                                             if (!card || result.status != 1) return;
                                             card->UnlockItem();
                                             card->SelectItem(true);
                                         });
            return;
        case UnlockType::COIN: {
            PlayerStats* stats = PlayerStats::Instance;
            // A balance equal to the price is enough; with 300 coins and a price of 500 nothing is
            // spent or unlocked.
            if (!stats || stats->currentCoins < coinPrice) return;
            stats->SpendCoins(coinPrice);
            kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::spendMoneyBuyGun,
                                                 coinPrice);
            GetItem();
            return;
        }
        case UnlockType::AD:
            // The count goes down in the callback, not here, so asking for an ad does not by
            // itself bring the weapon closer.
            ShopAd::Show("GetWeapon", [self = engine::Ref<ItemWeaponShop>(this)] {
                if (ItemWeaponShop* card = self.Get()) card->OnAdWatched();
            });
            return;
    }
}

// From a count of 3, the calls save 2, 1 and 0, and the third unlocks the weapon. Saving at each
// step lets the next OnEnable carry on from the remaining count.
void ItemWeaponShop::OnAdWatched() {
    --numOfAds;
    engine::Prefs::Installed().SetInt(AdsKey(), numOfAds);
    FillLabels();
    if (numOfAds <= 0) GetItem();
}

void ItemWeaponShop::GetItem() {
    if (PlayerStats* stats = PlayerStats::Instance) stats->UnlockWeapon(WeaponName());
    // A model without WeaponInfo is logged with id 0.
    Myapi::LogEventApi::Instance().logBuyItem(Weapon() ? Weapon()->id : 0, 1, packageID);
    UnlockItem();
    SelectItem(true);
}

void ItemWeaponShop::UnlockItem() {
    if (engine::GameObject* button = unlockBtn.Get()) button->SetActive(false);
    isUnlocked = true;
    ShowChild(kLockOverlay, false);
}

void ItemWeaponShop::SelectItem(bool isShowOff) {
    ShopWeaponPanel* strip = Strip();
    // Clearing the strip comes first, so the frame and flag set below are not undone by it.
    if (strip) strip->DeSelectAllItem();
    // A locked card can be selected too: it gets no frame, but its model turns and the strip is
    // told that the weapon is not owned.
    if (isUnlocked) ShowChild(kSelectionFrame, true);
    if (strip) strip->EquipWeaponMainChar(WeaponName(), isUnlocked, isShowOff);
    isSelecting = true;
}

void ItemWeaponShop::DeSelectItem() {
    ShowChild(kSelectionFrame, false);
    isSelecting = false;
}

// Stores the values without touching the labels, which FillLabels rewrites. A call before Awake
// also makes `ad` the starting count, since Awake copies `numOfAds`.
void ItemWeaponShop::UpdateItem(int coin, std::string packageid, int ad) {
    coinPrice = coin;
    packageID = std::move(packageid);
    numOfAds = ad;
}

void ItemWeaponShop::ShowChild(int index, bool shown) {
    if (engine::GameObject* child = ChildOf(&gameObject(), index)) child->SetActive(shown);
}
