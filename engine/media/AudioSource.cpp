/*
 * Runs a small playback clock for one looping or single clip plus any number of overlapping
 * one-shots, and journals each change. Play and PlayOneShot join the AudioSystem and stamp the
 * current frame; Advance then moves the times on and records what ends. Disabling the source stops
 * everything, and enabling it may start the clip again.
 */
#include "engine/media/AudioSource.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioClips.h"
#include "engine/media/AudioJournal.h"
#include "engine/media/AudioSystem.h"
#include "engine/util/Log.h"

namespace engine {

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (clip.empty()) {
        Log::Debug("engine: audio source '" + gameObject().name() + "' has no clip to play");
        return;
    }
    Register();
    clipPlaying = true;
    clipPaused = false;
    clipTime = 0;
    clipStartFrame = scene().time().frameCount;
    AudioJournal::Record(gameObject().name(), "Play", clip, volume);
}

void AudioSource::Stop() {
    // A paused clip still counts here, while stopping an idle source, as OnDisable often does,
    // records nothing.
    const bool wasSounding = clipPlaying || !oneShots.empty();
    clipPlaying = false;
    clipPaused = false;
    clipTime = 0;
    oneShots.clear();
    if (wasSounding) AudioJournal::Record(gameObject().name(), "Stop", clip, volume);
}

void AudioSource::Pause() {
    if (!clipPlaying || clipPaused) return;
    clipPaused = true;
    AudioJournal::Record(gameObject().name(), "Pause", clip, volume);
}

void AudioSource::UnPause() {
    // Pause sets this flag only while a clip plays, and Play and Stop clear it, so it is enough to
    // test it alone.
    if (!clipPaused) return;
    clipPaused = false;
    AudioJournal::Record(gameObject().name(), "UnPause", clip, volume);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (clipName.empty()) {
        Log::Debug("engine: audio source '" + gameObject().name() + "' was given no one-shot clip");
        return;
    }
    Register();
    // The length is read once, so registering the clip again later does not alter a one-shot
    // already sounding; the main clip's length is looked up on every advance.
    oneShots.push_back({std::string(clipName), AudioClips::Length(clipName), scene().time().frameCount});
    AudioJournal::Record(gameObject().name(), "PlayOneShot", std::string(clipName), volume * volumeScale);
}

bool AudioSource::isPlaying() const {
    return (clipPlaying && !clipPaused) || !oneShots.empty();
}

void AudioSource::SetTime(float seconds) {
    clipTime = std::max(0.0f, seconds);
}

void AudioSource::Advance(float seconds) {
    const int frame = scene().time().frameCount;
    // A clip started in frame 10 first moves in frame 11, so it is not charged for time that
    // passed before it began.
    if (clipPlaying && !clipPaused && clipStartFrame != frame) {
        const float length = AudioClips::Length(clip);
        clipTime += seconds;
        if (clipTime >= length) {
            if (loop) {
                // Keeps the overshoot so loops do not drift: with length 2, a time of 2.3 wraps to
                // 0.3, and a step spanning several loops still lands inside the clip.
                clipTime = std::fmod(clipTime, length);
            } else {
                clipPlaying = false;
                clipTime = 0;
                AudioJournal::Record(gameObject().name(), "End", clip, volume);
            }
        }
    }
    // The index moves on only past a kept one-shot, because erasing shifts the next one into its
    // place.
    for (size_t i = 0; i < oneShots.size();) {
        OneShot& shot = oneShots[i];
        if (shot.startFrame != frame) shot.remaining -= seconds;
        if (shot.remaining > 0) {
            ++i;
            continue;
        }
        AudioJournal::Record(gameObject().name(), "End", shot.clip, volume);
        oneShots.erase(oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register() {
    // The flag is never cleared, so playing again does not add the source to the system twice.
    if (registered) return;
    registered = true;
    scene().System<AudioSystem>().Add(*this);
}

bool AudioSource::CanPlay(std::string_view what) const {
    if (isActiveAndEnabled()) return true;
    Log::Debug("engine: audio source '" + gameObject().name() + "' is disabled and cannot " +
               std::string(what));
    return false;
}

}  // namespace engine
