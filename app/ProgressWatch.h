#pragma once

#include <optional>
#include <string>

#include "app/Autoplay.h"

namespace app {

// Notices when the autoplay cannot get past a level (ten tries in a row without a win) and says why
// in one line, once per such streak: how the tries ended and how far along the track the crowd got.
// The run goes on. Main thread only.
class ProgressWatch final {
public:
    // Tries in a row without a win on one level before the watch speaks.
    static constexpr int kTriesInARow = 10;

    // Takes the report of a level that ended; returns the line when this try completes a streak.
    [[nodiscard]] std::optional<std::string> Note(const LevelReport& report);

private:
    int level = 0;
    int tries = 0;
    int deaths = 0;
    int lost = 0;
    int castleMembers = 0;  // best crowd at the castle over the streak's lost battles
    float nearest = 1.0f;   // shortest and farthest share of the track reached by the deaths
    float farthest = 0.0f;
};

}  // namespace app
