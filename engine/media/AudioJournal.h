#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the audio stand-in was asked to do, in order. Actions: "Play", "PlayOneShot", "Stop",
// "Pause", "UnPause", "End" (a clip or one-shot ran to its end), and, with the object name
// "AudioListener", "PauseAll" and "ResumeAll". `volume` is the source volume (times the one-shot's
// scale); mute does not change it.
struct AudioJournalEntry {
    int frame = 0;
    std::string object;
    std::string action;
    std::string clip;
    float volume = 0;
};

// The process-wide record of audio requests, for tests. Main thread only.
class AudioJournal final {
public:
    // Appends one entry stamped with the current frame.
    static void Record(std::string object, std::string action, std::string clip, float volume);
    [[nodiscard]] static const std::vector<AudioJournalEntry>& Entries();
    // The entries with this action, in order.
    [[nodiscard]] static std::vector<AudioJournalEntry> WithAction(std::string_view action);
    static void Clear();
};

}  // namespace engine
