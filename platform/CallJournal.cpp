/*
 * Collects service calls and answers in memory under one mutex and, while a mirror file is open,
 * writes each new entry there too. Queries return copies made under that lock, so a caller can
 * keep a result while other threads go on recording. Clearing the entries and switching the mirror
 * do not affect each other.
 */
#include "platform/CallJournal.h"

#include "engine/util/Clock.h"
#include "engine/util/Log.h"

namespace platform {

void CallJournal::Record(std::string_view service, std::string_view call, std::string_view args) {
    std::lock_guard lock(mutex);
    entries.push_back({std::string(service), std::string(call), std::string(args)});
    // Written under the lock that covers the list, so the file's lines keep the order of the
    // entries.
    if (mirror.is_open()) {
        mirror << engine::Clock::NowMilliseconds() << ' ' << service << ' ' << call;
        if (!args.empty()) mirror << ' ' << args;
        mirror << '\n';
        mirror.flush();  // a person may read the file while the game runs
    }
}

std::vector<JournalEntry> CallJournal::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<JournalEntry> CallJournal::Calls(std::string_view service) const {
    std::lock_guard lock(mutex);
    std::vector<JournalEntry> found;
    for (const auto& entry : entries)
        if (entry.service == service) found.push_back(entry);
    return found;
}

int CallJournal::Count(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& entry : entries)
        if (entry.service == service && entry.call == call) ++count;
    return count;
}

void CallJournal::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

bool CallJournal::MirrorToFile(const std::filesystem::path& path) {
    std::error_code error;
    // An error here is not tested; it shows up as the failed open below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::lock_guard lock(mutex);
    mirror.close();
    // Closing a stream that was not open sets its fail bit, so the state is reset before
    // reopening.
    mirror.clear();
    mirror.open(path, std::ios::app);
    if (!mirror.is_open()) {
        engine::Log::Debug("platform: cannot open the service log " + path.string());
        return false;
    }
    return true;
}

void CallJournal::StopMirror() {
    std::lock_guard lock(mutex);
    mirror.close();
}

}  // namespace platform
