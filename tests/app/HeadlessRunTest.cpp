// crowdrun's headless run: one line per level, the save file kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"
#include "engine/util/Clock.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A fresh data directory per test, removed afterwards.
class HeadlessRunTest : public testing::Test {
protected:
    // One directory per process: runs of the same test in other builds may share /tmp.
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() /
            ("crowdrun_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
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

// The lines of the service log that contain `text`.
int LogLinesWith(const std::filesystem::path& log, const std::string& text) {
    std::ifstream file(log);
    int lines = 0;
    for (std::string line; std::getline(file, line);)
        if (line.find(text) != std::string::npos) ++lines;
    return lines;
}

TEST_F(HeadlessRunTest, EveryPassedAndFailedLevelIsReportedForAttributionAndThePausesReachTheClient) {
    app::RunOptions options;
    options.levels = 10;
    options.dataDir = dataDir;
    // A run whose keys never fill the chest room, whose chests open nothing yet.
    options.seed = 2;
    const app::RunSummary run = app::RunHeadless(options);
    ASSERT_EQ(run.levels.size(), 10u);
    int passed = 0;
    int failed = 0;
    for (const app::LevelReport& report : run.levels) {
        if (report.outcome == app::LevelOutcome::Win) ++passed;
        if (report.outcome == app::LevelOutcome::Lose || report.outcome == app::LevelOutcome::Dead) ++failed;
    }
    const std::filesystem::path log = dataDir / "services.log";
    EXPECT_EQ(LogLinesWith(log, "attribution trackEvent token=lvp4ss"), passed);
    EXPECT_EQ(LogLinesWith(log, "attribution trackEvent token=lvf41l"), failed);
    EXPECT_EQ(LogLinesWith(log, "attribution onPause"), 10);
    EXPECT_EQ(LogLinesWith(log, "attribution onResume"), 10);
}

// The clock time, in milliseconds, that starts the first and the last line of the service log.
std::pair<std::int64_t, std::int64_t> FirstAndLastLogTimes(const std::filesystem::path& log) {
    std::ifstream file(log);
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (std::string line; std::getline(file, line);) {
        const std::int64_t time = std::stoll(line.substr(0, line.find(' ')));
        if (first < 0) first = time;
        last = time;
    }
    return {first, last};
}

TEST_F(HeadlessRunTest, TheClockStartsAtLaunchAndAdvancesWithGameTime) {
    const std::int64_t launch = engine::Clock::NowMilliseconds();
    const app::RunSummary run = Run(1);
    const auto [first, last] = FirstAndLastLogTimes(dataDir / "services.log");
    EXPECT_GE(first, launch);
    EXPECT_LT(first - launch, 60'000);
    // One 1/40 s frame step per frame, however fast the frames ran.
    EXPECT_NEAR(static_cast<double>(last - first), run.frames * 25.0, 100.0);
    EXPECT_FALSE(engine::Clock::IsFixed()) << "the real clock is back after the run";
}

}  // namespace
