/*
 * Buys the weapon pack once and follows it to the save data: the panel opens with its price, the
 * purchase starts, and the coins and weapons must arrive afterwards.
 */
#include "core/WeaponPackPanel.h"

#include "tests/core/ShopFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class WeaponPackPanelTest : public shop_test::ShopTest {};

TEST_F(WeaponPackPanelTest, ThePackGivesItsWeaponsAndCoinsPerWeaponEvenWhenClosedBeforeTheAnswer) {
    Build();
    scene->StepSeconds(1.0);
    game.ui->OpenWeaponPack();
    StepFrames(1);
    auto* pack = scene->FindObjectOfType<WeaponPackPanel>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->buyPackBtn->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(),
              "US$0.99");
    const int coins = Stats().currentCoins;
    pack->BuyPack();
    // The panel is hidden before any time passes, so a reward that needed it to stay active would
    // never reach the checks below.
    game.ui->panelWeaponPack->SetActive(false);
    scene->StepSeconds(1.2);
    EXPECT_EQ(Stats().currentCoins, coins + 3 * WeaponPackPanel::kCoinsPerWeapon);
    EXPECT_EQ(PlayerPrefsUtil::IsOwnedStarterPack.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Sniper");
    for (const char* weapon : {"Shotgun", "Laser", "Sniper"})
        EXPECT_NE(PlayerPrefsUtil::WeaponOwned.Get().find(weapon), std::string::npos) << weapon;
}

}  // namespace
