/*
 * Turns a run into counts and formats them as text. CountLevel adds one finished level at a time,
 * CountJournal takes totals from the recorded service calls, and two save snapshots give the
 * wallet before and after. Lines and Status only format these fields, so counts, snapshots and
 * times must be filled in first.
 */
#include "app/RunTally.h"

#include <string_view>

#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "engine/util/Format.h"
#include "platform/CallJournal.h"

namespace app {

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Analytics events whose name starts with `prefix`.
int CountEvents(const platform::CallJournal& journal, std::string_view prefix) {
    // The prefix is tested on the logged arguments, so events that differ only in their ending are
    // counted together.
    int count = 0;
    for (const platform::JournalEntry& entry : journal.Calls("analytics"))
        if (entry.call == "logEvent" && entry.args.starts_with(prefix)) ++count;
    return count;
}

std::string Seconds(double seconds) {
    return engine::Format("{0:F1}", seconds);
}

}  // namespace

SaveSnapshot SaveSnapshot::Read() {
    // The three stat levels are summed with saturation, so huge saved values stop at the int limit
    // instead of overflowing.
    return {PlayerPrefsUtil::CurrentCoinPlayer.Get(), PlayerPrefsUtil::CurrentDiamond.Get(),
            PlayerPrefsUtil::CurrentKeyPlayer.Get(),
            SaturatingAdd(SaturatingAdd(PlayerPrefsUtil::ATKLevel.Get(), PlayerPrefsUtil::DEFLevel.Get()),
                          PlayerPrefsUtil::CoinHavestLevel.Get())};
}

void RunTally::CountLevel(const LevelReport& level) {
    ++played;
    // The arena test comes first, so an arena with outcome Win or Lose adds to bonusLevels and not
    // to won or lostInBattle. Each level lands in exactly one of the six counters, which therefore
    // sum to played.
    if (level.bonusLine.starts_with("bonus arena"))
        ++bonusLevels;
    else if (level.outcome == LevelOutcome::Bonus || level.bonusLine.starts_with("bonus chest"))
        ++bonusMaps;
    else if (level.outcome == LevelOutcome::Win)
        ++won;
    else if (level.outcome == LevelOutcome::Lose)
        ++lostInBattle;
    else if (level.outcome == LevelOutcome::Dead)
        ++diedOnTrack;
    else
        ++unfinished;
}

std::string RunTally::Status(int level) const {
    // Fractions are cut before the split: 3725.9 s becomes 3725, shown as 01:02:05.
    const int total = static_cast<int>(simulatedSeconds);
    return engine::Format("level {0}  won {1}  lost {2}  dead {3}  bonus {4}  simulated {5:00}:{6:00}:{7:00}",
                          level, won, lostInBattle, diedOnTrack, bonusMaps + bonusLevels, total / 3600,
                          total / 60 % 60, total % 60);
}

// Assigns instead of adding, so a second call on the same journal does not double the totals.
void RunTally::CountJournal(const platform::CallJournal& journal) {
    purchases = journal.Count("store", "processPurchase");
    baseTowers = CountEvents(journal, "buiding_upgrade_");
    conquests = CountEvents(journal, "fight_battle");
    adsShown =
        journal.Count("ads", "onInterstitialDisplayed") + journal.Count("ads", "onRewardedAdDisplayed");
    adsClosed = journal.Count("ads", "onInterstitialHidden") + journal.Count("ads", "onRewardedAdHidden");
}

std::vector<std::string> RunTally::Lines() const {
    // Zero wall time gives ratio 0 instead of a division by zero.
    const double ratio = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0;
    return {
        engine::Format(
            "summary  levels {0}  won {1}  lost in battle {2}  died on the track {3}  bonus maps {4}  "
            "bonus levels {5}  unfinished {6}",
            played, won, lostInBattle, diedOnTrack, bonusMaps, bonusLevels, unfinished),
        engine::Format("summary  coins {0} -> {1}  diamonds {2} -> {3}  keys {4} -> {5}", start.coins,
                       end.coins, start.diamonds, end.diamonds, start.keys, end.keys),
        engine::Format("summary  upgrades {0}  purchases {1}  base towers {2}  conquests {3}",
                       SaturatingSub(end.statLevels, start.statLevels), purchases, baseTowers, conquests),
        engine::Format("summary  ads shown {0}  closed {1}  events sent {2}  queued {3}", adsShown, adsClosed,
                       eventsSent, eventsQueued),
        "summary  simulated " + Seconds(simulatedSeconds) + " s  wall " + Seconds(wallSeconds) +
            " s  ratio " + engine::Format("{0:F0}", ratio) + "x",
    };
}

}  // namespace app
