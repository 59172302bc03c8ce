#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"

namespace engine {

// Simulates the scene's particle systems in frame phase 7, after the animators, in creation order.
// Created on first use by `Scene::System<ParticleSimulation>()`.
class ParticleSimulation final : public SceneSystem {
public:
    explicit ParticleSimulation(Scene& scene);
    ~ParticleSimulation() override;
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // Adds a system once (from its Awake); destroyed ones are dropped by themselves.
    void Add(ParticleSystem& system);

private:
    void Advance();

    Scene& scene;
    int hookId;
    std::vector<Ref<ParticleSystem>> systems;
};

}  // namespace engine
