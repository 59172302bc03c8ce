#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ShopWeaponPanel;
class WeaponInfo;

// How a weapon card unlocks.
enum class UnlockType { MONEY = 0, COIN = 1, AD = 2 };

// One weapon card of the shop strip. Children: 0 the lock overlay, 3 the selection frame. Main thread.
class ItemWeaponShop final : public engine::Component {
public:
    bool isUnlocked = false;
    bool isSelecting = false;
    engine::Ref<engine::GameObject> itemWeapon;  // its first child carries the weapon's WeaponInfo
    UnlockType unlockType = UnlockType::COIN;
    // Children 0, 1, 2: the purchase-price, ads-count and coin-price labels.
    engine::Ref<engine::GameObject> unlockBtn;
    int coinPrice = 0;
    std::string packageID;  // catalogue id of the purchase
    int numOfAds = 0;       // ads still to watch; the configured value is the starting count

    // The saved ad counter's key: the weapon's name and the card's index in the strip.
    [[nodiscard]] static std::string WeaponAdsKey(const std::string& weaponName, int index);

    void CheckToUnlockItem();
    void SelectItem(bool isShowOff);
    void DeSelectItem();
    void UnlockItem();
    void UpdateItem(int coin, std::string packageid, int ad);
    [[nodiscard]] const WeaponInfo* Weapon() const;
    [[nodiscard]] std::string WeaponName() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void GetItem();
    void FillLabels();
    void OnAdWatched();
    [[nodiscard]] ShopWeaponPanel* Strip() const;
    [[nodiscard]] std::string AdsKey() const;
    void ShowChild(int index, bool shown);

    int configuredAds = 0;
};
