#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/HeadlessRun.h"

namespace app {

// What `crowdrun`'s command line asks for.
struct CommandLine {
    RunOptions options;
    bool quiet = false;    // only the summary on stdout
    bool verbose = false;  // debug lines on stderr as well as in the data directory's debug.log
};

// Exit status of a run that cannot start: bad arguments, an unusable data directory or document.
constexpr int kUsageExitStatus = 2;

// Reads `argv` into `line` and checks, before anything runs, what can be checked: the values, the
// remote-configuration document and the data directory (created when missing, then written to).
// Returns the exit status when the run must not start: 0 after --help (printed to `out`), 2 with a
// one-line error on `err` otherwise; nothing when the run may start.
[[nodiscard]] std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& line,
                                                  std::FILE* out, std::FILE* err);

// Creates `dir` when missing and proves it writable with a probe file; false with the reason.
[[nodiscard]] bool CheckDataDir(const std::filesystem::path& dir, std::string* error);

}  // namespace app
