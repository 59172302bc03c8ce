#pragma once

#include "engine/core/ComponentList.h"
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

    // Adds a system once (from its Awake); destroyed ones are dropped by Remove.
    void Add(ParticleSystem& system);
    // Drops one (from its OnDestroy): its place reads null until the next pass.
    void Remove(const ParticleSystem& system);

private:
    void Advance();

    Scene& scene;
    int hookId;
    ComponentList<ParticleSystem> systems;
};

}  // namespace engine
