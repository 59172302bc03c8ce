#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One call that game code made into a phone service, or one answer a service delivered.
struct JournalEntry {
    std::string service;  // "analytics", "push", "android"…
    std::string call;     // the service's own name of the call, e.g. "logEvent"
    std::string args;     // the arguments as readable text, empty when there are none

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// The record of what the simulated phone services were asked and answered, shared by every
// stand-in. Thread-safe: services record from their own threads. Optionally mirrored line by line
// into a log file so a person can follow a game run.
class CallJournal final {
public:
    CallJournal() = default;
    CallJournal(const CallJournal&) = delete;
    CallJournal& operator=(const CallJournal&) = delete;

    // Appends one entry (and one mirror line); any thread.
    void Record(std::string_view service, std::string_view call, std::string_view args = {});

    // Every entry so far, oldest first; any thread.
    [[nodiscard]] std::vector<JournalEntry> Entries() const;
    // The entries of one service, oldest first.
    [[nodiscard]] std::vector<JournalEntry> Calls(std::string_view service) const;
    // How many entries of `service` name `call`.
    [[nodiscard]] int Count(std::string_view service, std::string_view call) const;
    // Forgets the entries (the mirror file keeps its lines).
    void Clear();

    // Appends every later entry to `path` as "<ms since epoch> <service> <call> <args>", creating
    // the folder when missing. False (and a debug line) when the file cannot be opened.
    bool MirrorToFile(const std::filesystem::path& path);
    // Stops mirroring and closes the file.
    void StopMirror();

private:
    mutable std::mutex mutex;
    std::vector<JournalEntry> entries;
    std::ofstream mirror;
};

}  // namespace platform
