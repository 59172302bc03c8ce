// The castle battle's arithmetic: rebalancing, boss display scale, tempo calibration and comeback.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleBalance.h"
#include "engine/util/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using Records = BattleBalance::Records;

// Free-standing records (blood, power, armour; originBlood = blood) owned by the test.
class BattleBalanceTest : public testing_support::EngineTest {
protected:
    // Returns plain pointers into owned. Each record sits in its own allocation, so pointers
    // handed out earlier stay valid when owned grows for a second side.
    Records Side(std::initializer_list<std::array<float, 3>> stats) {
        Records side;
        for (const auto& [blood, power, armor] : stats) {
            auto& record = owned.emplace_back(std::make_unique<BaseEnemyObj>());
            record->blood = record->originBlood = blood;
            record->power = power;
            record->armor = armor;
            side.push_back(record.get());
        }
        return side;
    }
    // One test installs a scripted random source. Without the reset it would stay in place for the
    // tests that follow.
    void TearDown() override {
        engine::Random::Reset();
        EngineTest::TearDown();
    }
    // Keeps the records alive until the fixture is destroyed, since Records itself owns nothing.
    std::vector<std::unique_ptr<BaseEnemyObj>> owned;
};

TEST_F(BattleBalanceTest, TotalsOfAnEmptySideAreZero) {
    const BattleBalance::Totals totals = BattleBalance::TotalsOf({});
    EXPECT_EQ(totals.hp, 0.0f);
    EXPECT_EQ(totals.dps, 0.0f);
    EXPECT_EQ(totals.armor, 0.0f);
}

TEST_F(BattleBalanceTest, RebalancingGivesTwoEnemiesTheMissingHitPoints) {
    const Records allies = Side({{30, 50, 5}, {20, 20, 2}, {20, 20, 2}});
    const Records enemies = Side({{10, 10, 1}, {10, 10, 1}});
    ASSERT_TRUE(BattleBalance::Rebalance(allies, enemies, true));
    // E = 20 − 2 (ally 1's armour), A = 70 × (90 − 1), extra = A / (E × 1.25) − 20.
    const float extra = 70.0f * 89.0f / (18.0f * 1.25f) - 20.0f;
    // Here extra is 6230 / 22.5 − 20, about 256.9, and half of it takes each enemy from 10 to
    // about 138.4. originBlood rises with it, so the enemies still count as unhurt.
    for (const BaseEnemyObj* enemy : enemies) {
        EXPECT_FLOAT_EQ(enemy->blood, 10.0f + extra / 2.0f);
        EXPECT_FLOAT_EQ(enemy->originBlood, enemy->blood);
    }
}

TEST_F(BattleBalanceTest, RebalancingAOneEnemyArmyNeedsAFourfoldEdge) {
    const Records allies = Side({{30, 50, 5}, {20, 20, 2}, {20, 20, 2}});
    // The same allies give 6230 / (5 × 2) = 623 hit points, all of them for the single enemy.
    const Records one = Side({{10, 10, 1}});
    ASSERT_TRUE(BattleBalance::Rebalance(allies, one, false));
    // Not the hero first: r is ally 0's armour 5; E = 5, A = 70 × 89, k = 2.
    EXPECT_FLOAT_EQ(one[0]->blood, 70.0f * 89.0f / (5.0f * 2.0f));
}

TEST_F(BattleBalanceTest, RebalancingLeavesCloseOrImpossibleFightsAlone) {
    const Records weak = Side({{10, 10, 1}});
    const Records strong = Side({{100, 100, 1}, {100, 100, 1}});
    EXPECT_FALSE(BattleBalance::Rebalance(weak, strong, false));  // u far below 1.5
    // Power 0 against the ally's armour of 20 nets −20, which cannot serve as a divisor. The blood
    // check after the call shows that a refused rebalance writes nothing.
    const Records powerless = Side({{10, 0, 0}});
    EXPECT_FALSE(BattleBalance::Rebalance(Side({{10, 10, 20}}), powerless, false));  // net DPS ≤ 0
    EXPECT_FLOAT_EQ(powerless[0]->blood, 10.0f);
    EXPECT_FALSE(BattleBalance::Rebalance(weak, {}, false));
}

TEST_F(BattleBalanceTest, BossDisplayScaleKeepsTheOutcomeAndShowsNearTheLevelsHitPoints) {
    const Records allies = Side({{15, 20, 2}, {12, 10, 1}});
    const Records boss = Side({{300, 90, 3}});
    // Scripts no integers and a single float, 1.2, so the scale's random draw is fixed and the
    // boss lands on exactly 120.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{},
                                                                     std::initializer_list<float>{1.2f}));
    // k is 300 / 120 = 2.5 and divides blood, power and armour on both sides. The boss's net hit
    // on ally 0 goes from 90 − 2 = 88 against 15 blood to 35.2 against 6, the same ratio, so the
    // fight ends as it would have.
    const float k = BattleBalance::ScaleBossDisplay(allies, boss, 6);
    EXPECT_FLOAT_EQ(k, 300.0f / 120.0f);
    EXPECT_FLOAT_EQ(boss[0]->blood, 120.0f);
    EXPECT_FLOAT_EQ(boss[0]->power, 90.0f / k);
    EXPECT_FLOAT_EQ(allies[0]->blood, 15.0f / k);
    EXPECT_FLOAT_EQ(allies[0]->originBlood, allies[0]->blood);
    EXPECT_FLOAT_EQ(allies[1]->armor, 1.0f / k);
}

TEST_F(BattleBalanceTest, BossDisplayScaleLeavesAFittingOrUnscalableBossAlone) {
    const Records allies = Side({{15, 20, 2}});
    // A result of 0 means that nothing was scaled. The three calls share the same allies, so the
    // last check covers all of them.
    EXPECT_EQ(BattleBalance::ScaleBossDisplay(allies, Side({{120, 90, 3}}), 6), 0.0f);  // q = 1.2
    EXPECT_EQ(BattleBalance::ScaleBossDisplay(allies, Side({{0, 90, 3}}), 6), 0.0f);
    EXPECT_EQ(BattleBalance::ScaleBossDisplay(allies, {}, 6), 0.0f);
    EXPECT_FLOAT_EQ(allies[0]->blood, 15.0f);
}

// expected is compared exactly, which works because all the values used, such as 4.5 and 1.5, have
// an exact binary form.
struct ShortestDuelCase {
    bool secondPlay;
    int level;
    int enemies;
    float firstBlood;
    float expected;
};

class ShortestDuelTest : public testing::TestWithParam<ShortestDuelCase> {};

TEST_P(ShortestDuelTest, FollowsTheTryAndTheArmy) {
    const ShortestDuelCase& c = GetParam();
    EXPECT_EQ(BattleBalance::ShortestDuel(c.secondPlay, c.level, c.enemies, c.firstBlood), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortestDuelTest,
    testing::Values(ShortestDuelCase{false, 7, 10, 10, 5.0f}, ShortestDuelCase{true, 7, 6, 10, 4.5f},
                    ShortestDuelCase{true, 7, 2, 10, 1.5f}, ShortestDuelCase{true, 7, 4, 10, 3.0f},
                    ShortestDuelCase{true, 12, 1, 60, 4.5f}, ShortestDuelCase{true, 12, 1, 59, 3.0f}));

TEST_F(BattleBalanceTest, CalibrationKeepsTheRangeForASlowDuel) {
    BattleBalance::Tempo tempo;
    const Records allies = Side({{15, 20, 2}, {12, 10, 1}});
    const Records enemies = Side({{10, 8, 1}, {10, 8, 1}, {10, 8, 1}});
    // By the formula in the next test the two limits are about 1.17 and 1.03. Both lie above 0.75,
    // so the range needs no narrowing.
    BattleBalance::Calibrate(tempo, allies, enemies, 30.0f, 24.0f, 0.2f, false, 7);
    EXPECT_FLOAT_EQ(tempo.maxkCurr4Fight, 0.75f);  // reset from the starting range
    EXPECT_FLOAT_EQ(tempo.minkCurr4Fight, 0.45f);
}

TEST_F(BattleBalanceTest, CalibrationNarrowsTheRangeForAFastDuel) {
    BattleBalance::Tempo tempo;
    const Records allies = Side({{15, 20, 2}, {12, 10, 1}});
    const Records enemies = Side({{10, 8, 1}, {10, 8, 1}, {10, 8, 1}});
    BattleBalance::Calibrate(tempo, allies, enemies, 600.0f, 500.0f, 0.2f, false, 7);
    // 27 and 30 are the two sides' total hit points, and the final 5 is the shortest duel on a
    // first try. This gives about 0.054 and 0.050, and the smaller one sets the limit.
    const float tA = 27.0f / ((500.0f - 1.0f) * 0.2f) / 5.0f;
    const float tE = 30.0f / ((600.0f - 1.0f) * 0.2f) / 5.0f;
    const float kmax = std::min(tA, tE);
    // The range is centred on kmax, from 0.8 to 1.2 times it, here about 0.040 to 0.060.
    EXPECT_FLOAT_EQ(tempo.minkCurr4Fight, kmax * 4.0f / 5.0f);
    EXPECT_FLOAT_EQ(tempo.maxkCurr4Fight, 2.0f * kmax - kmax * 4.0f / 5.0f);
}

TEST_F(BattleBalanceTest, TimeToFallWithoutDamageIsUnbounded) {
    // No power and no tempo each mean that no damage is done, and the answer is infinity instead
    // of a division by zero.
    EXPECT_EQ(BattleBalance::TimeToFall(10, 0, 0, 0.2f, 5), std::numeric_limits<float>::infinity());
    EXPECT_EQ(BattleBalance::TimeToFall(10, 10, 0, 0.0f, 5), std::numeric_limits<float>::infinity());
    // Armour 100 would swallow the whole blow, but it may take only 30 % of the power: 10 − 3 = 7,
    // times 0.2 is 1.4 per unit of time, so 10 blood lasts about 7.1.
    EXPECT_FLOAT_EQ(BattleBalance::TimeToFall(10, 10, 100, 0.2f, 1), 10.0f / (7.0f * 0.2f));  // armour ≤ 30 %
}

TEST_F(BattleBalanceTest, FrameTempoClampsThePowerToTheCurve) {
    const BattleBalance::Tempo tempo;
    EXPECT_FLOAT_EQ(BattleBalance::FrameTempo(tempo, 0.0f), 0.45f);
    EXPECT_FLOAT_EQ(BattleBalance::FrameTempo(tempo, 10000.0f), 0.8f);
    // 425 lies halfway along the default curve, so the result is 0.45 + 0.175 = 0.625.
    EXPECT_FLOAT_EQ(BattleBalance::FrameTempo(tempo, 425.0f), 0.45f + 0.35f * 0.5f);
    BattleBalance::Tempo flat;
    // Equal ends leave no span to divide by, and the result falls back to the lower tempo.
    flat.maxp4Fight = flat.minp4Fight = 100.0f;
    EXPECT_FLOAT_EQ(BattleBalance::FrameTempo(flat, 100.0f), flat.minkCurr4Fight);
}

// An expectedPower of 10, the boss's starting power, also stands for a case where nothing may
// change.
struct ComebackCase {
    float alliesBlood;
    float bossBlood;
    float expectedPower;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BossComebackTest : public BattleBalanceTest, public testing::WithParamInterface<ComebackCase> {};

TEST_P(BossComebackTest, RaisesAWeakBossesPowerWhenTheAlliesWouldOutlastIt) {
    const ComebackCase& c = GetParam();
    const Records allies = Side({{c.alliesBlood, 50, 1}});
    const Records boss = Side({{200, 10, 5}});
    // Lowered only after Side has set originBlood to 200, so a quarter is 50: a boss at 40
    // qualifies and one at 60 does not.
    boss[0]->blood = c.bossBlood;
    const bool changed = BattleBalance::BossComeback(allies, boss);
    EXPECT_EQ(changed, c.expectedPower != 10.0f);
    // With 100 ally hit points and 40 boss blood, kcom is 10 / (40 / 45) = 11.25 and the power
    // becomes about 32.1. With 300 it is 33.75, and the doubled form gives 150.
    EXPECT_NEAR(boss[0]->power, c.expectedPower, 1e-3f);
}

// kcom = (allies' HP / 10) / (boss blood / 45).
INSTANTIATE_TEST_SUITE_P(Cases, BossComebackTest,
                         testing::Values(ComebackCase{100, 40, 10.0f * 11.25f / 3.5f},
                                         ComebackCase{300, 40, 10.0f * 2.0f * 33.75f / 4.5f},
                                         ComebackCase{60, 40, 10.0f},    // kcom 6.75 < 8
                                         ComebackCase{300, 60, 10.0f},   // above a quarter
                                         ComebackCase{300, 0, 10.0f}));  // already down

}  // namespace
