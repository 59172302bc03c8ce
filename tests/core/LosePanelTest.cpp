// The lose panel in the game's scene: 30 % of its amounts paid at once, faded in and counted up.
#include "core/LosePanel.h"

#include <limits>

#include "tests/core/RewardsFixture.h"

namespace {

using rewards_test::PlayerPrefsUtil;

class LosePanelTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Start();
        panel = game.ui->losePanel->GetComponent<LosePanel>();
    }
    [[nodiscard]] std::string Total() const { return TextAt(game.ui->losePanel, "totalCoinsText"); }
    [[nodiscard]] std::string Bonus() const { return TextAt(game.ui->losePanel, "Bonus/bonusCoinsText"); }

    LosePanel* panel = nullptr;
};

TEST_F(LosePanelTest, PaysThirtyPercentThenCountsUpAndHidesTheBonusLine) {
    const int before = Coins();
    panel->SetReward(30, 36);
    game.ui->losePanel->SetActive(true);
    EXPECT_EQ(Coins() - before, 19);
    EXPECT_EQ(Bonus(), "+19");
    EXPECT_EQ(Total(), "+0");
    EXPECT_TRUE(Shown(At(game.ui->losePanel, "iconBonus")));
    Play(2.0 + 0.5);
    EXPECT_EQ(Total(), "+9");
    EXPECT_EQ(Bonus(), "+9");
    Play(0.55);
    EXPECT_EQ(Total(), "+19");
    EXPECT_TRUE(Shown(At(game.ui->losePanel, "Bonus")));
    Play(1.0);
    EXPECT_FALSE(Shown(At(game.ui->losePanel, "Bonus")));
    EXPECT_FALSE(Shown(At(game.ui->losePanel, "iconBonus")));
    EXPECT_EQ(Coins() - before, 19);

    // The next showing brings the bonus line back.
    game.ui->losePanel->SetActive(false);
    panel->SetReward(0, 0);
    EXPECT_TRUE(At(game.ui->losePanel, "Bonus")->activeSelf());
}

TEST_F(LosePanelTest, SumsBeyondTheWalletAreClampedAndNegativeOnesPayNothing) {
    panel->SetReward(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_EQ(panel->totalcoins, 1288490188);  // (2 × INT_MAX) × 30 / 100 computed wide
    game.stats->currentCoins = 10;
    panel->SetReward(-500, 20);
    EXPECT_EQ(panel->totalcoins, 0);
    EXPECT_EQ(Coins(), 10);
}

// A death on the track in the game's scene: the router's 30 % of level 10 with a harvest of 100,
// scaled again by the panel.
TEST_F(LosePanelTest, AGameOverInTheSceneShowsAndPaysTheConsolation) {
    PlayerPrefsUtil::Level.Set(10);
    game.stats->playerCoinHavest.value = 100;
    const int before = Coins();
    game.ui->OnGameOver();
    EXPECT_TRUE(Shown(game.ui->losePanel));
    EXPECT_EQ(Coins() - before, 36);
    Play(4.1);
    EXPECT_EQ(Total(), "+36");
}

}  // namespace
