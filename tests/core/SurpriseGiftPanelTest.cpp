// The surprise gift in the game's scene: the box opens for a rewarded ad and pays once, coins or
// an outfit the player lacks.
#include "core/SurpriseGiftPanel.h"

#include "core/GameMaster.h"
#include "core/GiftBoxController.h"
#include "engine/media/Animator.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/core/RewardsFixture.h"

namespace {

using rewards_test::AD_State;

// Start runs in SetUp, so each test begins with the menu open and the panel already looked up.
// Time is counted from ShowBox: skip is due 2 s later, and the opening clip ends within the 1.6 s
// that OpenWithAd plays.
class SurpriseGiftPanelTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Start();
        panel = game.ui->surpriseGift->GetComponent<SurpriseGiftPanel>();
    }
    // Shows the panel as the routing does after a level with a picked-up box.
    void ShowBox() {
        // One pending gift makes the after-level routing choose this panel, and showing it uses
        // the gift up.
        game.stats->currentSurpriseGift = 1;
        game.ui->OpenChestRewardUI();
    }
    // Fixes the coming random draws. The first decides the kind of reward, up to 70 for coins and
    // above for an outfit; for coins, the second is the amount.
    void Script(std::initializer_list<int> ints) {
        engine::Random::Install(std::make_unique<engine::ScriptedRandom>(ints));
    }
    // Watch-ad, skip, continue.
    [[nodiscard]] std::string Buttons() const {
        // Gives one character per button in fixed order: the first letter of its object's name
        // when visible, a dash when hidden. "Ws-" therefore means watch and skip are shown and
        // continue is not.
        std::string shown;
        for (const auto* button : {&panel->WatchAds, &panel->skipButton, &panel->continueButton})
            shown += Shown(*button) ? (*button)->name()[0] : '-';
        return shown;
    }
    // Grants the ad and plays the box's opening clip to its end.
    void OpenWithAd() {
        // Reports the reward straight to the panel, without showing an ad.
        panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
        Play(1.6);
    }

    SurpriseGiftPanel* panel = nullptr;
};

TEST_F(SurpriseGiftPanelTest, TheBoxWaitsForAnAdAndSkipComesAfterTwoSeconds) {
    ShowBox();
    EXPECT_EQ(game.stats->currentSurpriseGift, 0);
    EXPECT_TRUE(Shown(panel->giftBox));
    EXPECT_EQ(Buttons(), "W--");
    // Checks on both sides of the 2 s mark: 1.9 s is too early, 2.1 s is past it.
    Play(1.9);
    EXPECT_EQ(Buttons(), "W--");
    Play(0.2);
    EXPECT_EQ(Buttons(), "Ws-");
}

TEST_F(SurpriseGiftPanelTest, TheAdOpensTheBoxAndItPaysCoinsOnce) {
    // 70 is the highest draw that still gives coins, and 3999 is the amount.
    Script({70, 3999});
    ShowBox();
    const int before = Coins();
    Tap("surpriseGift/WatchAds");
    EXPECT_EQ(AdShows(), 1);
    EXPECT_EQ(Logged("watch_ad_to_get_item"), 1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countGiftGetMoreBox.Get(), 1);
    Play(5.3);  // the reward comes with the close
    EXPECT_TRUE(panel->isOpenGift);
    EXPECT_EQ(Buttons(), "---");  // no skip while the box opens
    Play(1.6);
    EXPECT_EQ(Coins() - before, 3999);
    EXPECT_EQ(panel->textReward->text(), "+3999");
    EXPECT_TRUE(panel->textReward->gameObject().activeInHierarchy());
    EXPECT_EQ(Buttons(), "--c");
    // Neither a repeated clip event nor a second reward report may pay again, so the gain stays at
    // 3999.
    panel->OpenBox();  // the clip's event again
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Coins() - before, 3999);
    Play(0.35);
    EXPECT_FALSE(Shown(panel->giftBox));
}

TEST_F(SurpriseGiftPanelTest, ADrawAbove70GivesAnOutfitUnlessTheGiftGaveOneOrAllAreOwned) {
    OwnAllBut({5});
    // 71 is the lowest draw that gives an outfit, and head5 is the one left to win.
    Script({71});
    ShowBox();
    OpenWithAd();
    EXPECT_EQ(panel->iconReward, "head5");
    EXPECT_FALSE(game.stats->CheckItem("head5"));
    EXPECT_EQ(kalvo::sdk::PlayerPrefsUtil::CurrentItemOutfit.Get(), "head5");
    EXPECT_EQ(panel->itemReward->sprite(), "head5");
    EXPECT_TRUE(Shown(&panel->itemReward->gameObject()));
    game.ui->surpriseGift->SetActive(false);

    // Two ways for a draw of 99 to fall back to coins. First head6 is lacking but canOpenGift is
    // false; then canOpenGift is true but no outfit is left. Both pay the scripted 1000.
    for (const bool giftGaveOne : {true, false}) {
        OwnAllBut(giftGaveOne ? std::initializer_list<int>{6} : std::initializer_list<int>{});
        game.master->canOpenGift = !giftGaveOne;
        Script({99, 1000});
        const int before = Coins();
        ShowBox();
        OpenWithAd();
        EXPECT_EQ(Coins() - before, 1000) << giftGaveOne;
        // The panel is hidden so that the next ShowBox is a fresh show.
        game.ui->surpriseGift->SetActive(false);
    }
}

TEST_F(SurpriseGiftPanelTest, AnAdWatchedInTheFirstTwoSecondsKeepsSkipHidden) {
    ShowBox();
    Play(0.5);
    OpenWithAd();
    // The clock now stands at 0.5 + 1.6 + 1.0 = 3.1 s, past the moment at which skip would have
    // appeared.
    Play(1.0);
    EXPECT_EQ(Buttons(), "--c");
}

TEST_F(SurpriseGiftPanelTest, TheRewardAtThreeSecondsComesAfterSkipAndStillPays) {
    ShowBox();
    Play(3.0);
    // Installed after the box is shown but before the reward arrives, so draws from here on read
    // these values.
    Script({10, 2000});  // the box holds coins
    EXPECT_EQ(Buttons(), "Ws-");
    const int before = Coins();
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    // The reward takes away watch and skip at once; continue waits for the clip to end.
    EXPECT_EQ(Buttons(), "---");
    Play(1.6);
    EXPECT_GT(Coins(), before);
    EXPECT_EQ(Buttons(), "--c");
}

TEST_F(SurpriseGiftPanelTest, HiddenWhileOpeningOrWithoutAnimatorItPaysAtOnce) {
    Script({10, 2000});
    ShowBox();
    const int before = Coins();
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    // Hiding the panel cuts the clip short, so the payment must come from the hiding itself.
    game.ui->surpriseGift->SetActive(false);
    EXPECT_EQ(Coins() - before, 2000);

    Script({10, 2500});
    // With no animator there is no clip whose end could trigger the payment. The total is 2000
    // from the first box plus 2500 from this one, 4500.
    scene->Destroy(panel->giftBox->GetComponent<engine::Animator>());
    ShowBox();
    StepFrames(1);
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Coins() - before, 4500);
}

TEST_F(SurpriseGiftPanelTest, OutcomesOtherThanARewardAndNoAdChangeNothing) {
    ShowBox();
    // None of these reports may open the box or stop the skip timer, which is why skip still shows
    // after 2.1 s.
    for (AD_State state : {AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB,
                           AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}) {
        panel->OnWatchAdResult(state);
        EXPECT_FALSE(panel->isOpenGift);
    }
    Play(2.1);
    EXPECT_EQ(Buttons(), "Ws-");
    EXPECT_TRUE(Shown(panel->giftBox));
}

// The "WithNoAd" prefix makes Start leave the ad unit empty. The press is still logged although no
// ad is shown, and 6 s later the player can retry or skip.
TEST_F(SurpriseGiftPanelTest, WithNoAdThePressShowsNothingAndTheBoxStaysClosed) {
    ShowBox();
    Tap("surpriseGift/WatchAds");
    EXPECT_EQ(AdShows(), 0);
    EXPECT_EQ(Logged("watch_ad_to_get_item"), 1);
    Play(6.0);
    EXPECT_FALSE(panel->isOpenGift);
    EXPECT_EQ(Buttons(), "Ws-");
}

TEST_F(SurpriseGiftPanelTest, TheBoxControllerHandsTheClipsEndToThePanelAndHidesTheBox) {
    Script({0, 1500});
    ShowBox();
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    // Taken after the reward report, so the gain of 1500 is shown to come from the controller's
    // call alone, with no frame stepped.
    const int before = Coins();
    panel->giftBox->GetComponent<GiftBoxController>()->OpenBox();
    EXPECT_EQ(Coins() - before, 1500);
    EXPECT_FALSE(Shown(panel->giftBox));
}

}  // namespace
