/*
 * Checks that the analytics counters are plain values in the preference store, that adding and
 * summing stop at the limits of int, and that the SDK manager counts a launch once. The tests
 * write through the counters and read through the store, or the other way round, so a cached value
 * would be noticed.
 */
#include "sdk/AnalyticCommonParam.h"

#include <limits>

#include "sdk/SDKManager.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

class AnalyticCommonParamTest : public sdk_test::SdkTest {};

TEST_F(AnalyticCommonParamTest, CountersLiveInTheStoreUnderTheirKeys) {
    Spawn<AnalyticCommonParam>("AnalyticCommonParam");
    ASSERT_NE(AnalyticCommonParam::Instance, nullptr);
    AnalyticCommonParam::Add(AnalyticCommonParam::levelLose, 1);
    AnalyticCommonParam::Add(AnalyticCommonParam::levelLose, 1);
    // Setting zero must still create the key. HasKey is checked later because GetInt could not
    // tell a stored zero from a missing entry.
    AnalyticCommonParam::countPlayCurrLevel.Set(0);
    AnalyticCommonParam::Add(AnalyticCommonParam::totalEarnMoney, 250);
    EXPECT_EQ(prefs().GetInt("analy_pr_levelLose"), 2);
    EXPECT_EQ(prefs().GetInt("analy_pr_totalEarnMoney"), 250);
    EXPECT_TRUE(prefs().HasKey("analy_pr_countPlayCurrLevel"));
    prefs().SetInt("analy_pr_battleLose", 9);  // another writer of the same key
    EXPECT_EQ(AnalyticCommonParam::battleLose.Get(), 9) << "no cache";
    prefs().SetInt("analy_pr_dayReturn", 4);
    EXPECT_EQ(AnalyticCommonParam::dayReturn(), 4);
}

TEST_F(AnalyticCommonParamTest, TotalSpendIsTheSumOfTheSevenSpendCounters) {
    const PrefsProperty<int>* spends[] = {
        &AnalyticCommonParam::spendMoneyUpgradeAtk, &AnalyticCommonParam::spendMoneyUpgradeLvMoney,
        &AnalyticCommonParam::spendMoneyUpgradeDef, &AnalyticCommonParam::spendMoneyBuySkin,
        &AnalyticCommonParam::spendMoneyBuyGun,     &AnalyticCommonParam::spendMoneyBuildTower,
        &AnalyticCommonParam::spendMoneyOther};
    // Powers of two give each counter its own bit: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127. Leaving one
    // out or adding one twice would change the total.
    int value = 1;
    for (const auto* spend : spends) {
        spend->Set(value);
        value *= 2;
    }
    // Earned money is set to a large value to show that it does not enter the spend total.
    AnalyticCommonParam::totalEarnMoney.Set(1000);
    EXPECT_EQ(AnalyticCommonParam::totalSpendMoney(), 127);
}

TEST_F(AnalyticCommonParamTest, CountersAndTheTotalSpendStopAtTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    AnalyticCommonParam::Add(AnalyticCommonParam::totalEarnMoney, kMax);
    AnalyticCommonParam::Add(AnalyticCommonParam::totalEarnMoney, 10);
    EXPECT_EQ(AnalyticCommonParam::totalEarnMoney.Get(), kMax);
    // The limit is not sticky: after the addition of 10 was cut off at kMax, subtracting 5 counts
    // from kMax.
    AnalyticCommonParam::Add(AnalyticCommonParam::totalEarnMoney, -5);
    EXPECT_EQ(AnalyticCommonParam::totalEarnMoney.Get(), kMax - 5);
    AnalyticCommonParam::levelLose.Set(kMin + 1);
    // The exact result would be kMin - 2, below the range, so the counter stops at kMin.
    AnalyticCommonParam::Add(AnalyticCommonParam::levelLose, -3);
    EXPECT_EQ(AnalyticCommonParam::levelLose.Get(), kMin);

    AnalyticCommonParam::spendMoneyUpgradeAtk.Set(kMax);
    AnalyticCommonParam::spendMoneyBuyGun.Set(kMax);
    EXPECT_EQ(AnalyticCommonParam::totalSpendMoney(), kMax);
    // The exact sum is kMax + kMax + kMin = kMax - 1, which fits. The total must therefore be
    // added up in a wider type and limited once at the end; limiting after the first two would
    // give kMax + kMin = -1.
    AnalyticCommonParam::spendMoneyOther.Set(kMin);
    EXPECT_EQ(AnalyticCommonParam::totalSpendMoney(), kMax - 1);
}

TEST_F(AnalyticCommonParamTest, SdkManagerCountsLaunchesOnceAndSetsTheFrameRate) {
    prefs().SetInt("mem_gl_count_play", 4);
    prefs().SetInt("cf_PFS_And_High", 60);
    Spawn<SDKManager>("SDKManager");
    // The copy is destroyed before it counts, so the stored 4 becomes 5 and not 6.
    auto* second = Spawn<SDKManager>("SDKManager copy");
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(SDKManager::globalCountPlay, 5);
    EXPECT_EQ(prefs().GetInt("mem_gl_count_play"), 5);
    StepFrames(1);
    EXPECT_EQ(scene->time().targetFrameRate, 60);
    EXPECT_TRUE(log.Contains("mysdk: Android set pfs=40"));
}

}  // namespace
}  // namespace kalvo::sdk
