// The summary of a run: levels by outcome, the wallet at start and end, spending, services and time.
#include <gtest/gtest.h>

#include "app/RunTally.h"
#include "platform/CallJournal.h"

namespace {

using app::LevelOutcome;

// The rows cover every total of the first summary line, and the totals add up to the number of
// rows: 2 + 1 + 1 + 1 + 2 + 1 = 8. Outcome alone does not decide the group: of the two Lose rows,
// the one with bonus text counts as a bonus level, so "lost in battle" stays at 1.
TEST(RunTallyTest, LevelsAreSortedByHowTheyEndedAndAddUp) {
    app::RunTally tally;
    const std::vector<app::LevelReport> levels = {
        {1, LevelOutcome::Win, 19, 0},
        {2, LevelOutcome::Lose, 4, 0},
        {2, LevelOutcome::Dead, 0, 0},
        {2, LevelOutcome::Win, 20, 0},
        {3, LevelOutcome::Bonus, 1, 300, "bonus chest  members 1  coins +300"},
        {6, LevelOutcome::Lose, 0, 0, "bonus arena  lose  waves 5"},
        {6, LevelOutcome::Bonus, 0, 0, "bonus arena  win   waves 5"},
        {7, LevelOutcome::Timeout, 3, 0},
    };
    for (const app::LevelReport& level : levels)
        tally.CountLevel(level);
    EXPECT_EQ(
        tally.Lines().front(),
        "summary  levels 8  won 2  lost in battle 1  died on the track 1  bonus maps 1  bonus levels 2  "
        "unfinished 1");
    // Status joins both bonus groups, 1 + 2 = 3, and leaves the timeout out. Its argument is only
    // the level shown.
    EXPECT_EQ(tally.Status(7), "level 7  won 2  lost 1  dead 1  bonus 3  simulated 00:00:00");
}

TEST(RunTallyTest, TheJournalsGiveTheSpendingAndTheAdsAndTheSaveFileTheWallet) {
    platform::CallJournal journal;
    journal.Record("analytics", "logEvent", "buiding_upgrade_0_2");
    journal.Record("analytics", "logEvent", "buiding_upgrade_1_1");
    journal.Record("analytics", "logEvent", "buiding_fix_1_1");
    journal.Record("analytics", "logEvent", "fight_battle");
    journal.Record("store", "processPurchase", "diamond_pack_1");
    journal.Record("ads", "onInterstitialDisplayed");
    journal.Record("ads", "onInterstitialHidden");
    journal.Record("ads", "onRewardedAdDisplayed");
    app::RunTally tally;
    tally.CountJournal(journal);
    // The fourth wallet number feeds "upgrades": 7 - 3 = 4, taken from the two wallets and not
    // from the journal.
    tally.start = {100, 3, 0, 3};
    tally.end = {5200, 53, 2, 7};
    tally.eventsSent = 21;
    tally.eventsQueued = 1;
    tally.simulatedSeconds = 3725.25;
    tally.wallSeconds = 12.5;
    const std::vector<std::string> lines = tally.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "summary  coins 100 -> 5200  diamonds 3 -> 53  keys 0 -> 2");
    EXPECT_EQ(lines[2], "summary  upgrades 4  purchases 1  base towers 2  conquests 1");
    // Shown adds the interstitial and the rewarded ad, 1 + 1 = 2. Closed is 1 because the rewarded
    // ad has no hidden call in the journal.
    EXPECT_EQ(lines[3], "summary  ads shown 2  closed 1  events sent 21  queued 1");
    // 3725.25 lies exactly halfway between two tenths and must round up to 3725.3; rounding half
    // to even would print 3725.2. The ratio is 3725.25 / 12.5 = 298.02, shown without decimals.
    EXPECT_EQ(lines[4], "summary  simulated 3725.3 s  wall 12.5 s  ratio 298x");
    tally.simulatedSeconds = 3725;
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5, hence 01:02:05.
    EXPECT_EQ(tally.Status(40), "level 40  won 0  lost 0  dead 0  bonus 0  simulated 01:02:05");
}

}  // namespace
