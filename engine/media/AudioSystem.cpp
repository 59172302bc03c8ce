/*
 * Steps the scene's audio sources from a frame hook that is registered and removed with the
 * system, and holds them still while the listener is paused.
 */
#include "engine/media/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/media/AudioListener.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene)
    : scene(scene), hookId(scene.AddPhaseHook(FramePhase::Animation, [this] { Advance(); })) {}

AudioSystem::~AudioSystem() {
    scene.RemovePhaseHook(hookId);
}

void AudioSystem::Add(AudioSource& source) {
    sources.emplace_back(&source);
}

void AudioSystem::Advance() {
    std::erase_if(sources, [](const Ref<AudioSource>& s) { return !s; });
    if (AudioListener::pause()) return;
    const float dt = scene.time().unscaledDeltaTime;
    // By index: a source may be added while others advance.
    for (size_t i = 0; i < sources.size(); ++i) {
        // Only the size of the pitch matters here: a pitch of -2 in a 0.02 s frame advances the
        // source by 0.04 s.
        if (AudioSource* source = sources[i].Get()) source->Advance(dt * std::abs(source->pitch));
    }
}

}  // namespace engine
