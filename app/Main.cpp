// crowdrun: plays the game headless with the autoplay finger, one line per level.
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/RunOutput.h"
#include "engine/util/Log.h"

int main(int argc, char** argv) {
    app::CommandLine line;
    // A returned status means the command line already decided the outcome, so the program ends
    // before the debug log is opened; with no status, the options in line are ready for use.
    if (const std::optional<int> status = app::ParseCommandLine(argc, argv, line, stdout, stderr))
        return *status;
    // The progress line is kept for a terminal, and verbose output turns it off.
    const bool progress = !line.verbose && app::RunOutput::IsTerminal(stderr);
    app::RunOutput output(stdout, stderr, line.options.dataDir / "debug.log",
                          {.quiet = line.quiet, .verbose = line.verbose, .progress = progress});
    // Tested before the run starts, so a data directory that cannot take the log ends with the
    // usage status and no level is played.
    if (!output.debugLogOpen()) {
        std::fprintf(stderr, "crowdrun: --data-dir %s: debug.log cannot be written\n",
                     line.options.dataDir.string().c_str());
        return app::kUsageExitStatus;
    }
    // The app-open gate's report is one of the run's lines too, beside its place in the debug log.
    engine::Log::SetSink([&output](std::string_view debug) {
        // Each debug line goes to the log first; those with the app-open prefix are then repeated
        // among the run's lines.
        output.Debug(debug);
        if (debug.starts_with("mysdk: loadAppOpenAdFull")) output.Line(debug);
    });
    const auto print = [&output](const std::string& text) { output.Line(text); };
    line.options.onShop = print;
    const app::RunSummary summary = app::RunHeadless(
        line.options,
        [&](const app::LevelReport& report) {
            if (!report.bonusLine.empty()) print(report.bonusLine);
            print(report.Line());
            if (const std::string rewards = report.rewards.Line(); !rewards.empty()) print(rewards);
        },
        [&](const app::BaseReport& report) { print(report.Line()); }, print,
        [&](const std::string& status) { output.Progress(status); });
    // The progress display ends here, before the closing lines are printed.
    output.EndProgress();
    print(summary.remote.Line());
    // A reason from outside a level takes precedence over the unfinished level's message. The
    // emptiness test must come before back(), since a run can stop before its first level.
    if (!summary.stopReason.empty())
        print("crowdrun: " + summary.stopReason + "; the run stops there");
    else if (summary.stopped && !summary.levels.empty())
        print("crowdrun: level " + std::to_string(summary.levels.back().level) + " did not come to an end (" +
              std::string(OutcomeWord(summary.levels.back().outcome)) + "); the run stops there");
    if (!summary.giveUpReason.empty()) print("crowdrun: the autoplay gave up: " + summary.giveUpReason);
    print(summary.eventLog.Line());
    print(summary.adsLine);
    if (!summary.saveTrouble.empty()) print("crowdrun: " + summary.saveTrouble);
    for (const std::string& text : summary.tally.Lines())
        output.Summary(text);
    return app::ExitStatus(summary);
}
