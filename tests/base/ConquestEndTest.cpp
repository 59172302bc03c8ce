// The conquest's result panel: the fade, the pay, the warriors lost and the double-reward ad.
#include <gtest/gtest.h>

#include "base/BuildingPanel.h"
#include "base/UiBits.h"
#include "core/PlayerStats.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/SimulatedAdMediation.h"
#include "tests/base/BaseFixture.h"

namespace {

using kalvo::sdk::AD_State;

// Calls the result panel directly with an outcome, so no battle has to be fought, and checks
// coins, texts and the stored record. The loot is paid in the call itself while the panel fades in
// over the following frames, so coins can be read at once but the final look needs stepping. The
// ad result is handed straight to its handler in one test, and goes through the button and the
// simulated ad service in another.
class ConquestEndTest : public base_test::BaseTest {
protected:
    [[nodiscard]] engine::GameObject& result() const { return *panel().endBattlePanel; }
    [[nodiscard]] bool ChildShown(int index) const { return base_ui::Child(&result(), index)->activeSelf(); }
    [[nodiscard]] std::string DoubledText() const {
        return base_ui::TextIn(base_ui::Child(&result(), 6))->text();
    }
};

TEST_F(ConquestEndTest, AWinFadesInPaysTheLootAndKeepsAtLeastFiveWarriors) {
    struct Case {
        int warriors;
        int lost;
        int remaining;
        const char* lostText;
    };
    // Five warriors are the floor. With 6 and 3 lost, 3 would remain, so 5 are kept and the text
    // shows the real loss of 1; with 5 and 3 lost nothing is taken and the text is "0" without a
    // minus.
    for (const Case& c : {Case{10, 4, 6, "-4"}, Case{6, 3, 5, "-1"}, Case{5, 3, 5, "0"}}) {
        SCOPED_TRACE(c.warriors);
        // Later cases reuse the same panel, so each call must also start the fade again from zero.
        if (!game.base) BuildAndOpenBase();
        base().attackWarrior = c.warriors;
        SetCoins(1000);
        panel().EndgamePanelUI(true, 1200, c.warriors, c.lost);
        EXPECT_EQ(coins(), 2200) << "paid at once";
        EXPECT_TRUE(result().activeSelf());
        EXPECT_FLOAT_EQ(result().GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
        for (const int child : {0, 1, 8})
            EXPECT_TRUE(ChildShown(child)) << child;
        // 122 frames at 40 a second are two more than three seconds, enough for the fade to end.
        StepFrames(40 * 3 + 2);
        EXPECT_FLOAT_EQ(result().GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
        EXPECT_EQ(panel().textResult->text(), "VICTORY");
        EXPECT_EQ(panel().textCoin->text(), "+1200");
        EXPECT_EQ(panel().textCoinBtnAd->text(), "1200");
        EXPECT_EQ(panel().allyLost->text(), c.lostText);
        EXPECT_EQ(base().attackWarrior, c.remaining);
        // The reduced count must be in the stored record as well as in memory, or a restart would
        // bring the lost warriors back.
        EXPECT_NE(kalvo::sdk::PlayerPrefsUtil::DataBuildingPlayer.Get().find("\"attackwarrior\":" +
                                                                             std::to_string(c.remaining)),
                  std::string::npos);
        EXPECT_FALSE(panel().loseBattle);
    }
}

TEST_F(ConquestEndTest, ALossPaysNothingAndMarksTheLostBattle) {
    BuildAndOpenBase();
    SetCoins(1000);
    panel().EndgamePanelUI(false, 0, 5, 0);
    StepFrames(40 * 3 + 2);
    EXPECT_EQ(coins(), 1000);
    for (const int child : {0, 1, 8})
        EXPECT_FALSE(ChildShown(child)) << child;
    EXPECT_EQ(panel().textResult->text(), "YOU LOSE");
    EXPECT_EQ(panel().bgWin->sprite(), panel().endgame[1]);
    // The trailing space belongs to the expected text.
    EXPECT_EQ(panel().textCoin->text(), "0 ");
    EXPECT_TRUE(panel().loseBattle);
    EXPECT_EQ(base().attackWarrior, 5);
}

TEST_F(ConquestEndTest, TheDoubleRewardPaysOnceOnARewardAndNothingOtherwise) {
    BuildAndOpenBase();
    SetCoins(0);
    panel().EndgamePanelUI(true, 1200, 5, 0);
    StepFrames(40 * 3 + 2);
    ASSERT_EQ(coins(), 1200);

    panel().OnDoubleRewardAdResult(AD_State::AD_CLOSE);
    EXPECT_EQ(coins(), 1200) << "a closed ad pays nothing";
    EXPECT_FALSE(system().canWatchAds) << "an ad showed: no interstitial on the way back";
    // Set back to true so that the later check shows the reward itself clearing the flag, and not
    // a leftover of the closed ad.
    system().canWatchAds = true;

    // The reward adds the loot a second time: 1200 already paid and 1200 more make 2400, which the
    // panel then shows as the total.
    panel().OnDoubleRewardAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(coins(), 2400);
    EXPECT_EQ(DoubledText(), "2400");
    EXPECT_FALSE(panel().watchAdToGetReward->activeSelf());
    EXPECT_FALSE(system().canWatchAds);
    panel().OnDoubleRewardAdResult(AD_State::AD_REWARD_OK);
    EXPECT_EQ(coins(), 2400) << "once per panel";
}

TEST_F(ConquestEndTest, WithNoAdReadyTheButtonAsksForOneAndPaysNothing) {
    // Set before the base is built, so that an ad load started during the build gets no ad either.
    services.adMediation->SetDefaultLoad(platform::SimulatedAdMediation::LoadOutcome::NoFill);
    BuildAndOpenBase();
    SetCoins(0);
    panel().EndgamePanelUI(true, 500, 5, 0);
    StepFrames(40 * 3 + 2);
    Press(panel().watchAdToGetReward);
    // Six seconds leave the request time to come back empty. The button then has to stay, for
    // another try.
    StepFrames(40 * 6);
    EXPECT_EQ(coins(), 500);
    EXPECT_TRUE(system().canWatchAds);
    EXPECT_TRUE(panel().watchAdToGetReward->activeSelf());
}

}  // namespace
