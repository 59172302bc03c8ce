// crowdrun: plays the game headless with the autoplay finger, one line per level.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessRun.h"
#include "engine/data/Prefs.h"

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
    CLI11_PARSE(cli, argc, argv);
    // An empty folder would put the save file in whatever the working directory happens to be.
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "crowdrun: --data-dir must name a folder\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    const app::RunSummary summary = app::RunHeadless(options, [](const app::LevelReport& report) {
        std::printf("%s\n", report.Line().c_str());
        std::fflush(stdout);
    });
    if (summary.stopped && !summary.levels.empty())
        std::printf("crowdrun: level %d did not come to an end (%s); the run stops there\n",
                    summary.levels.back().level,
                    std::string(OutcomeWord(summary.levels.back().outcome)).c_str());
    if (!summary.saveTrouble.empty()) std::printf("crowdrun: %s\n", summary.saveTrouble.c_str());
    return app::ExitStatus(summary);
}
