/*
 * Checks how blood splashes are rationed by stepping a limiter through fixed frames of 1/32 s and
 * asking it for splashes at chosen moments. An accepted request closes its side for about 0.2 s
 * and stays in that side's count for about 0.8 s, and a request is refused while the side is
 * closed or its count is at the maximum. Since time moves only through StepFrames, the expected
 * answers follow from frame arithmetic.
 */
#include "battle/BloodFXDelayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

// Step 1/32 s: 0.25 s is 8 frames, 0.1 s about 3.
class BloodFXDelayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = Create("GameController");
        delayer = holder->AddComponent<BloodFXDelayer>();
    }

    // One enemy request every `everyFrames` frames, `count` times; which ones were allowed.
    std::vector<bool> EnemyHits(int count, int everyFrames) {
        std::vector<bool> allowed;
        // The first request comes without a wait and no frame follows the last one, so counts read
        // afterwards are those at the moment of the last request.
        for (int i = 0; i < count; ++i) {
            if (i > 0) StepFrames(everyFrames);
            allowed.push_back(delayer->IncreasePlayingEnemyBloodFx());
        }
        return allowed;
    }

    engine::GameObject* holder = nullptr;
    BloodFXDelayer* delayer = nullptr;
};

TEST_F(BloodFXDelayerTest, SevenHitsWithinATenthOfASecondGiveOneSplash) {
    int allowed = 0;
    for (int frame = 0; frame < 3; ++frame) {
        // Three hits in the first frame and two in each of the next two make the seven, all before
        // the side can reopen.
        for (int hit = 0; hit < (frame == 0 ? 3 : 2); ++hit)
            allowed += delayer->IncreasePlayingEnemyBloodFx() ? 1 : 0;
        StepFrames(1);
    }
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 1);
}

// The last request is at 2.25 s. Those of 1.5, 1.75, 2.0 and 2.25 s still count, while the one of
// 1.25 s is a full second old and has dropped out.
TEST_F(BloodFXDelayerTest, HitsEveryQuarterSecondDrawASplashEachTime) {
    const std::vector<bool> allowed = EnemyHits(10, 8);
    EXPECT_EQ(allowed, std::vector<bool>(10, true));
    // Each counts 0.8 s, so at most four count at once.
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 4);
}

TEST_F(BloodFXDelayerTest, TheSideReopensAfterTwoTenthsOfASecond) {
    ASSERT_TRUE(delayer->IncreasePlayingAllyBloodFx());
    EXPECT_FALSE(delayer->allyFxAvailable);
    StepFrames(6);  // 0.1875 s
    EXPECT_FALSE(delayer->IncreasePlayingAllyBloodFx());
    StepFrames(1);  // 0.21875 s
    EXPECT_TRUE(delayer->allyFxAvailable);
    EXPECT_TRUE(delayer->IncreasePlayingAllyBloodFx());
    EXPECT_EQ(delayer->PlayingAllyBloodFx(), 2);
}

// The fifth request finds just the splash of 0.25 s counting, which also shows that the two
// refused requests took no place.
TEST_F(BloodFXDelayerTest, AtTheMaximumNoSplashStartsUntilOneStopsCounting) {
    delayer->maxEnemyBloodFx = 2;
    // Hits at 0, 0.25, 0.5, 0.75, 1.0 s: the first stops counting at 0.8 s.
    EXPECT_EQ(EnemyHits(5, 8), (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(BloodFXDelayerTest, CountsReturnToZeroAboutEightTenthsAfterTheLastSplash) {
    ASSERT_TRUE(delayer->IncreasePlayingEnemyBloodFx());
    StepFrames(25);  // 0.78125 s
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 1);
    // Reopened at the frame of 0.21875 s, so uncounted at the first frame 0.6 s after that.
    StepFrames(2);
    // 0.21875 + 0.6 is 0.81875 s: frame 26 (0.8125 s) falls just short, frame 27 (0.84375 s)
    // passes it.
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 0);
    EXPECT_TRUE(delayer->enemyFxAvailable);
}

TEST_F(BloodFXDelayerTest, TheTwoSidesAreIndependent) {
    ASSERT_TRUE(delayer->IncreasePlayingEnemyBloodFx());
    EXPECT_TRUE(delayer->IncreasePlayingAllyBloodFx());
    EXPECT_FALSE(delayer->IncreasePlayingEnemyBloodFx());
    EXPECT_FALSE(delayer->IncreasePlayingAllyBloodFx());
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 1);
    EXPECT_EQ(delayer->PlayingAllyBloodFx(), 1);
}

TEST_F(BloodFXDelayerTest, AHiddenLimiterRefusesAndComesBackOpen) {
    ASSERT_TRUE(delayer->IncreasePlayingEnemyBloodFx());
    holder->SetActive(false);
    EXPECT_FALSE(delayer->IncreasePlayingAllyBloodFx());
    holder->SetActive(true);
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 0);
    EXPECT_TRUE(delayer->IncreasePlayingEnemyBloodFx());
    // Long enough for the new splash to stop counting. A countdown left over from before the
    // hiding would also subtract here and take the count below zero.
    StepFrames(27);
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 0);
}

}  // namespace
