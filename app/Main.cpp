// crowdrun: runs the game headless with the engine's fixed-step loop.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessRun.h"
#include "engine/data/Prefs.h"

int main(int argc, char** argv) {
    CLI::App cli{"crowdrun: the crowd-runner, headless"};
    app::RunOptions options;
    options.dataDir = engine::Prefs::DefaultPath().parent_path();
    cli.add_option("--frames", options.frames, "frames to run")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "seed of the engine's random generator");
    cli.add_option("--fps", options.fps, "frames per second of the fixed step")->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", options.dataDir, "folder of the save file and the service log");
    CLI11_PARSE(cli, argc, argv);
    const app::RunSummary summary = app::RunHeadless(options);
    std::printf("%s\n", summary.Line().c_str());
    return 0;
}
