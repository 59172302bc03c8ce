/*
 * Checks what the end of a level does to the saved progress: a win, a lost battle, a finished
 * bonus map and an edit of the fighters' stats. The tests prepare saved values or the builder's
 * lists, call one of the builder's methods, and read the results back from both places. Saved
 * values are shared by the builder and the player's stats, so they have to be set before the call
 * that reads them.
 */
#include <gtest/gtest.h>
#include "core/GameMaster.h"

#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "runner/LevelController.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "tests/support/RunnerFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class LevelResultsTest : public testing_support::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // The run state is static, so it is cleared on both sides of a test: here against
        // leftovers of earlier tests, in TearDown so that events logged by this one don't reach
        // later ones.
        kalvo::sdk::FIRhelper::ResetRunState();
        builder = SmallBuilder();
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(3));
        StepFrames(1);  // the builder's first frame builds level 1; later frames leave the map alone
    }

    void TearDown() override {
        kalvo::sdk::FIRhelper::ResetRunState();
        RunnerTest::TearDown();
    }

    // The player's stats, loaded from the saved stat levels.
    PlayerStats& Stats(int attack, int defence) {
        // Both levels are saved before the component exists, because it reads them as it is added.
        PlayerPrefsUtil::ATKLevel.Set(attack);
        PlayerPrefsUtil::DEFLevel.Set(defence);
        auto* stats = Create("PlayerStats")->AddComponent<PlayerStats>();
        EXPECT_EQ(stats->playerATK.level, attack);
        return *stats;
    }

    LevelController* builder = nullptr;
};

TEST_F(LevelResultsTest, WinningClearsTheLevelAndSchedulesBonusAfterBossLevels) {
    // The values set here differ from those expected after the win, so a reset that is left out
    // shows up.
    PlayerPrefsUtil::Level.Set(3);
    PlayerPrefsUtil::MemMapgen.Set("1000,1000,1000");
    PlayerPrefsUtil::memdataenemy.Set("{\"enemys\":[]}");
    PlayerPrefsUtil::memCastleCurr.Set(2);
    PlayerPrefsUtil::IsSecondPlay.Set(1);
    PlayerPrefsUtil::memGunBoss.Set(4);
    kalvo::sdk::AnalyticCommonParam::countPlayCurrLevel.Set(5);
    builder->idxCastleCurr = 2;
    builder->listCurr = {M0};
    builder->OnWinning();
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 4);
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -1);
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "");
    EXPECT_EQ(PlayerPrefsUtil::memdataenemy.Get(), "");
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), -1);
    EXPECT_EQ(builder->idxCastleCurr, -1);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 0);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), -1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countPlayCurrLevel.Get(), 0);
    EXPECT_TRUE(builder->listCurr.empty());
    EXPECT_EQ(builder->stateEndGame4Next, 1);

    // A scheduled bonus leaves -1, so an unchanged -2 proves that this win wrote nothing there.
    PlayerPrefsUtil::memIdxbonusMap.Set(-2);
    builder->OnWinning();
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 5);
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -2) << "winning level 4 schedules nothing";
}

TEST_F(LevelResultsTest, EnemyLevelsCloseTheGapInQuarterSteps) {
    // Power heads from 1 for the attack of 10 in steps of (10 - 1) / 4 = 2, in whole numbers. The
    // first win leaves 1, the next four give 3, 5, 7 and 9, and the last step is cut to land on
    // 10. For armor 2 / 4 is 0, which would stall it, hence the raised step.
    Stats(10, 3);
    std::vector<int> power;
    std::vector<int> armor;
    for (int win = 0; win < 7; ++win) {
        builder->OnWinning();
        power.push_back(PlayerPrefsUtil::enemyLvPower.Get());
        armor.push_back(PlayerPrefsUtil::enemyLvArmor.Get());
    }
    EXPECT_EQ(power, (std::vector<int>{1, 3, 5, 7, 9, 10, 10}));
    EXPECT_EQ(PlayerPrefsUtil::enemyLvPowerDeltaic.Get(), 0);
    EXPECT_EQ(armor, (std::vector<int>{1, 2, 3, 3, 3, 3, 3})) << "a step of (3 - 1) / 4 is raised to 1";
}

TEST_F(LevelResultsTest, ALostBattleKeepsCopiesOfTheSurvivors) {
    PlayerPrefsUtil::Level.Set(7);
    PlayerPrefsUtil::memCastleCurr.Set(1);
    PlayerPrefsUtil::MemMapgen.Set("1000,1000,1000");
    builder->listCurr = {M0};
    std::vector<engine::GameObject*> fighters;
    std::vector<const BaseEnemyObj*> survivors;
    for (int i = 0; i < 3; ++i) {
        fighters.push_back(Create("Enemy"));
        auto* record = fighters.back()->AddComponent<BaseEnemyObj>();
        record->blood = 4.5f + static_cast<float>(i);
        record->originBlood = 11.0f;
        record->power = 2.0f;
        record->armor = 1.0f;
        survivors.push_back(record);
    }
    // A null entry is dropped: four pointers go in, three enemies come out.
    survivors.push_back(nullptr);
    builder->OnFightingLose(survivors);
    for (engine::GameObject* fighter : fighters)
        engine::Destroy(fighter);
    StepFrames(1);  // the fighters are freed; the army must not refer to them

    EXPECT_EQ(builder->stateEndGame4Next, 2);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 7);
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), 1);
    ASSERT_EQ(builder->ListEnemys.size(), 3u);
    EXPECT_FLOAT_EQ(builder->ListEnemys[2]->blood, 6.5f);

    // With the list emptied, the three enemies can come back only from what the loss kept
    // elsewhere.
    builder->ListEnemys.clear();
    builder->LoadArmyIfHasGen(7);
    ASSERT_EQ(builder->ListEnemys.size(), 3u) << "the retry fights exactly the survivors";
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 4.5f);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->originBlood, 11.0f);
}

TEST_F(LevelResultsTest, FinishingABonusMapLogsThePreviousLevel) {
    PlayerPrefsUtil::Level.Set(7);
    PlayerPrefsUtil::memIdxbonusMap.Set(2);
    PlayerPrefsUtil::IsSecondPlay.Set(1);
    builder->listCurr = {bonus[2]};
    GameMaster* master = scene->CreateGameObject("GameMaster")->AddComponent<GameMaster>();
    master->isBonusLevel = true;
    // Level 7 is logged as 006 because winning level 6 had already moved the counter on.
    // BonusWinEventName itself subtracts nothing; it pads to three digits and leaves 1005 whole.
    builder->FinishBonus();
    EXPECT_FALSE(master->isBonusLevel);
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -2);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 7);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 0);
    EXPECT_TRUE(builder->listCurr.empty());
    ASSERT_FALSE(kalvo::sdk::FIRhelper::listWaitLog.empty());
    EXPECT_EQ(kalvo::sdk::FIRhelper::listWaitLog.back().nameevent, "level_006_bonus_win");
    EXPECT_EQ(LevelController::BonusWinEventName(1005), "level_1005_bonus_win");
}

TEST_F(LevelResultsTest, RebalancedStatsAreSaved) {
    builder->ListEnemys.clear();
    // The arguments are blood, armor and power for the allies, then the same three for the
    // enemies. With no enemies in the list, the second half has nothing to change.
    builder->afterEditInfo4Display(20, 2, 5, 300, 4, 30);
    EXPECT_FLOAT_EQ(builder->alliesInfo->originBlood, 20.0f);
    EXPECT_EQ(PlayerPrefsUtil::memdataenemy.Get(),
              R"({"enemys":[],"allies":{"blood":20,"power":5,"armor":2,"originBlood":20}})");

    builder->GenEnemy(3);
    builder->afterEditInfo4Display(20, 2, 5, 300, 4, 30);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 300.0f);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->originBlood, 300.0f);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->armor, 4.0f);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->power, 30.0f);
}

}  // namespace
