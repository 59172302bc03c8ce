#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ear of the scene (usually on the main camera) and the global audio switches. The statics are
// process-wide; main thread only.
class AudioListener final : public Component {
public:
    // Pauses (true) or resumes (false) every audio source: while paused no clip advances or ends,
    // and `AudioSource::isPlaying` keeps its value. Recorded in the journal when it changes.
    static void SetPause(bool paused);
    [[nodiscard]] static bool pause();
    // The master volume, clamped to [0, 1].
    static void SetVolume(float volume);
    [[nodiscard]] static float volume();
    // Back to unpaused, full volume (tests).
    static void Reset();
};

}  // namespace engine
