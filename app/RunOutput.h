#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Where a headless run writes: its own lines (levels, base, bonus, remote, event log, ads…) to
// `out`, every debug line of the game to `debug.log` in the data directory (and to `err` as well when
// verbose), and, when asked, one progress line on `err` rewritten in place. Quiet keeps only the
// summary on `out`. Installs itself as the debug sink while alive; any thread may log.
class RunOutput final {
public:
    struct Settings {
        bool quiet = false;     // only the summary lines reach `out`
        bool verbose = false;   // debug lines go to `err` as well
        bool progress = false;  // a status line on `err`, rewritten in place (a terminal)
    };

    // Starts `debugLog` afresh; a file that cannot be opened leaves the debug lines unwritten.
    RunOutput(std::FILE* out, std::FILE* err, const std::filesystem::path& debugLog, Settings settings);
    ~RunOutput();
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    // True when the debug log could be opened.
    [[nodiscard]] bool debugLogOpen() const { return debugFile.is_open(); }

    // One of the run's own lines; dropped when quiet.
    void Line(std::string_view line);
    // One summary line: always written.
    void Summary(std::string_view line);
    // One debug line: to the debug log, and to `err` when verbose. Any thread.
    void Debug(std::string_view line);
    // Replaces the progress line (no newline); nothing unless progress was asked for.
    void Progress(std::string_view status);
    // Clears the progress line, so what follows starts on a clean line.
    void EndProgress();

    // True when `file` is a terminal.
    [[nodiscard]] static bool IsTerminal(std::FILE* file);

private:
    void Write(std::FILE* file, std::string_view line);

    std::FILE* out;
    std::FILE* err;
    Settings settings;
    std::mutex mutex;  // the debug log and `err` are shared with the platform threads' lines
    std::ofstream debugFile;
    bool progressShown = false;
};

}  // namespace app
