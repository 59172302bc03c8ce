#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's debug lines ("checkplay: …", "mysdk: …"). One process-wide sink, stderr by default.
// Thread-safe: platform stand-ins write from their own threads.
class Log final {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line (no trailing newline expected) to the installed sink.
    static void Debug(std::string_view line);

    // Writes one line that needs the player's or developer's attention (progress at risk): the
    // same sink, with "error: " in front.
    static void Error(std::string_view line);

    // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Records every line written while it is alive (tests read what the game logged).
// Installs itself as the sink in its constructor and restores the previous sink when destroyed.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> Lines() const;
    // True when some line contains `fragment`.
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    // How many lines contain `fragment`.
    [[nodiscard]] int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    Log::Sink previous;
};

}  // namespace engine
