/*
 * Follows the tries that end without a win on one level and words the tenth as a single line. Note
 * keeps the streak's counts and extremes between calls, so it needs the reports in the order
 * played.
 */
#include "app/ProgressWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Format.h"

namespace app {

std::optional<std::string> ProgressWatch::Note(const LevelReport& report) {
    // Bonus reports neither extend nor break a streak.
    if (!report.bonusLine.empty() || report.outcome == LevelOutcome::Bonus) return std::nullopt;
    // Resetting puts nearest at 1 and farthest at 0, so the first death sets both.
    if (report.outcome == LevelOutcome::Win || report.level != level) *this = {};
    if (report.outcome == LevelOutcome::Win) return std::nullopt;
    level = report.level;
    ++tries;
    if (report.outcome == LevelOutcome::Dead) {
        ++deaths;
        nearest = std::min(nearest, report.trackShare);
        farthest = std::max(farthest, report.trackShare);
    } else if (report.outcome == LevelOutcome::Lose) {
        ++lost;
        castleMembers = std::max(castleMembers, report.castleMembers);
    }
    // Equality gives one line per streak: an eleventh try stays silent.
    if (tries != kTriesInARow) return std::nullopt;
    std::string why;
    if (deaths > 0) {
        why = engine::Format("{0} deaths on the track, ", deaths);
        // Shares of 0.421 and 0.424 both round to 42%, so one figure is printed.
        why += deaths == 1 || std::lround(nearest * 100) == std::lround(farthest * 100)
                   ? engine::Format("the crowd gone at {0}% of it", std::lround(farthest * 100))
                   : engine::Format("the crowd gone between {0}% and {1}% of it", std::lround(nearest * 100),
                                    std::lround(farthest * 100));
    }
    if (lost > 0)
        why += (why.empty() ? "" : "; ") +
               engine::Format("{0} castle battles lost (at most {1} at the castle)", lost, castleMembers);
    if (tries > deaths + lost)
        why += (why.empty() ? "" : "; ") + engine::Format("{0} unfinished", tries - deaths - lost);
    return engine::Format("autoplay: level {0} not passed in {1} tries in a row: ", level, tries) + why;
}

}  // namespace app
