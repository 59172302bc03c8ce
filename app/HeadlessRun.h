#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/RemoteRun.h"

namespace app {

struct RunOptions {
    int levels = 3;                 // levels to play
    int frames = 0;                 // cap on the frames of the whole run; 0: only the per-level caps
    std::uint32_t seed = 1;         // seed of the engine's generator and of the map generator
    int fps = 0;                    // frames per second of the fixed step; 0: the game's own setting
    std::filesystem::path dataDir;  // the save file and service log live here
    // The remote configuration document (a JSON object of key: value), "off" for a failing fetch;
    // empty: the game's own content/resources/RemoteConfig/crowdrun.json.
    std::string remoteConfig;
    bool assets = true;       // serve the remote pictures from content/resources/RemoteAssets
    bool promoClick = false;  // press the promoted game's button once
};

struct RunSummary {
    std::vector<LevelReport> levels;  // in the order played
    int frames = 0;                   // frames stepped
    bool stopped = false;             // the autoplay could not go on (castle without battle, a cap)
    std::string stopReason;           // why it stopped outside a level (a forced update prompt)
    int frameRate = 0;                // the frame rate the run ended at
    RemoteReport remote;
};

// Boots the services and the game's scene in `options.dataDir` and lets the autoplay play up to
// `options.levels` levels, calling `onLevel` as each one ends. The save file stays in the data
// directory, so a later run continues from it. Main thread; one run at a time.
RunSummary RunHeadless(const RunOptions& options,
                       const std::function<void(const LevelReport&)>& onLevel = {});

}  // namespace app
