/*
 * Appends audio requests to one process-wide list and hands it back whole or filtered by action.
 */
#include "engine/media/AudioJournal.h"

#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<AudioJournalEntry>& Journal() {
    static std::vector<AudioJournalEntry> journal;
    return journal;
}

}  // namespace

void AudioJournal::Record(std::string object, std::string action, std::string clip, float volume) {
    Journal().push_back({Time::frameCount(), std::move(object), std::move(action), std::move(clip), volume});
}

const std::vector<AudioJournalEntry>& AudioJournal::Entries() {
    // This is the live list, so a later Record may reallocate it and invalidate references to its
    // entries; WithAction returns copies that stay valid.
    return Journal();
}

std::vector<AudioJournalEntry> AudioJournal::WithAction(std::string_view action) {
    std::vector<AudioJournalEntry> found;
    for (const AudioJournalEntry& e : Journal())
        if (e.action == action) found.push_back(e);
    return found;
}

void AudioJournal::Clear() {
    Journal().clear();
}

}  // namespace engine
