/*
 * Checks how the screen switcher picks screens: the first menu, the route after a level, the
 * remove-ads offer, the fight notice and the offline popup. Build wires a controller to empty
 * panels and Start steps the frame that opens the first menu. Tests then set saved values and
 * player stats, call a routing method and look at which panels are active.
 */
#include "core/UIController.h"

#include <string>

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/SaveKeys.h"
#include "tests/core/ScreensFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
namespace SaveKeys = kalvo::sdk::SaveKeys;

class UIControllerTest : public screens_test::ScreensTest {
protected:
    void Build() {
        // The scope lasts until Build returns, so it covers the wiring of the panels, the popup
        // manager and the stats.
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* root = Create("UI");
        ui = root->AddComponent<UIController>();
        // Each field gets its own empty object, which is enough because tests look only at whether
        // a panel is active.
        for (auto* field : {&ui->menuUI, &ui->ingameUI, &ui->winPanel, &ui->losePanel, &ui->bonusGiftPanel,
                            &ui->surpriseGift, &ui->chestRewardPanel, &ui->notifFightPanel, &ui->panelStart,
                            &ui->settingOption})
            *field = Create("Panel", &root->transform());
        engine::GameObject* popups = Create("Popups", &root->transform());
        ui->popupManager = popups->AddComponent<PopupManager>();
        // The remove-ads offer is the one popup registered here, so growth of the stack can be
        // read as an offer.
        ui->popupManager->listPopup = {PlainPopup(1, "BuyAds")};
        stats = Create("PlayerStats")->AddComponent<PlayerStats>();
    }
    // The first frame: the first menu of the run.
    void Start() {
        Build();
        StepFrames(1);
    }
    [[nodiscard]] int QueuedOffers() const { return static_cast<int>(ui->popupManager->stackPopup.size()); }

    UIController* ui = nullptr;
    PlayerStats* stats = nullptr;
};

TEST_F(UIControllerTest, FirstControllerIsTheInstance) {
    Start();
    EXPECT_EQ(UIController::Instance, ui);
    EXPECT_TRUE(ui->menuUI->activeSelf());
    EXPECT_FALSE(ui->ingameUI->activeSelf());
    EXPECT_EQ(PlayerPrefsUtil::OpenAppCount.Get(), 1);
}

// The offer opens when the level equals the stored threshold, and each offer moves the threshold
// on: 3, 9, 18, then back to 9. Level 18 asked a second time opens nothing because the threshold
// is 9 by then, and neither does 27, so a level beyond the threshold is not enough.
TEST_F(UIControllerTest, RemoveAdsOfferFollowsThresholds3_9_18_9) {
    Start();
    struct Step {
        int level;
        bool opens;
        int keyAfter;
    };
    const Step steps[] = {{2, false, 3},   {3, true, 9},  {3, false, 9},  {4, false, 9}, {9, true, 18},
                          {10, false, 18}, {18, true, 9}, {18, false, 9}, {27, false, 9}};
    for (const Step& step : steps) {
        // The stack is not emptied between steps, so each step compares its size before and after.
        const int before = QueuedOffers();
        PlayerPrefsUtil::Level.Set(step.level);
        ui->OpenMenuUI(true);
        EXPECT_EQ(QueuedOffers() - before, step.opens ? 1 : 0) << "level " << step.level;
        EXPECT_EQ(SaveKeys::LevelShowRecommentRemoveAds.Get(), step.keyAfter) << "level " << step.level;
    }
}

// One after-level situation and the screen it must lead to. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct RouteCase {
    const char* name;
    int surpriseGift;
    int keys;
    int chances;
    int level;
    const char* expected;  // the screen shown
};

class RoutingTest : public UIControllerTest, public testing::WithParamInterface<RouteCase> {};

// Checks the order gift, chest, fight, menu. The gift needs a pending box, the chest three keys,
// and the fight both a remaining chance and a high enough level: 4 is too low, 6 will do.
TEST_P(RoutingTest, AfterLevelInPriorityOrder) {
    const RouteCase& c = GetParam();
    Start();
    PlayerPrefsUtil::Level.Set(c.level);
    PlayerPrefsUtil::CurrentChanceAttack.Set(c.chances);
    // Set for all the cases, so a missing fight is due to the level or the chances.
    PlayerPrefsUtil::OpenFightAfterGame.Set(1);
    stats->currentSurpriseGift = c.surpriseGift;
    stats->currentKeys = c.keys;
    ui->OpenChestRewardUI();
    // Start has already opened the menu, so it is asked about last, after the three panels that
    // take priority.
    const std::string shown = ui->surpriseGift->activeSelf()       ? "gift"
                              : ui->chestRewardPanel->activeSelf() ? "chest"
                              : ui->notifFightPanel->activeSelf()  ? "fight"
                              : ui->menuUI->activeSelf()           ? "menu"
                                                                   : "none";
    EXPECT_EQ(shown, c.expected);
    // The map reload is requested by the fight notice and by none of the other routes.
    EXPECT_EQ(ui->doReloadMap, shown == "fight");
    if (c.surpriseGift) {
        EXPECT_EQ(stats->currentSurpriseGift, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, RoutingTest,
                         testing::Values(RouteCase{"GiftBeforeAll", 1, 3, 1, 6, "gift"},
                                         RouteCase{"ChestBeforeFight", 0, 3, 1, 6, "chest"},
                                         RouteCase{"TwoKeysNoChest", 0, 2, 1, 6, "fight"},
                                         RouteCase{"FightNeedsLevel5", 0, 0, 1, 4, "menu"},
                                         RouteCase{"FightNeedsChances", 0, 0, 0, 6, "menu"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the notice turns the pending reload into a wait for a new play: the menu shows at once,
// and the wait is over within eight frames.
TEST_F(UIControllerTest, LeavingFightNoticeRebuildsBeforeMenu) {
    Start();
    PlayerPrefsUtil::Level.Set(6);
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    PlayerPrefsUtil::OpenFightAfterGame.Set(1);
    ui->OpenChestRewardUI();
    ASSERT_TRUE(ui->doReloadMap);
    ui->BackToMenuUI();
    EXPECT_FALSE(ui->doReloadMap);
    EXPECT_TRUE(ui->isWait4NewPlay);
    EXPECT_TRUE(ui->menuUI->activeSelf());
    EXPECT_FALSE(ui->notifFightPanel->activeSelf());
    StepFrames(8);
    EXPECT_FALSE(ui->isWait4NewPlay);
}

TEST_F(UIControllerTest, ContinueWithoutAdOpensMenuOnceEvenWithLateReports) {
    Start();
    ui->ContinueToWatchAd();
    EXPECT_TRUE(ui->menuUI->activeSelf());
    // Hidden by hand so that a second opening would be noticed; the two late ad reports must not
    // bring the menu back.
    ui->menuUI->SetActive(false);
    ui->OnContinueAdResult(kalvo::sdk::AD_State::AD_SHOW_MISS_CB);
    ui->OnContinueAdResult(kalvo::sdk::AD_State::AD_CLOSE);
    EXPECT_FALSE(ui->menuUI->activeSelf());
}

TEST_F(UIControllerTest, IngameHudHidesMenu) {
    Start();
    ui->OpenIngameUI();
    EXPECT_TRUE(ui->ingameUI->activeSelf());
    EXPECT_FALSE(ui->menuUI->activeSelf());
}

}  // namespace

namespace {

// With zero chances and no network the popup still appears, so the connection is checked before
// the chances.
TEST_F(UIControllerTest, AttackWithoutNetworkShowsTheConnectionPopupEvenWithoutChances) {
    Start();
    // Build leaves this field empty, so the test supplies the popup itself.
    ui->popupConnection = Create("PopupConnection");
    ui->popupConnection->SetActive(false);
    PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    engine::Application::SetInternetReachable(false);
    ui->AttackOtherPlayer();
    // Reachability is global, so it is restored right after the call and the second attempt runs
    // online.
    engine::Application::SetInternetReachable(true);
    EXPECT_TRUE(ui->popupConnection->activeSelf());
    EXPECT_TRUE(ui->menuUI->activeSelf());
    ui->ClosePopUpConnection();
    ui->AttackOtherPlayer();  // online, no chances: nothing happens
    EXPECT_FALSE(ui->popupConnection->activeSelf());
    EXPECT_TRUE(ui->menuUI->activeSelf());
}

}  // namespace

namespace {

TEST_F(UIControllerTest, RemovedAdsMakeNoRemoveAdsOffer) {
    // Written before Start so that the first menu already sees the ads as removed.
    engine::Prefs::Installed().SetInt("key_mem_rm_ads", 1);
    Start();
    PlayerPrefsUtil::Level.Set(3);
    ui->OpenMenuUI(true);
    EXPECT_EQ(QueuedOffers(), 0);
    // The threshold stays at 3, although level 3 would otherwise open the offer and move it to 9.
    EXPECT_EQ(SaveKeys::LevelShowRecommentRemoveAds.Get(), 3);
}

}  // namespace
