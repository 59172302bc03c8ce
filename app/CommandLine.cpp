/*
 * Turns the arguments into run options and refuses, before a run starts, what can be checked
 * early. ParseCommandLine binds most options straight to their fields, converts the few on/off
 * words afterwards, then checks the remote configuration and the data folder. The first failure
 * prints one line and returns the exit status; an empty result lets the run go ahead.
 */
#include "app/CommandLine.h"

#include <fstream>
#include <limits>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/data/Prefs.h"

namespace app {

namespace {

// More levels than a run can usefully play; the bound keeps the error message readable.
constexpr int kMaxLevels = 1'000'000;

}  // namespace

// `error` is written only when the result is false, and it must not be null. An empty `dir` skips
// creation and probes the working directory.
bool CheckDataDir(const std::filesystem::path& dir, std::string* error) {
    std::error_code code;
    if (!dir.empty() && !std::filesystem::is_directory(dir, code)) {
        std::filesystem::create_directories(dir, code);
        if (code) {
            *error = "cannot be created (" + code.message() + ")";
            return false;
        }
    }
    const std::filesystem::path probe =
        (dir.empty() ? std::filesystem::path(".") : dir) / ".crowdrun-write-check";
    {
        std::ofstream file(probe, std::ios::trunc);
        file << "ok\n";
        // Flushing pushes the buffered text out now, so a failed write shows in the stream state
        // tested next. A file that could not be opened fails the same test.
        file.flush();
        if (!file) {
            *error = "cannot be written";
            return false;
        }
    }
    // The inner block has closed the file by now, which some platforms need before a delete. A
    // failed removal is ignored, as the folder has already proved writable.
    std::filesystem::remove(probe, code);
    return true;
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::FILE* out,
                                    std::FILE* err) {
    CLI::App cli{"crowdrun: the crowd-runner, headless"};
    RunOptions& options = line.options;
    // Set before parsing, so the default holds unless --data-dir replaces it.
    options.dataDir = engine::Prefs::DefaultPath().parent_path();
    cli.add_option("--levels", options.levels, "levels to play")->check(CLI::Range(0, kMaxLevels));
    cli.add_option("--frames", options.frames, "cap on the frames of the whole run (0: none)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_option("--seed", options.seed, "seed of the random generators");
    cli.add_option("--fps", options.fps, "frames per second of the fixed step (default: the game's 40)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", options.dataDir, "folder of the save file, the service log and debug.log");
    cli.add_option("--ads", options.ads, "the simulated ad network: fill, nofill or noclose (default fill)")
        ->check(CLI::IsMember({"fill", "nofill", "noclose"}));
    cli.add_option("--server", options.server,
                   "game server: a base URL, or \"off\" (default: a local server in the data directory)");
    cli.add_option("--remote-config", options.remoteConfig,
                   "remote configuration document (a JSON object), or off for a failing fetch");
    // The option is a word but the run wants a flag, so it lands in a local that is converted
    // after the parse. The parser keeps a reference to it, so it must live until then.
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
    cli.add_flag("--quiet,-q", line.quiet, "print only the summary");
    cli.add_flag("--verbose,-v", line.verbose,
                 "print the debug lines on stderr too (they are always in debug.log)");
    // A help request is itself a kind of ParseError, so its handler has to come first; otherwise
    // --help would end with the usage status.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), out);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(err, "crowdrun: %s\n", e.what());
        return kUsageExitStatus;
    }
    options.assets = assets == "on";
    options.promoClick = promo == "click";
    std::string error;
    // Empty means no document was given and \"off\" is a keyword, so neither is checked as a
    // document.
    if (!options.remoteConfig.empty() && options.remoteConfig != "off" &&
        !CheckRemoteConfig(options.remoteConfig, &error)) {
        std::fprintf(err, "crowdrun: --remote-config %s: %s\n", options.remoteConfig.c_str(), error.c_str());
        return kUsageExitStatus;
    }
    // An empty folder would put the save file in whatever the working directory happens to be.
    if (options.dataDir.empty()) {
        std::fprintf(err, "crowdrun: --data-dir must name a folder\n");
        return kUsageExitStatus;
    }
    // Checked last because it may create the folder: a run refused for its other arguments leaves
    // nothing on disk.
    if (!CheckDataDir(options.dataDir, &error)) {
        std::fprintf(err, "crowdrun: --data-dir %s: %s\n", options.dataDir.string().c_str(), error.c_str());
        return kUsageExitStatus;
    }
    return std::nullopt;
}

}  // namespace app
