// crowdrun's headless run: one line per level, the save file kept between runs.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
#include "engine/util/Log.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A fresh data directory per test and process (two builds' suites may run at once), removed afterwards.
class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("crowdrun_test_" + std::to_string(getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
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

// The autoplay gives up on the result screens after a few frames: the game may have moved the saved
// level on already, but a level that timed out is not passed, and the run reports it stopped early.
TEST_F(HeadlessRunTest, ALevelThatTimesOutOnItsResultScreensIsNotSavedAsPassed) {
    app::RunOptions options;
    options.levels = 2;
    options.dataDir = dataDir;
    options.limits.panelFrames = 400;  // past the win, short of the panels' end
    engine::LogCapture log;
    const app::RunSummary run = app::RunHeadless(options);
    EXPECT_TRUE(log.Contains("autoplay: level 1 timed out, so the saved level 2 goes back to 1"));
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels.front().outcome, app::LevelOutcome::Timeout) << run.levels.front().Line();
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(app::ExitStatus(run), 1);
    EXPECT_EQ(SavedLevel(), run.levels.front().level);
}

// The save file refuses the saved level once the first level is won: the run goes on with every
// value moved to a fresh store beside it, which keeps the progress, and reports that in its summary.
TEST_F(HeadlessRunTest, ASaveThatStopsTakingWritesMovesToAFreshStoreAndIsReported) {
    (void)SavedLevel(1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'play_level' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_NE(run.saveTrouble.find("refused"), std::string::npos) << run.saveTrouble;
    EXPECT_EQ(app::ExitStatus(run), 3);
    ASSERT_TRUE(std::filesystem::exists(dataDir / "prefs.fresh-1.db"));
    auto fresh = engine::Prefs::OpenFile(dataDir / "prefs.fresh-1.db");
    EXPECT_EQ(fresh->GetInt("play_level"), NextLevel(run.levels.back()));
}

TEST(ExitStatusTest, ZeroWhenEveryAskedLevelEnded) {
    app::RunSummary run;
    run.levels.push_back({1, app::LevelOutcome::Win, 3, 10});
    EXPECT_EQ(app::ExitStatus(run), 0);
    run.saveTrouble = "the save file stopped taking writes";
    EXPECT_EQ(app::ExitStatus(run), 3);
    run.stopped = true;
    EXPECT_EQ(app::ExitStatus(run), 1);
}

// The real executable: an empty data folder is refused before anything is written.
TEST(CrowdrunCommandTest, AnEmptyDataDirIsRefusedWithStatusTwo) {
    const auto cwd =
        std::filesystem::temp_directory_path() / ("crowdrun_test_empty_data_dir_" + std::to_string(getpid()));
    std::filesystem::remove_all(cwd);
    std::filesystem::create_directories(cwd);
    const std::string command =
        "cd '" + cwd.string() + "' && '" CROWDRUN_EXE "' --levels 1 --data-dir '' 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(cwd / "err.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(cwd / "prefs.db"));
    std::filesystem::remove_all(cwd);
}

}  // namespace
