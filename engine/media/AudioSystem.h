#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"

namespace engine {

// Advances the scene's audio sources in frame phase 7, in the order they first played.
// Created on first use by `Scene::System<AudioSystem>()`.
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Adds a source once; destroyed sources are dropped by themselves.
    void Add(AudioSource& source);

private:
    void Advance();

    Scene& scene;
    int hookId;
    std::vector<Ref<AudioSource>> sources;
};

}  // namespace engine
