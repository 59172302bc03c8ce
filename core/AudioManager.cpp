/*
 * Requests for effects pass a check on the audio switch and the number counted, then run as a
 * timed routine that counts, waits, plays and uncounts. Gunfire goes through a gate of its own
 * first and then takes the same way. Music skips the counting and acts on its source directly.
 */
#include "core/AudioManager.h"

#include <algorithm>

#include "core/GameMaster.h"
#include "engine/media/AudioListener.h"
#include "engine/util/Log.h"

void AudioManager::Awake() {
    Instance = this;
    canPlaymanyFx = true;
}

void AudioManager::OnDestroy() {
    // A newer player may have taken over `Instance` already; its registration must survive the end
    // of this one.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlayOneShot(std::string_view name, float volume) {
    if (!GameMaster::isTurnOnAudio) return;
    // The test is "more than", so a request at 20 still passes and brings the count to 21.
    if (playing > kMaxPlayingEffects && canPlay) return;
    canPlay = false;
    // The routine outlives this call, so it gets its own copy of the name instead of the caller's
    // view.
    StartRoutine(PlayEffect(std::string(name), volume));
}

engine::Routine AudioManager::PlayEffect(std::string name, float volume) {
    if (!Has(soundsFX, name)) {
        engine::Log::Debug("AudioManager: no effect clip named '" + name + "'");
        co_return;
    }
    // Counted before the start delay, so an effect holds its place for 0.05 + 0.2 = 0.25 s. A
    // missing source doesn't end the routine early, and the count is lowered either way.
    ++playing;
    co_await engine::Wait(kEffectStartDelay);
    canPlay = true;
    if (engine::AudioSource* source = soundSource.Get()) {
        source->clip = name;
        source->PlayOneShot(name, volume);
    } else {
        engine::Log::Debug("AudioManager: no effect source for '" + name + "'");
    }
    co_await engine::Wait(kEffectCountedTime);
    --playing;
}

void AudioManager::Play(std::string_view name, bool isloop) {
    if (!GameMaster::isTurnOnAudio) return;
    if (!Has(musics, name)) {
        engine::Log::Debug("AudioManager: no music clip named '" + std::string(name) + "'");
        return;
    }
    engine::AudioSource* source = musicSource.Get();
    if (!source) {
        engine::Log::Debug("AudioManager: no music source for '" + std::string(name) + "'");
        return;
    }
    source->clip = std::string(name);
    source->loop = isloop;
    source->Play();
}

void AudioManager::Stop(std::string_view /*name*/) {
    if (engine::AudioSource* source = musicSource.Get()) source->Stop();
}

void AudioManager::SetVolume(float volume) {
    if (engine::AudioSource* source = musicSource.Get()) source->volume = volume;
}

void AudioManager::PauseAudio() {
    engine::AudioListener::SetPause(true);
}

void AudioManager::ResumeAudio() {
    engine::AudioListener::SetPause(false);
}

void AudioManager::StopAllSound() {}

void AudioManager::waitPlayMenyEffect() {
    canPlaymanyFx = false;
    StartRoutine(wait4CountPlayFireEndGame());
}

engine::Routine AudioManager::wait4CountPlayFireEndGame() {
    co_await engine::Wait(kGunfireGateTime);
    canPlaymanyFx = true;
    co_await engine::Wait(kGunfireCountedExtraTime);
    // The floor at 0 covers a pause started directly through waitPlayMenyEffect, where nothing was
    // counted beforehand.
    if (count4PlayFireEndgame > 0) --count4PlayFireEndgame;
}

// True means the gate let the sound through. PlayOneShot may still drop it, for example while
// audio is off, yet the count and the pause run all the same.
bool AudioManager::PlayGunfire(std::string_view name, float volume) {
    if (count4PlayFireEndgame >= kMaxCountedGunfire || !canPlaymanyFx) return false;
    ++count4PlayFireEndgame;
    PlayOneShot(name, volume);
    waitPlayMenyEffect();
    return true;
}

bool AudioManager::Has(const std::vector<std::string>& clips, std::string_view name) {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}
