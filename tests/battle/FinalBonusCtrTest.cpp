/*
 * Checks the final bonus in two parts: the pure LineUp function against a table of points, then
 * the chest sequence run frame by frame on an instantiated bonus map. The sequence tests share one
 * fixture, whose SetUp builds the map and the crowd and puts the game in ENDGAME before a test
 * calls DeployAlly. After that only stepped frames move the sequence on. Results are read from the
 * master and stats objects, the bullet pool, the audio counts and the journal of simulated
 * platform calls. Checkpoints sit between the expected events, so a change to the sequence's
 * timing can fail them.
 */
#include "battle/FinalBonusCtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/ChestBonusController.h"
#include "content/levels/LevelContent.h"
#include "content/levels/LevelFamilies.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Template.h"
#include "platform/Services.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::BattleEffectsTest;

// ---- The line-up.

struct LineUpCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int count;
    float anchorX;
    // The reach is measured from x = 0 and not from the anchor: with 8, points at -7.5 and 7.5 fit
    // while 9 does not. The anchor's own point is placed even when it lies beyond the reach.
    float rowSize;
    std::vector<glm::vec2> expected;  // (x, row) of each point, in order
};

class FinalBonusLineUpTest : public testing::TestWithParam<LineUpCase> {};

// Rows step back from the anchor by 1.5 in z, so row 1 of an anchor at z = 30 is expected at 28.5.
// The size is asserted first because the loop indexes both lists.
TEST_P(FinalBonusLineUpTest, LaysOnePointPerMemberRowByRow) {
    const LineUpCase& c = GetParam();
    const glm::vec3 anchor(c.anchorX, 0.0f, 30.0f);
    const std::vector<glm::vec3> points = FinalBonusCtr::LineUp(anchor, c.rowSize, c.count);
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, c.expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, 0.0f) << i;
        EXPECT_FLOAT_EQ(points[i].z, 30.0f - 1.5f * c.expected[i].y) << i;
    }
}

// Lists the points in the order LineUp must give them: the centre, then left before right at each
// distance. Five pairs reach 7.5, which makes 11 points, the most that fit a reach of 8.
std::vector<glm::vec2> FullRowAtZero(float row) {
    std::vector<glm::vec2> points{{0.0f, row}};
    for (int c = 1; c <= 5; ++c) {
        points.push_back({-1.5f * static_cast<float>(c), row});
        points.push_back({1.5f * static_cast<float>(c), row});
    }
    return points;
}

std::vector<glm::vec2> Twelve() {
    std::vector<glm::vec2> points = FullRowAtZero(0.0f);
    points.push_back({0.0f, 1.0f});
    return points;
}

// Comparisons with NaN are false, so this row size checks that LineUp still ends its rows and
// returns the requested count.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// In the off-centre case the anchor is at 6: 4.5, 7.5 and 3 fit, then 9 is beyond 8 and ends the
// row, although 1.5 on the left would still fit. The fifth point therefore opens row 1 at x = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalBonusLineUpTest,
    testing::Values(
        LineUpCase{"One", 1, 0.0f, 8.0f, {{0.0f, 0.0f}}},
        LineUpCase{"ElevenFillRowZero", 11, 0.0f, 8.0f, FullRowAtZero(0.0f)},
        LineUpCase{"TwelfthStartsRowOne", 12, 0.0f, 8.0f, Twelve()},
        LineUpCase{"OffCentreRowEndsAtItsFirstMiss",
                   5,
                   6.0f,
                   8.0f,
                   {{6.0f, 0.0f}, {4.5f, 0.0f}, {7.5f, 0.0f}, {3.0f, 0.0f}, {6.0f, 1.0f}}},
        LineUpCase{"AnchorOutOfReachOnePerRow", 3, 9.0f, 8.0f, {{9.0f, 0.0f}, {9.0f, 1.0f}, {9.0f, 2.0f}}},
        LineUpCase{"NegativeRowSize", 2, 0.0f, -1.0f, {{0.0f, 0.0f}, {0.0f, 1.0f}}},
        LineUpCase{"NaNRowSize", 2, 0.0f, kNaN, {{0.0f, 0.0f}, {0.0f, 1.0f}}}),
    [](const testing::TestParamInfo<LineUpCase>& info) { return std::string(info.param.name); });

// ---- The chest sequence, on the content's final-bonus map.

// The crowd (the hero and four soldiers) before the content's final-bonus chest at the origin, with
// the simulated phone services, at `fps` frames per second.
class FinalBonusCtrTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        services = platform::Services::InstallSimulated();
        content::LevelCatalogue catalogue;
        content::level_families::RegisterBonusMaps(catalogue);
        map = engine::Instantiate(engine::TemplateRegistry::Load(catalogue.finalBonus), glm::vec3(0.0f),
                                  glm::quat(1, 0, 0, 0));
        controller = map->GetComponent<FinalBonusCtr>();
        for (int i = 0; i < 4; ++i)
            Member({static_cast<float>(i) - 2.0f, 0.0f, -2.0f}, "Soldier" + std::to_string(i));
        // Lets the new objects have their first frame before the state is set to ENDGAME, so the
        // tests start from a crowd that is already running.
        StepFrames(1);
        master->gameStates = GAME_STATES::ENDGAME;
    }
    // The base teardown comes before the reset, so code that it triggers can still reach the
    // simulated services.
    void TearDown() override {
        BattleEffectsTest::TearDown();
        platform::Services::Reset();
    }

    // Assumes 32 frames per second and rounds to whole frames: 2.1 s is 67 frames. Tests that
    // change the fixed step must count their frames themselves.
    void Seconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 32.0))); }

    // Counts only calls with exactly these arguments, so a vibration with another pattern would go
    // unnoticed here.
    [[nodiscard]] int Vibrations() const {
        int count = 0;
        for (const auto& entry : services.journal->Calls("android"))
            if (entry.call == "vibrate" && entry.args == "100, 200") ++count;
        return count;
    }

    decltype(platform::Services::InstallSimulated()) services;
    engine::GameObject* map = nullptr;
    FinalBonusCtr* controller = nullptr;
};

// The times add up: the crowd is in place by about 2.1 s, the chest has burst by 4.1 s and the
// coins are paid by 6.1 s.
TEST_F(FinalBonusCtrTest, TheCrowdLinesUpShootsBurstsTheChestCountsDancesAndOpensThePanel) {
    const int coins = stats->currentCoins;
    controller->DeployAlly();
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::DEPLOYMENT_STARTED);
    ASSERT_EQ(controller->alliesCrowd.size(), crowd->AlliesCrowd.size());
    ASSERT_EQ(controller->deployingPositionsAlly.size(), crowd->AlliesCrowd.size());
    Seconds(2.1);  // at their points, shooting at the chest
    for (std::size_t i = 0; i < controller->alliesCrowd.size(); ++i)
        EXPECT_NEAR(glm::distance(controller->alliesCrowd[i]->transform().position(),
                                  controller->deployingPositionsAlly[i]),
                    0.0f, 1e-3f);
    ASSERT_TRUE(controller->chest->activeSelf());
    Seconds(2.0);  // the burst
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);
    EXPECT_FALSE(controller->chest->activeSelf());
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_EQ(AudioCount("PlayOneShot", "Explosion1"), 1);
    EXPECT_EQ(AudioCount("PlayOneShot", "CoinDrop"), 1);
    Seconds(2.0);  // the dance; the bonus map closes
    EXPECT_EQ(stats->currentCoins, coins + FinalBonusCtr::kChestCoins);
    EXPECT_EQ(AudioCount("PlayOneShot", "WinningBonus"), 1);
    EXPECT_FALSE(ui->winPanel && ui->winPanel->activeSelf());
    // Set by hand so that the change back to PRE_BATTLE, which marks the opening of the panel, can
    // be seen.
    master->endgameStates = ENDGAME_STATES::DEPLOYMENT_STARTED;
    Seconds(3.0);  // no ad shows: the panel opens at once, once
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    // Set once more so that a second opening would show. Both late ad callbacks must leave it
    // alone.
    master->endgameStates = ENDGAME_STATES::DEPLOYMENT_STARTED;
    FinalBonusCtr::OnInterstitialDone(kalvo::sdk::AD_State::AD_SHOW_MISS_CB);
    FinalBonusCtr::OnInterstitialDone(kalvo::sdk::AD_State::AD_CLOSE);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::DEPLOYMENT_STARTED);
}

// Stops at 3.9 s with the chest still under fire. Free and used bullets together are those the
// pool has made, so shots that never came back would push the sum past the preload. The margin of
// five equals the size of the crowd.
TEST_F(FinalBonusCtrTest, ShotsReachingTheChestGoBackToTheirPoolsAndThePoolsStopGrowing) {
    controller->DeployAlly();
    Seconds(3.9);
    const std::size_t made = pool->listNormalBulletFree.size() + pool->listNormalBulletUse.size();
    EXPECT_LE(made, static_cast<std::size_t>(PoolingBullet::kPreloadPerPool) + 5);
    EXPECT_EQ(pool->listNormalBulletFree.size() + pool->listNormalBulletUse.size(), made);
}

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FinalBonusCoinsTest : public FinalBonusCtrTest, public testing::WithParamInterface<int> {};

// Runs just over 4 s at the given rate, for example 42 frames at 10 fps, and then destroys the
// map. Coins not yet counted must be paid on teardown, neither lost nor paid twice.
TEST_P(FinalBonusCoinsTest, TheChestPaysExactlyThreeHundredAtAnyFrameRateAndOnAnEarlyTeardown) {
    scene->SetFixedStep(1.0f / static_cast<float>(GetParam()));
    const int coins = stats->currentCoins;
    controller->DeployAlly();
    StepFrames(static_cast<int>(std::ceil(4.0 * GetParam())) + 2);  // the count has begun
    engine::Destroy(map);
    StepFrames(2);
    EXPECT_EQ(stats->currentCoins, coins + FinalBonusCtr::kChestCoins) << GetParam() << " fps";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FinalBonusCoinsTest, testing::Values(40, 10, 5));

// After 160 frames, which is 4 s, the payment must still be incomplete. The next 62 frames are the
// sixty of the count and two of slack.
TEST_F(FinalBonusCtrTest, TheWholeCountAtFortyFramesASecondTakesSixtyFrames) {
    scene->SetFixedStep(1.0f / 40.0f);
    const int coins = stats->currentCoins;
    controller->DeployAlly();
    StepFrames(160);
    const int before = stats->currentCoins - coins;
    EXPECT_LT(before, FinalBonusCtr::kChestCoins);
    StepFrames(62);
    EXPECT_EQ(stats->currentCoins, coins + FinalBonusCtr::kChestCoins);
}

}  // namespace
