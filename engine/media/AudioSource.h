#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// One sound emitter. Records what it is asked to play in the `AudioJournal` and keeps the playback
// state a listener would hear; it makes no sound. Clip lengths come from `AudioClips`. Playback
// advances in frame phase 7 by unscaled frame time times |pitch|, from the frame after the request,
// and not at all while `AudioListener::pause()` holds. Main thread only.
class AudioSource final : public Component {
public:
    std::string clip;         // name of the clip that Play starts
    float volume = 1.0f;      // 0–1
    bool loop = false;        // the clip restarts at its end instead of stopping
    bool playOnAwake = true;  // plays `clip` (when set) each time the source is enabled
    bool mute = false;        // silences without stopping; the journal still records
    float pitch = 1.0f;       // playback rate; 0 holds the clip

    // Starts `clip` from its beginning (replacing the clip that played; one-shots go on).
    // Refused with a debug line when the clip is empty or the source is not active and enabled.
    void Play();
    // Ends the clip and every one-shot; the clip's time goes back to 0.
    void Stop();
    // Holds the clip (one-shots go on); `UnPause` or `Play` continue or restart it.
    void Pause();
    void UnPause();
    // Plays `clipName` once at volume × volumeScale over whatever the source plays; `clip` is unchanged.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);

    // True while the clip or a one-shot plays (a paused clip does not count).
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const { return clipPaused; }
    // Position in the clip in seconds.
    [[nodiscard]] float time() const { return clipTime; }
    void SetTime(float seconds);
    // How many one-shots are still sounding.
    [[nodiscard]] int oneShotCount() const { return static_cast<int>(oneShots.size()); }

    // Advances playback by `seconds` of audio time (called by AudioSystem once a frame).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::string clip;
        float remaining;
        int startFrame;
    };

    void Register();
    [[nodiscard]] bool CanPlay(std::string_view what) const;

    bool clipPlaying = false;
    bool clipPaused = false;
    float clipTime = 0;
    int clipStartFrame = -1;
    bool registered = false;
    std::vector<OneShot> oneShots;
};

}  // namespace engine
