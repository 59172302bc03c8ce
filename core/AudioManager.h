#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SoundClips.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioSource.h"

// Plays every sound of the game by clip name: effects once on the effect source, with a cap on how
// many count as playing, and music on the music source. `GameMaster::isTurnOnAudio` mutes both:
// while it is off, requests are ignored and sounds already started go on. Also carries the gunfire
// throttle of end-of-level battles. One object in the scene; its delays are timed sequences of that
// object (they end if it is hidden). Main thread only.
class AudioManager final : public engine::Component {
public:
    // More effects than this counted as playing refuse a request (unless one is still starting).
    static constexpr int kMaxPlayingEffects = 20;
    // An effect starts this long after its request, in seconds.
    static constexpr double kEffectStartDelay = 0.05;
    // An effect stays counted as playing this long after it starts, whatever its clip's length.
    static constexpr double kEffectCountedTime = 0.2;
    // Gunfire sounds play only while fewer than this are counted.
    static constexpr int kMaxCountedGunfire = 20;
    // After a gunfire sound, no other starts for this long (seconds)...
    static constexpr double kGunfireGateTime = 0.1;
    // ...and it stays counted this much longer (seconds).
    static constexpr double kGunfireCountedExtraTime = 0.15;

    // The sound player; set at creation, cleared when it is destroyed.
    static inline AudioManager* Instance = nullptr;

    int playing = 0;                // effects counted as playing
    bool canPlay = true;            // false from an effect request until that effect starts
    int count4PlayFireEndgame = 0;  // gunfire sounds counted as playing
    int count4MaxPlaySametime = 0;  // configured; nothing reads it
    bool canPlaymanyFx = true;      // a gunfire sound may start now

    // Configured: the clips found by name, and the two sources.
    std::vector<std::string> soundsFX{SoundClips::kSoundsFX.begin(), SoundClips::kSoundsFX.end()};
    std::vector<std::string> musics{SoundClips::kMusics.begin(), SoundClips::kMusics.end()};
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> soundSource;

    // Plays the effect `name` once at `volume` (0–1) on the effect source, 0.05 s from now; it counts
    // as playing from now until 0.2 s after it starts. Ignored while muted, and while more than 20
    // effects count as playing unless another request is still starting. An unknown name plays
    // nothing and leaves `canPlay` false until a later effect starts.
    void PlayOneShot(std::string_view name, float volume);
    // Makes the music track `name` the music source's clip, looping as asked, and plays it from its
    // start, replacing the track that played. Ignored while muted; an unknown name changes nothing.
    void Play(std::string_view name, bool isloop);
    // Stops the music source, whatever track plays; `name` is not used.
    void Stop(std::string_view name);
    // Sets the music source's volume (0–1).
    void SetVolume(float volume);
    // Pause and resume every audio source of the game.
    void PauseAudio();
    void ResumeAudio();
    // Does nothing.
    void StopAllSound();

    // The gunfire pause: no gunfire sound for 0.1 s, then the count drops by one 0.15 s later.
    void waitPlayMenyEffect();
    // The timed part of the gunfire pause: reopens `canPlaymanyFx` after 0.1 s, then lowers
    // `count4PlayFireEndgame` (never below 0) 0.15 s later. Run it with StartRoutine on this object.
    engine::Routine wait4CountPlayFireEndGame();

    // The gunfire contract in one call: while fewer than 20 gunfire sounds are counted and
    // `canPlaymanyFx` holds, counts one, requests the effect and starts the gunfire pause; true when
    // the sound was requested.
    bool PlayGunfire(std::string_view name, float volume);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Finds the effect, counts it, starts it after the start delay and uncounts it later.
    engine::Routine PlayEffect(std::string name, float volume);
    [[nodiscard]] static bool Has(const std::vector<std::string>& clips, std::string_view name);
};
