#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace app {

struct RunOptions {
    int levels = 3;                 // levels to play
    int frames = 0;                 // cap on the frames of the whole run; 0: only the per-level caps
    std::uint32_t seed = 1;         // seed of the engine's generator and of the map generator
    int fps = 0;                    // frames per second of the fixed step; 0: the game's own setting
    std::filesystem::path dataDir;  // the save file and service log live here
    Autoplay::Limits limits;        // frame caps of the autoplay's waits
};

struct RunSummary {
    std::vector<LevelReport> levels;  // in the order played
    int frames = 0;                   // frames stepped
    bool stopped = false;             // the autoplay could not go on (castle without battle, a cap)
    std::string saveTrouble;          // empty unless the save file stopped taking writes (see Prefs)
};

// Exit status of a run: 0 when it played what was asked (or stopped at the asked frame cap),
// 1 when it stopped early (a level that timed out, a screen with no way out), 3 when the save file
// stopped taking writes during the run (its values went to a fresh store or to memory).
[[nodiscard]] int ExitStatus(const RunSummary& summary);

// Boots the services and the game's scene in `options.dataDir` and lets the autoplay play up to
// `options.levels` levels, calling `onLevel` as each one ends. The save file stays in the data
// directory, so a later run continues from it. Main thread; one run at a time.
RunSummary RunHeadless(const RunOptions& options,
                       const std::function<void(const LevelReport&)>& onLevel = {});

}  // namespace app
