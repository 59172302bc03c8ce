/*
 * Covers the outfit page's roulette, from its plan to its payment. The plan is a pure function of
 * the locked flags and the number of spins, so it is checked from a table without a scene. The
 * scene tests then open the outfit tab, set the coins directly, press unlock and let time pass,
 * and check that the price is taken only when a roll finishes. They share the wallet, the save
 * data and the static page number of the swipe menu.
 */
#include "core/OutfitPanel.h"

#include "battle/HeadHolderSlot.h"
#include "core/ItemOutfit.h"
#include "core/SwipeMenu.h"
#include "engine/data/Prefs.h"
#include "tests/core/ShopFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

struct PlanCase {
    std::vector<int> locked;
    int spins;
    // The cells lit during the roll, in order, with repeats once the locked cells run out.
    std::vector<int> highlights;
    // Index of the cell to buy, or -1 when nothing is locked.
    int bought;
};

class RoulettePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(RoulettePlanTest, HighlightsTheLockedCellsInTurnAndBuysWhereTheCursorStops) {
    // The list of indexes becomes nine flags, one for each cell of a page, so the order in which a
    // case lists its cells is lost: {8, 0} still lights 0 before 8.
    std::vector<bool> locked(9, false);
    for (int i : GetParam().locked)
        locked[static_cast<std::size_t>(i)] = true;
    const OutfitPanel::RoulettePlan plan = OutfitPanel::PlanRoulette(locked, GetParam().spins);
    EXPECT_EQ(plan.highlights, GetParam().highlights);
    EXPECT_EQ(plan.bought, GetParam().bought);
}

// With 3 and 7 locked, five spins light 3, 7, 3, 7, 3 and buy 3. With nine locked, five spins
// light 0 to 4 and buy 5, so the bought cell need not be among the lit ones. A single locked cell
// is lit once, however many spins are asked for.
INSTANTIATE_TEST_SUITE_P(Pages, RoulettePlanTest,
                         testing::Values(PlanCase{{3, 7}, 5, {3, 7, 3, 7, 3}, 3},
                                         PlanCase{{0, 1, 2, 3, 4, 5, 6, 7, 8}, 5, {0, 1, 2, 3, 4}, 5},
                                         PlanCase{{8, 0}, 6, {0, 8, 0, 8, 0, 8}, 0}, PlanCase{{6}, 9, {6}, 6},
                                         PlanCase{{}, 5, {}, -1}));

class OutfitPanelTest : public shop_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The page number is static and outlives the scene, so a test that swiped would otherwise
        // decide the page on which the next one starts.
        SwipeMenu::currentPage = 1;
    }
    void OpenOutfits() {
        OpenShop();
        group = scene->FindObjectOfType<GroupShopTab>();
        group->OnTabSelect(*group->listTabs[1].Get());
        StepFrames(2);
        panel = scene->FindObjectOfType<OutfitPanel>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(panel, nullptr);
    }
    // Counts the cells of the current page only, so the same call gives a new number after a
    // swipe.
    [[nodiscard]] int Owned() const {
        int owned = 0;
        for (ItemOutfit* cell : panel->PageCells())
            owned += cell->isUnlocked ? 1 : 0;
        return owned;
    }

    GroupShopTab* group = nullptr;
    OutfitPanel* panel = nullptr;
};

TEST_F(OutfitPanelTest, TheRouletteBuysOneCellOfThePageForItsPriceAndPutsItOn) {
    OpenOutfits();
    ASSERT_EQ(panel->Cells().size(), 27u);
    EXPECT_EQ(panel->coinRequire, 1000);
    EXPECT_TRUE(panel->buttonUnlockDisable->activeSelf()) << "no coins yet";
    panel->UnlockItem();
    EXPECT_FALSE(panel->isRolling) << "the coins do not cover the price";
    Stats().currentCoins = 1500;
    // The button follows the wallet only when the page updates, so a frame has to pass after the
    // coins are set.
    StepFrames(1);
    EXPECT_FALSE(panel->buttonUnlockDisable->activeSelf());
    panel->UnlockItem();
    panel->UnlockItem();  // ignored while rolling
    scene->StepSeconds(2.5);
    EXPECT_FALSE(panel->isRolling);
    EXPECT_EQ(Owned(), 1);
    // 1500 - 1000 leaves 500, so the double press was charged once.
    EXPECT_EQ(Stats().currentCoins, 500);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("analy_pr_spendMoneyBuySkin"), 1000);
    // The test does not fix which cell wins. It takes the name from the save data and holds the
    // owned list, the hero and the cells to that name.
    const std::string bought = PlayerPrefsUtil::CurrentItemOutfit.Get();
    EXPECT_NE(PlayerPrefsUtil::ItemOwned.Get().find(bought), std::string::npos);
    // The hero wears it.
    auto* slot = scene->FindObjectOfType<HeadHolderSlot>(true);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->currentItem);
    EXPECT_EQ(slot->currentItem->name(), bought);
    for (ItemOutfit* cell : panel->Cells()) {
        EXPECT_EQ(cell->isSelecting, cell->GetItemName() == bought) << cell->GetItemName();
    }
}

TEST_F(OutfitPanelTest, ARouletteCutShortByATabChangeOrASwipeCostsNothingAndTheNextPressWorks) {
    OpenOutfits();
    Stats().currentCoins = 5000;
    StepFrames(1);
    panel->UnlockItem();
    // Four frames leave the roll under way, so the tab change interrupts it before any cell is
    // bought.
    StepFrames(4);
    group->OnTabSelect(*group->listTabs[0].Get());
    StepFrames(1);
    group->OnTabSelect(*group->listTabs[1].Get());
    StepFrames(1);
    EXPECT_FALSE(panel->isRolling);
    for (ItemOutfit* cell : panel->Cells())
        EXPECT_FALSE(cell->hightLightItem->activeSelf());
    EXPECT_EQ(Stats().currentCoins, 5000);

    panel->UnlockItem();
    StepFrames(4);
    panel->swipe->NextPage();
    scene->StepSeconds(2.5);
    EXPECT_FALSE(panel->isRolling);
    EXPECT_EQ(Stats().currentCoins, 5000);
    // The price belongs to the page: 1000 on the first and 2000 on the second.
    EXPECT_EQ(panel->coinRequire, 2000);

    panel->UnlockItem();
    scene->StepSeconds(2.5);
    // 5000 - 2000 leaves 3000, and the one owned cell counted below is on the second page.
    EXPECT_EQ(Stats().currentCoins, 3000);
    EXPECT_EQ(Owned(), 1);
}

TEST_F(OutfitPanelTest, TheLastLockedCellIsBoughtAtOnceAndAFullPageHasNoUnlockButton) {
    OpenOutfits();
    // With head5 as the only locked cell there is nothing to choose between, so one frame is
    // enough to buy it.
    for (ItemOutfit* cell : panel->PageCells())
        if (cell->GetItemName() != "head5") cell->Unlock();
    Stats().currentCoins = 1000;
    StepFrames(1);
    panel->UnlockItem();
    StepFrames(1);
    EXPECT_FALSE(panel->isRolling);
    EXPECT_EQ(Owned(), 9);
    EXPECT_EQ(Stats().currentCoins, 0);
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head5");
    StepFrames(1);
    EXPECT_FALSE(panel->buttonUnlock->activeSelf());
    panel->UnlockItem();  // nothing locked: nothing happens
    StepFrames(1);
    EXPECT_FALSE(panel->isRolling);
    EXPECT_EQ(Stats().currentCoins, 0);
}

TEST_F(OutfitPanelTest, TheAdPaysTwoHundredCoinsOncePerShow) {
    OpenOutfits();
    const int coins = Stats().currentCoins;
    panel->WatchAdToGetCoin();
    scene->StepSeconds(8.0);
    // The eight simulated seconds cover the whole ad. The exact sum and the count of 1 below would
    // both be off if one show were rewarded twice.
    EXPECT_EQ(Stats().currentCoins, coins + OutfitPanel::kAdCoins);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("analy_pr_countGiftGetMoneyInSkin"), 1);
}

}  // namespace
