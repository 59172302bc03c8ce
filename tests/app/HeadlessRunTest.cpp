// crowdrun's headless run: one line per level, the save file kept between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A fresh data directory per test and process (other checkouts may run the same tests at the same
// time), removed afterwards.
class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs of the same test in other checkouts out of this folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("crowdrun_test_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    [[nodiscard]] app::RunSummary Run(int levels, const std::string& ads = "fill") const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = dataDir;
        options.ads = ads;
        return app::RunHeadless(options);
    }

    // The stored int `key` of the data directory's save file.
    [[nodiscard]] int Saved(const char* key, int def) const {
        engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
        const int value = engine::Prefs::Installed().GetInt(key, def);
        engine::Prefs::Install(nullptr);
        return value;
    }

    // Reads (or, with `write`, first writes) the saved level of the data directory.
    [[nodiscard]] int SavedLevel(int write = 0) const {
        engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
        if (write > 0) PlayerPrefsUtil::Level.Set(write);
        const int level = PlayerPrefsUtil::Level.Get();
        engine::Prefs::Install(nullptr);
        return level;
    }

    std::filesystem::path dataDir;
};

struct LineCase {
    app::LevelReport report;
    std::string line;
};

TEST(LevelReportTest, LinesStartWithTheLevelAndTheOutcomeWord) {
    using app::LevelOutcome;
    const std::vector<LineCase> cases = {
        {{4, LevelOutcome::Win, 23, 1840}, "level 4  win   castle 23  coins 1840"},
        {{12, LevelOutcome::Lose, 7, 0}, "level 12  lose  castle 7  coins 0"},
        {{1, LevelOutcome::Dead, 0, 35}, "level 1  dead  castle 0  coins 35"},
        {{4, LevelOutcome::Bonus, 1, 5009}, "level 4  bonus castle 1  coins 5009"},
        {{2, LevelOutcome::Castle, 19, 0}, "level 2  castle castle 19  coins 0"},
        {{3, LevelOutcome::Timeout, 5, 10}, "level 3  timeout castle 5  coins 10"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(c.report.Line(), c.line);
}

// The level of the line after `report`: one more after a won battle, the same after anything else (a
// lost battle or a death retries the level, a bonus map sits between two levels).
int NextLevel(const app::LevelReport& report) {
    return report.outcome == app::LevelOutcome::Win ? report.level + 1 : report.level;
}

TEST_F(HeadlessRunTest, PlaysTheFirstLevelsThroughTheirCastleBattlesAndASecondRunContinues) {
    const std::regex line(R"(^level \d+  (win |lose|dead|bonus)\s*castle \d+  coins \d+$)");
    const app::RunSummary first = Run(3);
    ASSERT_EQ(first.levels.size(), 3u);
    EXPECT_FALSE(first.stopped);
    EXPECT_EQ(first.levels.front().level, 1);
    int battles = 0;
    for (std::size_t i = 0; i < first.levels.size(); ++i) {
        const app::LevelReport& report = first.levels[i];
        EXPECT_TRUE(std::regex_match(report.Line(), line)) << report.Line();
        if (report.outcome == app::LevelOutcome::Win || report.outcome == app::LevelOutcome::Lose) ++battles;
        if (i + 1 < first.levels.size()) {
            EXPECT_EQ(first.levels[i + 1].level, NextLevel(report)) << report.Line();
        }
    }
    // The first maps carry soldiers enough for the castles of the first levels.
    EXPECT_GE(battles, 1);
    if (first.levels.front().outcome != app::LevelOutcome::Dead) {
        EXPECT_GT(first.levels.front().castleMembers, 1);
    }

    const int saved = SavedLevel();
    EXPECT_EQ(saved, NextLevel(first.levels.back()));
    // The coins are kept for the next run (which spends some of them on upgrades in its menu).
    EXPECT_EQ(Saved(std::string(PlayerPrefsUtil::CurrentCoinPlayer.Key()).c_str(), -1),
              first.levels.back().coins);
    const app::RunSummary second = Run(1);
    ASSERT_EQ(second.levels.size(), 1u);
    EXPECT_EQ(second.levels.front().level, saved);
}

TEST_F(HeadlessRunTest, ABonusMapDueBeforeLevelFourEndsAtItsChestAndLevelFourFollows) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::memIdxbonusMap.Set(0);  // the first gold run
    engine::Prefs::Install(nullptr);
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_EQ(run.levels[0].level, 4);
    EXPECT_EQ(run.levels[0].outcome, app::LevelOutcome::Bonus) << run.levels[0].Line();
    EXPECT_EQ(run.levels[1].level, 4);
    EXPECT_NE(run.levels[1].outcome, app::LevelOutcome::Timeout) << run.levels[1].Line();
    EXPECT_NE(run.levels[1].outcome, app::LevelOutcome::Bonus) << run.levels[1].Line();
}

TEST_F(HeadlessRunTest, SteersAGeneratedLevelWithTurnsToItsEnd) {
    (void)SavedLevel(20);
    const app::RunSummary run = Run(1);
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels.front().level, 20);
    EXPECT_NE(run.levels.front().outcome, app::LevelOutcome::Timeout) << run.levels.front().Line();
}

TEST_F(HeadlessRunTest, AFreshPlayersFirstLevelPaysItsRewardAndFillsAFifthOfTheGiftBar) {
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_EQ(run.levels[0].Line(), "level 1  win   castle 19  coins 240");
    EXPECT_EQ(run.levels[0].rewards.Line(), "  rewards: result +240  gift 20%");
    EXPECT_EQ(Saved("ProcessGiftBonus", -1), 40);
    EXPECT_GT(run.levels[1].coins, run.levels[0].coins);
}

TEST_F(HeadlessRunTest, InterstitialsShowFromTheThirdLevelOnAndTheRunSaysWhatTheAdsDid) {
    const app::RunSummary run = Run(3);
    ASSERT_EQ(run.levels.size(), 3u);
    const int shown = Saved("count_full_4_point", 0);
    EXPECT_GE(shown, 1) << "the second level's ending already counts as level 3";
    EXPECT_EQ(Saved("mem_ads_count_showFull", 200), 200 - shown);
    // The levels pay, so the autoplay also takes the free-upgrade video when its coins run short.
    const int rewarded = 200 - Saved("mem_ads_count_showGift", 200);
    EXPECT_EQ(run.adsLine, "ads: interstitials shown " + std::to_string(shown) + ", closed " +
                               std::to_string(shown) + "; rewarded shown " + std::to_string(rewarded) +
                               ", rewarded " + std::to_string(rewarded) + "; banner shown; left today " +
                               std::to_string(200 - shown) + " / " + std::to_string(200 - rewarded));
    std::ifstream log(dataDir / "services.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ads initializeSdk"), std::string::npos);
    EXPECT_NE(text.find("ads createBanner sim-banner top_center"), std::string::npos);
    EXPECT_NE(text.find("ads onInterstitialHidden sim-interstitial"), std::string::npos);
    EXPECT_NE(text.find("show_ads_full_6"), std::string::npos);
    EXPECT_NE(text.find("android sendMessage MyAdsHelperBridge.showOpenAds(open)"), std::string::npos);
}

TEST_F(HeadlessRunTest, LevelsStillEndWhenTheAdNetworkNeverReportsACloseOrNeverFills) {
    for (const char* ads : {"noclose", "nofill"}) {
        SCOPED_TRACE(ads);
        std::filesystem::remove_all(dataDir);
        const app::RunSummary run = Run(3, ads);
        ASSERT_EQ(run.levels.size(), 3u);
        for (const app::LevelReport& report : run.levels)
            EXPECT_NE(report.outcome, app::LevelOutcome::Timeout) << report.Line();
        EXPECT_NE(run.adsLine.find(std::string(ads) == "noclose" ? "closed 0" : "interstitials shown 0"),
                  std::string::npos)
            << run.adsLine;
    }
}

}  // namespace

TEST(BaseReportTest, TheLineNamesWorldLevelsWarriorsAndCoins) {
    app::BaseReport report;
    report.world = 2;
    report.levels = {10, 3, 4, 1, 0};
    report.attack = 12;
    report.attackMax = 50;
    report.defend = 5;
    report.defendMax = 50;
    report.coins = 77;
    EXPECT_EQ(report.Line(), "base  world 2  levels 10 3 4 1 0  attack 12/50  defend 5/50  coins 77");
}

TEST_F(HeadlessRunTest, TheFirstBaseVisitBuildsTheMainTowerAndTheRecordKeepsTheEscapedName) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    PlayerPrefsUtil::PlayerName.Set("A\"B\\C");
    engine::Prefs::Install(nullptr);
    app::RunOptions options;
    options.levels = 2;
    options.seed = 5;
    options.dataDir = dataDir;
    std::vector<std::string> lines;
    const app::RunSummary run = app::RunHeadless(
        options, [&](const app::LevelReport& report) { lines.push_back(report.Line()); },
        [&](const app::BaseReport& report) { lines.push_back(report.Line()); });
    ASSERT_EQ(run.bases.size(), 1u);
    ASSERT_EQ(run.levels.size(), 2u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(run.levels[0].outcome, app::LevelOutcome::Win) << lines[0];
    EXPECT_EQ(lines[1], "base  world 1  levels 2 1 1 1 1  attack 5/5  defend 5/5  coins " +
                            std::to_string(run.levels[0].coins - 3300));

    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    const std::string record = PlayerPrefsUtil::DataBuildingPlayer.Get();
    engine::Prefs::Install(nullptr);
    EXPECT_NE(record.find(R"("currentcoin":)" + std::to_string(run.levels[1].coins) + R"(,"attack":1950,)"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("world":1,"username":"A\"B\\C"})"), std::string::npos) << record;
    std::ifstream log(dataDir / "services.log");
    const std::string journal((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(journal.find("logEvent buiding_upgrade_0_2"), std::string::npos);
}
