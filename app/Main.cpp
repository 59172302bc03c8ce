// crowdrun: plays the game headless with the autoplay finger, one line per level.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessRun.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"crowdrun: the crowd-runner, headless"};
    app::RunOptions options;
    options.dataDir = engine::Prefs::DefaultPath().parent_path();
    cli.add_option("--levels", options.levels, "levels to play")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", options.frames, "cap on the frames of the whole run (0: none)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "seed of the random generators");
    cli.add_option("--fps", options.fps, "frames per second of the fixed step (default: the game's 40)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", options.dataDir, "folder of the save file and the service log");
    cli.add_option("--ads", options.ads, "the simulated ad network: fill, nofill or noclose (default fill)")
        ->check(CLI::IsMember({"fill", "nofill", "noclose"}));
    cli.add_option("--server", options.server,
                   "game server: a base URL, or \"off\" (default: a local server in the data directory)");
    cli.add_option("--remote-config", options.remoteConfig,
                   "remote configuration document (a JSON object), or off for a failing fetch");
    std::string assets = "on";
    cli.add_option("--assets", assets, "serve the remote pictures (on) or not (off)")
        ->check(CLI::IsMember({"on", "off"}));
    std::string promo;
    cli.add_option("--promo", promo, "click: press the promoted game once")->check(CLI::IsMember({"click"}));
    cli.add_option("--device-id", options.deviceId, "the simulated device's id (default: sim-device-0001)");
    cli.add_option(
           "--store-answers", options.storeAnswers,
           "the simulated store's answer to purchases: complete, cancel, decline or hold (default complete)")
        ->check(CLI::IsMember({"complete", "cancel", "decline", "hold"}));
    CLI11_PARSE(cli, argc, argv);
    // An empty folder would put the save file in whatever the working directory happens to be.
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "crowdrun: --data-dir must name a folder\n");
        return 2;
    }
    // Debug lines go to stderr; the app-open gate's report also to stdout, beside the level lines.
    engine::Log::SetSink([](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        if (line.starts_with("mysdk: loadAppOpenAdFull")) {
            std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        }
    });
    options.assets = assets == "on";
    options.promoClick = promo == "click";
    if (!options.remoteConfig.empty() && options.remoteConfig != "off") {
        std::string error;
        if (!app::CheckRemoteConfig(options.remoteConfig, &error)) {
            std::fprintf(stderr, "crowdrun: --remote-config %s: %s\n", options.remoteConfig.c_str(),
                         error.c_str());
            return 2;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    const auto print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    options.onShop = print;
    const app::RunSummary summary = app::RunHeadless(
        options,
        [&](const app::LevelReport& report) {
            if (!report.bonusLine.empty()) print(report.bonusLine);
            print(report.Line());
            if (const std::string rewards = report.rewards.Line(); !rewards.empty()) print(rewards);
        },
        [&](const app::BaseReport& report) { print(report.Line()); }, print);
    print(summary.remote.Line());
    if (!summary.stopReason.empty())
        std::printf("crowdrun: %s; the run stops there\n", summary.stopReason.c_str());
    else if (summary.stopped && !summary.levels.empty())
        std::printf("crowdrun: level %d did not come to an end (%s); the run stops there\n",
                    summary.levels.back().level,
                    std::string(OutcomeWord(summary.levels.back().outcome)).c_str());
    print(summary.eventLog.Line());
    print(summary.adsLine);
    if (!summary.saveTrouble.empty()) std::printf("crowdrun: %s\n", summary.saveTrouble.c_str());
    return app::ExitStatus(summary);
}
