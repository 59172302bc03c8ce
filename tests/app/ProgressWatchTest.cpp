// The line that says why the autoplay cannot get past a level.
#include <gtest/gtest.h>

#include "app/ProgressWatch.h"

namespace {

using app::LevelOutcome;

// Builds one try for the watch to note. `share` is the fraction of the track covered, so 0.4 reads
// as 40% in the line; coins stay 0, and `castle` matters just for lost battles.
app::LevelReport Try(int level, LevelOutcome outcome, float share, int castle = 0) {
    app::LevelReport report{level, outcome, castle, 0};
    report.trackShare = share;
    return report;
}

TEST(ProgressWatchTest, TenTriesInARowWithoutAWinGiveOneLineThatSaysHowTheyEnded) {
    app::ProgressWatch watch;
    // Three deaths at 40%, then four at 62%, set the two ends of the reported range.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(watch.Note(Try(8, LevelOutcome::Dead, i < 3 ? 0.4f : 0.62f)), std::nullopt);
    // A bonus map between the tries does not break the streak.
    app::LevelReport bonus = Try(8, LevelOutcome::Bonus, 1);
    bonus.bonusLine = "bonus chest  members 1  coins +300";
    // Were the bonus map counted, the second lost battle below would be the tenth try and give the
    // line too early.
    EXPECT_EQ(watch.Note(bonus), std::nullopt);
    EXPECT_EQ(watch.Note(Try(8, LevelOutcome::Lose, 1, 3)), std::nullopt);
    EXPECT_EQ(watch.Note(Try(8, LevelOutcome::Lose, 1, 5)), std::nullopt);
    // Tenth counted try: 7 + 1 deaths and 2 lost battles. Its 50% lies inside the range, and 5 is
    // the larger of castle counts 3 and 5.
    EXPECT_EQ(watch.Note(Try(8, LevelOutcome::Dead, 0.5f)),
              "autoplay: level 8 not passed in 10 tries in a row: 8 deaths on the track, the crowd gone "
              "between 40% "
              "and 62% of it; 2 castle battles lost (at most 5 at the castle)");
    // Once per streak.
    EXPECT_EQ(watch.Note(Try(8, LevelOutcome::Dead, 0.5f)), std::nullopt);
}

TEST(ProgressWatchTest, AWinOrAnotherLevelStartsTheCountAgain) {
    app::ProgressWatch watch;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(watch.Note(Try(5, LevelOutcome::Dead, 0.3f)), std::nullopt);
    EXPECT_EQ(watch.Note(Try(5, LevelOutcome::Win, 1)), std::nullopt);
    // Still silent after eighteen deaths in all, since the first nine no longer count.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(watch.Note(Try(6, LevelOutcome::Dead, 0.3f)), std::nullopt);
    // Equal shares give a single percentage instead of a range, and without lost battles that
    // clause is left out.
    EXPECT_EQ(watch.Note(Try(6, LevelOutcome::Dead, 0.3f)),
              "autoplay: level 6 not passed in 10 tries in a row: 10 deaths on the track, the crowd gone at "
              "30% of it");
}

}  // namespace
