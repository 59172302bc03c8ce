// A long headless run: every level line has an outcome and the summary adds up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/HeadlessRun.h"

namespace {

TEST(LongRunTest, TwentyLevelsOnOneSeedEachEndWithAnOutcomeAndTheSummaryAddsUp) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crowdrun_long_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.levels = 20;
    options.seed = 3;
    options.dataDir = dir;
    const app::RunSummary run = app::RunHeadless(options);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(run.levels.size(), 20u);
    const std::regex line(R"(^level \d+  (win |lose|dead|bonus)\s*castle \d+  coins \d+$)");
    for (const app::LevelReport& level : run.levels)
        EXPECT_TRUE(std::regex_match(level.Line(), line)) << level.Line();

    const app::RunTally& tally = run.tally;
    EXPECT_EQ(tally.played, 20);
    EXPECT_EQ(tally.won + tally.lostInBattle + tally.diedOnTrack + tally.bonusMaps + tally.bonusLevels +
                  tally.unfinished,
              tally.played);
    EXPECT_EQ(tally.unfinished, 0);
    EXPECT_EQ(tally.end.coins, run.levels.back().coins);
    EXPECT_GE(tally.won, 10);
    // Rolling logs and the like are waited out, so the crowd rarely dies on the track.
    EXPECT_LE(tally.diedOnTrack, 3);
    EXPECT_EQ(tally.eventsSent, run.eventLog.sent + run.eventLog.resent);
    EXPECT_GT(tally.simulatedSeconds, 20 * 10.0) << "a level takes some seconds of game time";
    EXPECT_GT(tally.wallSeconds, 0);
    for (const std::string& summary : tally.Lines())
        EXPECT_TRUE(summary.starts_with("summary  ")) << summary;
}

}  // namespace
