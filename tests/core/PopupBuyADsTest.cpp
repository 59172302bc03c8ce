/*
 * Drives purchases through the popup and the menu button, then reads the results from saved
 * preferences and player stats. Simulated time has to be stepped after each purchase before its
 * effects are checked.
 */
#include "core/PopupBuyADs.h"

#include "core/PopupManager.h"
#include "engine/data/Prefs.h"
#include "tests/core/ShopFixture.h"

namespace {

class PopupBuyADsTest : public shop_test::ShopTest {};

TEST_F(PopupBuyADsTest, TheOfferRemovesAdsAndGivesItsCoinsAlsoWhenClosedBeforeTheAnswer) {
    Build();
    scene->StepSeconds(1.0);
    game.popups->ShowPopUp(PopupBuyADs::kPopupId);
    StepFrames(1);
    auto* popup = scene->FindObjectOfType<PopupBuyADs>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->price->text(), "US$0.99");
    // Taken before buying, so the later check measures the gain of 5000 whatever the starting
    // balance.
    const int coins = Stats().currentCoins;
    popup->Buypack();
    // No frame runs between buying and closing, so the reward must not depend on the popup staying
    // open.
    popup->ClosePopUp();
    scene->StepSeconds(1.2);
    EXPECT_EQ(Stats().currentCoins, coins + 5000);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("key_mem_rm_ads"), 1);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("iap_isPurchase"), 1);
}

TEST_F(PopupBuyADsTest, TheMenusNoAdsButtonBuysWithoutACallback) {
    Build();
    scene->StepSeconds(1.0);
    game.ui->NoADsButton();
    scene->StepSeconds(1.2);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("key_mem_rm_ads"), 1);
    game.ui->onclickRestore();
    EXPECT_EQ(services.journal->Count("store", "restoreTransactions"), 0) << "not on this platform";
}

}  // namespace
