/*
 * Buys and previews weapons through shop cards paid with coins, real money or watched ads. The
 * tests act on a card, step the scene until a delayed store or ad result arrives, then compare the
 * card, the saved preferences and the hero's weapon.
 */
#include "core/ItemWeaponShop.h"

#include "engine/data/Prefs.h"
#include "platform/SimulatedAdMediation.h"
#include "tests/core/ShopFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using Outcome = platform::SimulatedStore::Outcome;

class ItemWeaponShopTest : public shop_test::ShopTest {};

TEST_F(ItemWeaponShopTest, ACoinCardUnlocksOnlyWhenTheCoinsCoverItsPrice) {
    OpenShop();
    ItemWeaponShop* uzi = Card("Uzi");
    ASSERT_NE(uzi, nullptr);
    // One coin short changes neither the lock nor the balance; the exact price is enough and
    // leaves 0.
    Stats().currentCoins = uzi->coinPrice - 1;
    uzi->CheckToUnlockItem();
    EXPECT_FALSE(uzi->isUnlocked);
    EXPECT_EQ(Stats().currentCoins, uzi->coinPrice - 1);

    Stats().currentCoins = uzi->coinPrice;
    uzi->CheckToUnlockItem();
    EXPECT_TRUE(uzi->isUnlocked);
    EXPECT_EQ(Stats().currentCoins, 0);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Uzi");
    EXPECT_NE(PlayerPrefsUtil::WeaponOwned.Get().find("Uzi"), std::string::npos);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("analy_pr_spendMoneyBuyGun"), 1000);
    EXPECT_EQ(HeroWeapon(), "Uzi");
    EXPECT_EQ(Stats().currentGunInfo.weaponName, "Uzi");
}

TEST_F(ItemWeaponShopTest, AMoneyCardUnlocksWhenThePurchaseCompletesAndStaysLockedOnCancel) {
    OpenShop();
    ItemWeaponShop* laser = Card("Laser");
    ASSERT_NE(laser, nullptr);
    // The queued cancel answers only the first purchase, so the second attempt below completes.
    services.store->QueueOutcome("crowdrun_weapon_laser",
                                 Outcome::Fail(platform::PurchaseFailureReason::UserCancelled));
    laser->CheckToUnlockItem();
    scene->StepSeconds(1.2);
    EXPECT_FALSE(laser->isUnlocked);
    EXPECT_EQ(PlayerPrefsUtil::WeaponOwned.Get().find("Laser"), std::string::npos);

    laser->CheckToUnlockItem();
    scene->StepSeconds(1.2);
    EXPECT_TRUE(laser->isUnlocked);
    EXPECT_NE(PlayerPrefsUtil::WeaponOwned.Get().find("Laser"), std::string::npos);
    EXPECT_EQ(HeroWeapon(), "Laser");
}

TEST_F(ItemWeaponShopTest, ALockedCardShowsItsWeaponWithoutEquippingIt) {
    OpenShop();
    const std::string equipped = PlayerPrefsUtil::CurrentWeaponItem.Get();
    Card("Sniper")->SelectItem(true);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), equipped);
    // The hero wears the previewed weapon while the saved choice stays as it was.
    EXPECT_EQ(HeroWeapon(), "Sniper");
    EXPECT_FALSE(Card("Sniper")->transform().GetChild(3)->gameObject().activeSelf());
}

TEST_F(ItemWeaponShopTest, AnAdCardCountsItsAdsAcrossARestart) {
    OpenShop();
    ItemWeaponShop* flame = Card("FlameThrower");
    ASSERT_NE(flame, nullptr);
    ASSERT_EQ(flame->numOfAds, 3);
    for (int i = 0; i < 2; ++i) {
        flame->CheckToUnlockItem();
        // Gives each ad time to finish; two of them take the count from 3 to 1.
        scene->StepSeconds(40.0);
    }
    EXPECT_EQ(flame->numOfAds, 1);
    EXPECT_FALSE(flame->isUnlocked);
    EXPECT_EQ(engine::Prefs::Installed().GetInt(ItemWeaponShop::WeaponAdsKey("FlameThrower", 4)), 1);

    // The next run builds the same strip: the card reads its count back.
    scene = std::make_unique<engine::Scene>();
    scene->SetFixedStep(1.0f / 40.0f);
    platform::Services::AttachScene(*scene);
    engine::GameTimeClock::Follow(*scene, kEpochMs);
    OpenShop();
    EXPECT_EQ(Card("FlameThrower")->numOfAds, 1);
}

}  // namespace
