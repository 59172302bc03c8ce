#pragma once

#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace platform {
class CallJournal;
}

namespace app {

// The wallet and the stat levels in the save file, read at the start and at the end of a run.
struct SaveSnapshot {
    int coins = 0;
    int diamonds = 0;
    int keys = 0;
    int statLevels = 0;  // ATK, DEF and coin-harvest levels together

    // Reads the installed save file.
    [[nodiscard]] static SaveSnapshot Read();
};

// What a whole run came to, for its summary lines. Counts of what the run does not do yet stay 0
// until the save file or the journals record them.
struct RunTally {
    // Levels, by how they ended.
    int played = 0;
    int won = 0;
    int lostInBattle = 0;
    int diedOnTrack = 0;
    int bonusMaps = 0;    // final-bonus chest maps
    int bonusLevels = 0;  // tap-to-spawn arenas, won or lost
    int unfinished = 0;   // levels that hit a cap or stood at the castle
    SaveSnapshot start;
    SaveSnapshot end;
    int purchases = 0;   // purchases the store delivered
    int baseTowers = 0;  // tower upgrades bought on the base
    int conquests = 0;   // fights on other players' bases
    int adsShown = 0;    // interstitials and rewarded ads displayed
    int adsClosed = 0;   // and closed
    int eventsSent = 0;  // server events delivered, at once or resent
    int eventsQueued = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;

    // Sorts a played level into the outcome counts.
    void CountLevel(const LevelReport& level);
    // Reads the purchases, tower upgrades, conquests and ads from the services' journal.
    void CountJournal(const platform::CallJournal& journal);

    // The summary lines, each beginning with "summary": levels, wallet, spending, services, time.
    // Only the last (time) depends on the machine.
    [[nodiscard]] std::vector<std::string> Lines() const;
    // The progress line of a long run: "level 12  won 9  lost 1  dead 1  bonus 1  simulated 00:08:41".
    [[nodiscard]] std::string Status(int level) const;
};

}  // namespace app
