// crowdrun's headless run: one line per level, the save file kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A fresh data directory per test, removed afterwards.
class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() /
            ("crowdrun_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    [[nodiscard]] app::RunSummary Run(int levels) const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = dataDir;
        return app::RunHeadless(options);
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
    const app::RunSummary second = Run(1);
    ASSERT_EQ(second.levels.size(), 1u);
    EXPECT_EQ(second.levels.front().level, saved);
    EXPECT_GE(second.levels.front().coins, first.levels.back().coins);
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
    EXPECT_TRUE(std::regex_match(run.levels[0].bonusLine,
                                 std::regex(R"(^bonus chest  members [1-9]\d*  coins \+300$)")))
        << run.levels[0].bonusLine;
    EXPECT_TRUE(run.levels[1].bonusLine.empty()) << run.levels[1].bonusLine;
    // The chest's burst shakes the phone the strongest way, once.
    std::ifstream log(dataDir / "services.log");
    int strongest = 0;
    for (std::string line; std::getline(log, line);)
        if (line.ends_with("android vibrate 100, 200")) ++strongest;
    EXPECT_EQ(strongest, 1);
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

TEST_F(HeadlessRunTest, TheTapToSpawnArenaPlaysWithRealShotsAndSaysHowItWent) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::memIdxbonusMap.Set(3);  // the arena, after the three gold runs
    engine::Prefs::Install(nullptr);
    const app::RunSummary run = Run(1);
    ASSERT_EQ(run.levels.size(), 1u);
    const std::string& line = run.levels[0].bonusLine;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(
        line, parts,
        std::regex(R"(^bonus arena  (win |lose)  waves ([0-5])  enemies (\d+)  shot (\d+)  )"
                   R"(dead zone (\d+)  allies (\d+)  fallen (\d+)  bullets ally (\d+) enemy (\d+)$)")))
        << line;
    EXPECT_GT(std::stoi(parts[6]), 0);  // allies sent
    EXPECT_GT(std::stoi(parts[8]), 0);  // bullets of the allies
    EXPECT_GT(std::stoi(parts[9]), 0);  // and of the enemies
    if (parts[1] == "win ") {
        EXPECT_EQ(parts[2], "5");
        EXPECT_EQ(std::stoi(parts[4]) + std::stoi(parts[5]), std::stoi(parts[3]));
    }
}

}  // namespace
