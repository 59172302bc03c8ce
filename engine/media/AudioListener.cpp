/*
 * Holds the pause flag and master volume shared by the whole process, journaling real pause
 * changes only.
 */
#include "engine/media/AudioListener.h"

#include <algorithm>

#include "engine/media/AudioJournal.h"

namespace engine {
namespace {

bool globalPause = false;
float masterVolume = 1.0f;

}  // namespace

void AudioListener::SetPause(bool paused) {
    // Repeating the current value adds no journal entry.
    if (paused == globalPause) return;
    globalPause = paused;
    AudioJournal::Record("AudioListener", paused ? "PauseAll" : "ResumeAll", "", masterVolume);
}

bool AudioListener::pause() {
    return globalPause;
}

void AudioListener::SetVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::volume() {
    return masterVolume;
}

// Writes the values directly, so resetting a paused state records no "ResumeAll".
void AudioListener::Reset() {
    globalPause = false;
    masterVolume = 1.0f;
}

}  // namespace engine
