#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"

namespace engine {

// Simulates the scene's particle systems in frame phase 7, after the animators. Only busy systems
// (playing or holding particles) are walked: a system joins when it starts playing or gains
// particles and leaves once a step finds it idle. A system's step reads and writes its own state
// alone, so the order of the walk is not observable. Created on first use by
// `Scene::System<ParticleSimulation>()`.
class ParticleSimulation final : public SceneSystem {
public:
    explicit ParticleSimulation(Scene& scene);
    ~ParticleSimulation() override;
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // Walks `system` from the next step on until it is idle (from its Awake, Play and Emit). A
    // system already walked stays in once.
    void Join(ParticleSystem& system);
    // Drops one (from its OnDestroy): its place reads null until the next step.
    void Remove(const ParticleSystem& system);

private:
    static constexpr size_t kFetchAhead = 8;

    void Advance();

    Scene& scene;
    int hookId;
    std::vector<ParticleSystem*> busy;  // in the order they joined; null where one was destroyed
};

}  // namespace engine
