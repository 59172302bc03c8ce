// The result panel in the game's scene: the reward paid at once, the count-up, the skip timer and
// the rewarded ad that pays three times as much again.
#include "core/CheckReward.h"

#include <limits>

#include "core/LosePanel.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/core/RewardsFixture.h"

namespace {

using rewards_test::AD_State;
using rewards_test::PlayerPrefsUtil;

// Coin checks are differences from coins0, taken after the scene has started, so the wallet's
// opening balance does not matter.
class CheckRewardTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // The ad supply has to be set before Start(), and SetUp runs before the test body, so the
        // choice is made from the test's name. A test that needs no ad must keep the "WithNoAd"
        // prefix.
        if (std::string_view(testing::UnitTest::GetInstance()->current_test_info()->name())
                .starts_with("WithNoAd"))
            NoFill();
        Start();
        panel = game.ui->winPanel->GetComponent<CheckReward>();
        coins0 = Coins();
    }
    // Pays (100, 250) and shows the panel, as the screen switcher does.
    void ShowReward(int bonus = 100, int havest = 250) {
        // SetReward alone pays the coins; activating the panel starts the display.
        panel->SetReward(bonus, havest);
        game.ui->winPanel->SetActive(true);
    }
    [[nodiscard]] std::string Total() const { return TextAt(game.ui->winPanel, "totalCoinDisplay"); }
    [[nodiscard]] std::string Bonus() const { return TextAt(game.ui->winPanel, "bonusCoinDisplay"); }
    [[nodiscard]] std::string AdText() const { return TextAt(game.ui->winPanel, "watchAdsButton/Reward"); }

    CheckReward* panel = nullptr;
    int coins0 = 0;
};

TEST_F(CheckRewardTest, PaysAtOnceThenCountsUpAndOffersSkipAfterTheFade) {
    ShowReward();
    EXPECT_EQ(Coins() - coins0, 350);
    EXPECT_EQ(Bonus(), "+350");
    EXPECT_EQ(Total(), "+ 0");
    // The ad offer is three times the sum: 3 x (100 + 250) = 1050.
    EXPECT_EQ(AdText(), "+1050");
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));
    // The count-up begins after 1.2 s and lasts 1 s, so this is its middle: half of 350 is 175.
    // The bonus label opened with the sum but now counts the bonus of 100 down to 0, hence 50.
    Play(1.2 + 0.5);
    EXPECT_EQ(Total(), "+175");
    EXPECT_EQ(Bonus(), "+50");
    Play(0.55);
    EXPECT_EQ(Total(), "+350");  // reached at 1 s, held
    EXPECT_EQ(Bonus(), "+0");
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));
    Play(1.0);
    EXPECT_TRUE(Shown(game.ui->noThanksBtn));
    EXPECT_FALSE(Shown(game.ui->continueBtn));
    EXPECT_EQ(Coins() - coins0, 350);
}

TEST_F(CheckRewardTest, TheAdPaysThreeTimesMoreAndLeavesOnlyContinue) {
    ShowReward();
    Play(1.3);
    Tap("winPanel/watchAdsButton");
    EXPECT_EQ(AdShows(), 1);
    EXPECT_EQ(Logged("watch_ad_to_get_coin"), 1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countGiftGetMoneyEndgame.Get(), 1);
    Tap("winPanel/watchAdsButton");  // its own show is out
    EXPECT_EQ(AdShows(), 1);
    Play(5.3);  // the reward is reported with the close, 5 s after the show
    // 350 paid at first plus 1050 for the ad.
    EXPECT_EQ(Coins() - coins0, 1400);
    EXPECT_TRUE(Shown(game.ui->continueBtn));
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));
    EXPECT_FALSE(Shown(At(game.ui->winPanel, "watchAdsButton")));
    Play(0.6);
    EXPECT_EQ(Total(), "+1400");
    Play(3.0);
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));  // the skip timer does not bring it back
    EXPECT_EQ(Total(), "+1400");
}

TEST_F(CheckRewardTest, AnOkDuringTheCountUpWinsAndCountsOnce) {
    ShowReward();
    Play(1.3);
    // The first count-up is only 0.1 s in. It must be stopped, or its later steps would write
    // amounts up to 350 over the new total.
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Coins() - coins0, 1400);
    Play(0.55);
    EXPECT_EQ(Total(), "+1400");
    // Runs past the end of the first count-up and past the moment the skip button would have
    // appeared.
    Play(2.0);
    EXPECT_EQ(Total(), "+1400");
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));
}

TEST_F(CheckRewardTest, OutcomesOtherThanARewardChangeNothing) {
    ShowReward();
    // Waits until the skip button is out, so the loop can show that no outcome hides it.
    Play(3.3);
    for (AD_State state :
         {AD_State::AD_NONE, AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK, AD_State::AD_SHOW_FAIL,
          AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}) {
        panel->OnWatchAdResult(state);
        EXPECT_EQ(Coins() - coins0, 350) << static_cast<int>(state);
        EXPECT_TRUE(Shown(game.ui->noThanksBtn));
        EXPECT_TRUE(Shown(At(game.ui->winPanel, "watchAdsButton")));
        EXPECT_FALSE(Shown(game.ui->continueBtn));
    }
}

TEST_F(CheckRewardTest, WithNoAdReadyThePressOnlyAsksForALoad) {
    ShowReward();
    Tap("winPanel/watchAdsButton");
    EXPECT_EQ(AdShows(), 0);
    EXPECT_EQ(Logged("watch_ad_to_get_coin"), 1);
    // The press is logged whether or not an ad is ready, but this counter moves only when a show
    // starts.
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countGiftGetMoneyEndgame.Get(), 0);
    EXPECT_EQ(Coins() - coins0, 350);
}

TEST_F(CheckRewardTest, AnUnrewardedCloseLetsThePlayerTryAgain) {
    services.adMediation->SetDefaultShow({.rewarded = false});
    ShowReward();
    Play(1.3);
    Tap("winPanel/watchAdsButton");
    Play(6.0);
    EXPECT_EQ(Coins() - coins0, 350);
    EXPECT_TRUE(Shown(At(game.ui->winPanel, "watchAdsButton")));
    Play(30.0);  // the pacing between rewarded shows
    // The second show must be a rewarded one, and its unit has to be ready again before the tap.
    services.adMediation->SetDefaultShow({});
    services.adMediation->SetReady(content::kAdsRewardedUnit);
    Tap("winPanel/watchAdsButton");
    EXPECT_EQ(AdShows(), 2);
    Play(5.5);
    EXPECT_EQ(Coins() - coins0, 1400);
}

// The screen switcher's amounts at level 10 with a coin harvest of 100.
TEST_F(CheckRewardTest, TheRouterPaysTheLevelsAmounts) {
    PlayerPrefsUtil::Level.Set(10);
    game.stats->playerCoinHavest.value = 100;
    struct Case {
        bool win, bonus;
        int paid;
    };
    // The win panel serves lost rounds too; it is hidden after each case so the next one opens it
    // afresh.
    for (const Case& c : {Case{true, false, 400}, Case{true, true, 700}, Case{false, false, 320}}) {
        const int before = Coins();
        game.ui->OpenEndGamePanel(c.win, c.bonus);
        EXPECT_EQ(Coins() - before, c.paid) << c.win << c.bonus;
        game.ui->winPanel->SetActive(false);
    }
    const int before = Coins();
    game.ui->OnGameOver();  // (30, 90), scaled again by the lose panel
    // The lose panel pays 0.3 of the sum: 30 + 90 = 120 gives 36.
    EXPECT_EQ(Coins() - before, 36);
}

TEST_F(CheckRewardTest, HugeAndNegativeLevelsPayWithinTheWalletsRange) {
    PlayerPrefsUtil::Level.Set(std::numeric_limits<int>::max());
    game.stats->playerCoinHavest.value = std::numeric_limits<int>::max();
    game.stats->currentCoins = 0;
    game.ui->OpenEndGamePanel(false, false);
    // Amounts stop at the largest int instead of wrapping to a negative payment, and so does the
    // tripled ad reward.
    EXPECT_EQ(panel->totalCoin, std::numeric_limits<int>::max());
    EXPECT_EQ(panel->adRewardBonus, std::numeric_limits<int>::max());
    EXPECT_GE(Coins(), 0);

    game.ui->winPanel->SetActive(false);
    PlayerPrefsUtil::Level.Set(-100);
    game.stats->playerCoinHavest.value = 0;
    game.stats->currentCoins = 500;
    game.ui->OpenEndGamePanel(true, false);
    // A negative level pays 0; it must not take coins from the wallet.
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(panel->totalCoin, 0);
}

}  // namespace
