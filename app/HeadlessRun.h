#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/RemoteRun.h"
#include "app/RunTally.h"
#include "core/GameMaster.h"

namespace app {

struct RunOptions {
    int levels = 3;                 // levels to play
    int frames = 0;                 // cap on the frames of the whole run; 0: only the per-level caps
    std::uint32_t seed = 1;         // seed of the engine's generator and of the map generator
    int fps = 0;                    // frames per second of the fixed step; 0: the game's own setting
    std::filesystem::path dataDir;  // the save file and service log live here
    std::string ads =
        "fill";          // the ad network: "fill", "nofill" (no ad ever loads), "noclose" (no close notice)
    std::string server;  // "": the local game server in the process; "off"; or a base URL
    // The remote configuration document (a JSON object of key: value), "off" for a failing fetch;
    // empty: the game's own content/resources/RemoteConfig/crowdrun.json.
    std::string remoteConfig;
    bool assets = true;       // serve the remote pictures from content/resources/RemoteAssets
    bool promoClick = false;  // press the promoted game's button once
    Autoplay::Limits limits;  // frame caps of the autoplay's waits
    std::string deviceId;     // the simulated device's id; empty: the stand-in's own
    // The store's answer to every purchase: "complete", "cancel", "decline" or "hold" (no answer).
    std::string storeAnswers = "complete";
    // Gets the shop visit's lines before the first level; no visit without it.
    std::function<void(const std::string&)> onShop;
};

// "login ok  raids 0", "login ok  raids 1  coins -300  levels -5  defenders -3" or "login failed".
[[nodiscard]] std::string LoginLine(bool ok, const GameMaster::RaidReport& raids);

// What the run's server event log came to.
struct EventLogReport {
    int sent = 0;               // new events delivered
    int failed = 0;             // new events that failed and were queued
    int resent = 0;             // queued events delivered later
    int queued = 0;             // events still queued at the end
    std::optional<int> server;  // events the local server holds for the device; none without one
    // "event log  sent 6  failed 0  resent 0  queued 0  server 6" ("server -" without a local server).
    [[nodiscard]] std::string Line() const;
};

struct RunSummary {
    std::vector<LevelReport> levels;  // in the order played
    std::vector<BaseReport> bases;    // the base visits, in order
    int frames = 0;                   // frames stepped
    bool stopped = false;             // the autoplay could not go on (castle without battle, a cap)
    // "ads: interstitials shown N, closed N; rewarded shown R, rewarded R; banner shown; left today
    // 200-N / 200-R", from the ad network's journal and the save file.
    std::string adsLine;
    EventLogReport eventLog;   // after the last requests were answered (at most 5 s)
    std::string stopReason;    // why it stopped outside a level (a forced update prompt)
    std::string giveUpReason;  // what the autoplay waited for when it gave up at a cap
    int frameRate = 0;         // the frame rate the run ended at
    RemoteReport remote;
    std::string saveTrouble;  // empty unless the save file stopped taking writes (see Prefs)
    RunTally tally;           // the summary's counts, wallet and times
    // "autoplay: level 8 not passed in 10 tries in a row: …", one per streak, in order.
    std::vector<std::string> stuckLines;
};

// Exit status of a run: 0 when it played what was asked (or stopped at the asked frame cap),
// 1 when it stopped early (a level that timed out, a screen with no way out), 3 when the save file
// stopped taking writes during the run (its values went to a fresh store or to memory).
[[nodiscard]] int ExitStatus(const RunSummary& summary);

// Boots the services and the game's scene in `options.dataDir` and lets the autoplay play up to
// `options.levels` levels, calling `onLevel` as each one ends and `onBase` after each visit to the
// base. `onLine` gets the run's other lines as they come: first the game server's ("server local
// http://127.0.0.1:<port>/orvi2/"), then a `LoginLine` per login answer, the conquests' lines and the
// line of each streak of tries without a win. `onProgress` gets a status line (`RunTally::Status`)
// every ten simulated seconds. The save file stays in the data directory, so a later run continues
// from it. Main thread; one run at a time.
RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel = {},
                       const std::function<void(const BaseReport&)>& onBase = {},
                       const std::function<void(const std::string&)>& onLine = {},
                       const std::function<void(const std::string&)>& onProgress = {});

}  // namespace app
