// The gift-progress panel in the game's scene: 20 % a showing, the outfit offer at 100 %, the
// outfit draw and the rewarded ad that grants it.
#include "core/BonusGiftPanel.h"

#include <limits>

#include "core/GameMaster.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/core/RewardsFixture.h"

namespace {

using rewards_test::AD_State;
using rewards_test::PlayerPrefsUtil;

// Tests write the saved progress and promise after SetUp and before ShowGift, because the panel
// reads them when it is shown.
class BonusGiftPanelTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Start();
        panel = game.ui->bonusGiftPanel->GetComponent<BonusGiftPanel>();
    }
    void ShowGift() { game.ui->OpenBonusGift(); }
    [[nodiscard]] std::string Percent() const {
        return TextAt(game.ui->bonusGiftPanel, "processItem/Percent");
    }
    // Gives one character per button in the order continue, watch-ad, skip: its first letter when
    // shown, '-' when hidden. "-ws" is the offer, "c--" the plain continue.
    [[nodiscard]] std::string Buttons() const {
        std::string shown;
        for (const char* name : {"continueButton", "watchAdsButton", "skipButton"})
            shown += Shown(At(game.ui->bonusGiftPanel, name)) ? name[0] : '-';
        return shown;
    }
    // Counts starts of the fill sound; a showing is expected to make exactly one, however many
    // steps the bar takes.
    [[nodiscard]] int FillSounds() const {
        int count = 0;
        for (const auto& entry : engine::AudioJournal::Entries())
            if (entry.clip == "FillProgress" && entry.action == "Play") ++count;
        return count;
    }
    // Replaces the engine's random source, so the next draws return these numbers in order.
    void Script(std::initializer_list<int> ints) {
        engine::Random::Install(std::make_unique<engine::ScriptedRandom>(ints));
    }

    BonusGiftPanel* panel = nullptr;
};

// from and to are the percentages displayed before and after the fill. stored is the progress
// saved for the next showing, which is 0 once the bar gets to 100.
struct ProgressCase {
    int saved;
    int from, to;
    int stored;
    const char* buttons;  // continue, watch-ad, skip
};

class BonusGiftProgressTest : public BonusGiftPanelTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(BonusGiftProgressTest, FillsFromTheSavedProgressAndOffersAtFull) {
    const ProgressCase c = GetParam();
    PlayerPrefsUtil::ProcessGiftBonus.Set(c.saved);
    PlayerPrefsUtil::CurrentBonusGift.Set("head5");
    Script({6});  // the next gift's draw, when the bar is full
    ShowGift();
    // The new progress is saved as soon as the panel opens, before the bar moves, so leaving early
    // does not lose it.
    EXPECT_EQ(PlayerPrefsUtil::ProcessGiftBonus.Get(), c.stored);
    EXPECT_EQ(panel->currentGiftIcon, "head5");
    // A full bar draws the next promise at once: the scripted 6 saves head6 while the panel still
    // offers head5. Below 100 the promise stays.
    EXPECT_EQ(PlayerPrefsUtil::CurrentBonusGift.Get(), c.to == 100 ? "head6" : "head5");
    EXPECT_EQ(Percent(), std::to_string(c.from) + "%");
    Play(0.5);
    EXPECT_EQ(Buttons(), "---");
    // The bar waits 1 s and then gains 1 % per step, so 80 to 100 takes 20 steps and 99 to 100
    // just one. The extra 0.01 s keeps the check clear of the last step's edge.
    Play(0.5 + (c.to - c.from) * kStep + 0.01);
    EXPECT_EQ(Percent(), std::to_string(c.to) + "%");
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(FillSounds(), 1);
}

// Saved values are held to 0..99 before the 20 is added: -40 starts at 0, while 100 and the
// largest int both start at 99. The addition therefore cannot overflow, and the bar stops at 100.
INSTANTIATE_TEST_SUITE_P(
    Saved, BonusGiftProgressTest,
    testing::Values(ProgressCase{0, 0, 20, 20, "c--"}, ProgressCase{60, 60, 80, 80, "c--"},
                    ProgressCase{80, 80, 100, 0, "-ws"}, ProgressCase{90, 90, 100, 0, "-ws"},
                    ProgressCase{100, 99, 100, 0, "-ws"}, ProgressCase{-40, 0, 20, 20, "c--"},
                    ProgressCase{std::numeric_limits<int>::max(), 99, 100, 0, "-ws"}));

TEST_F(BonusGiftPanelTest, ContinueComesOneSecondAndTwentyFramesAfterTheShowing) {
    ShowGift();
    // 40 frames make the one-second wait and 20 more fill 20 %, so frame 59 still shows no button
    // and frame 60 does.
    StepFrames(40 + 19);
    EXPECT_EQ(Buttons(), "---");
    StepFrames(1);
    EXPECT_EQ(Buttons(), "c--");
    EXPECT_EQ(FillSounds(), 1);
}

TEST_F(BonusGiftPanelTest, FiveShowingsMakeOneOffer) {
    for (int visit = 1; visit <= 5; ++visit) {
        ShowGift();
        Play(2.0);
        // The fifth visit reaches 100, which is saved as 0 (100 % 100), so the cycle starts over.
        EXPECT_EQ(PlayerPrefsUtil::ProcessGiftBonus.Get(), visit * 20 % 100);
        EXPECT_EQ(Buttons(), visit == 5 ? "-ws" : "c--");
        game.ui->bonusGiftPanel->SetActive(false);
    }
}

TEST_F(BonusGiftPanelTest, TheAdGrantsThePromisedOutfitOnce) {
    // With 80 saved, this showing fills the bar and brings up the ad offer.
    PlayerPrefsUtil::ProcessGiftBonus.Set(80);
    PlayerPrefsUtil::CurrentBonusGift.Set("head7");
    ShowGift();
    Play(2.0);
    Tap("bonusGiftPanel/watchAdsButton");
    EXPECT_EQ(AdShows(), 1);
    EXPECT_EQ(Logged("watch_ad_to_get_item"), 1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countGiftGetMoreBox.Get(), 1);
    Play(5.5);
    // CheckItem answers false for an outfit that is already owned, so this confirms the grant.
    EXPECT_FALSE(game.stats->CheckItem("head7"));
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head7");
    EXPECT_FALSE(game.master->canOpenGift);
    EXPECT_EQ(Buttons(), "c--");
    EXPECT_FALSE(Shown(At(game.ui->bonusGiftPanel, "processItem")));
    EXPECT_NE(PlayerPrefsUtil::CurrentBonusGift.Get(), "head7");  // a new draw
    const std::string owned = PlayerPrefsUtil::ItemOwned.Get();
    // A repeated reward report must leave the owned list as it is.
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), owned);
}

TEST_F(BonusGiftPanelTest, OutcomesOtherThanARewardChangeNothing) {
    PlayerPrefsUtil::ProcessGiftBonus.Set(80);
    ShowGift();
    Play(2.0);
    const std::string owned = PlayerPrefsUtil::ItemOwned.Get();
    // One panel takes all these outcomes in turn, so each must leave the offer open for the next.
    for (AD_State state : {AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB,
                           AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}) {
        panel->OnWatchAdResult(state);
        EXPECT_EQ(Buttons(), "-ws");
        EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), owned);
    }
}

TEST_F(BonusGiftPanelTest, WithEveryOutfitOwnedItOffersThreeTimesTheHarvest) {
    // With nothing left to give, the panel swaps the gift frame for coins: 3 x 100 = 300, paid
    // only when the reward is reported.
    OwnAllBut({});
    game.stats->playerCoinHavest.value = 100;
    PlayerPrefsUtil::ProcessGiftBonus.Set(80);
    ShowGift();
    EXPECT_TRUE(Shown(At(game.ui->bonusGiftPanel, "coinEarn")));
    EXPECT_FALSE(Shown(At(game.ui->bonusGiftPanel, "GiftFrame")));
    EXPECT_EQ(TextAt(game.ui->bonusGiftPanel, "coinEarn/Amount"), "300");
    Play(2.0);
    const int before = Coins();
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Coins() - before, 300);
    // Coins leave canOpenGift true, whereas an outfit grant turns it false.
    EXPECT_TRUE(game.master->canOpenGift);
}

TEST_F(BonusGiftPanelTest, AnOwnedOrJunkPromiseGivesWayToAMissingOutfit) {
    // Only outfit 9 is missing, so a valid replacement has to be head9. "head03" checks that a
    // padded number is not taken as a name for outfit 3.
    for (const char* promise : {"head3", "xyz", "head0", "head28", "head03"}) {
        OwnAllBut({9});
        PlayerPrefsUtil::CurrentBonusGift.Set(promise);
        ShowGift();
        EXPECT_EQ(panel->currentGiftIcon, "head9") << promise;
        EXPECT_EQ(PlayerPrefsUtil::CurrentBonusGift.Get(), "head9") << promise;
        game.ui->bonusGiftPanel->SetActive(false);
    }
}

TEST_F(BonusGiftPanelTest, AnOutfitWonBeforeTheRewardIsNotGrantedTwice) {
    OwnAllBut({4, 9});
    PlayerPrefsUtil::CurrentBonusGift.Set("head4");
    PlayerPrefsUtil::ProcessGiftBonus.Set(80);
    ShowGift();
    Play(2.0);
    game.stats->CostumeUnlock("head4");  // won elsewhere meanwhile
    // Measured after the outside win, so the growth below is the panel's own grant: one cell, for
    // head9, the only outfit still missing.
    const std::size_t cells = PlayerPrefsUtil::ItemOwned.Get().size();
    panel->OnWatchAdResult(AD_State::AD_REWARD_OK);
    EXPECT_FALSE(game.stats->CheckItem("head9"));
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get().size(), cells + PlayerStats::kOutfitCellWidth);
}

TEST_F(BonusGiftPanelTest, FiftyOwnedDrawsKeepThePromise) {
    OwnAllBut({9});
    PlayerPrefsUtil::CurrentBonusGift.Set("head9");
    // Outfit 1 is owned, so 50 draws in a row fail. The search gives up there and keeps the saved
    // promise, even though the 51st number would have hit the missing outfit.
    std::vector<int> draws(50, 1);
    draws.push_back(9);
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    for (int draw : draws)
        scripted->PushInt(draw);
    engine::Random::Install(std::move(scripted));
    panel->RandomItem();
    EXPECT_EQ(panel->count4ranitem, 50);
    EXPECT_EQ(PlayerPrefsUtil::CurrentBonusGift.Get(), "head9");
    EXPECT_EQ(engine::Random::Source().Range(0, 100), 9);  // the 51st was never drawn
}

TEST_F(BonusGiftPanelTest, AMissingSpriteLeavesTheIconUnchanged) {
    // With no sprites to search, the promise is still taken as head12, but the image keeps the
    // head1 sprite it already had.
    panel->iconHead.clear();
    PlayerPrefsUtil::CurrentBonusGift.Set("head12");
    ShowGift();
    EXPECT_EQ(panel->currentGiftIcon, "head12");
    EXPECT_EQ(panel->giftIcon->sprite(), "head1");
}

}  // namespace
