#include "engine/media/ParticleSimulation.h"

#include <algorithm>

#include "engine/media/AnimatorSystem.h"

namespace engine {

ParticleSimulation::ParticleSimulation(Scene& scene) : scene(scene), hookId(0) {
    // Particles follow the animators within phase 7: make sure their hook is registered first.
    scene.System<AnimatorSystem>();
    hookId = scene.AddPhaseHook(FramePhase::Animation, [this] { Advance(); });
}

ParticleSimulation::~ParticleSimulation() {
    scene.RemovePhaseHook(hookId);
}

void ParticleSimulation::Add(ParticleSystem& system) {
    systems.emplace_back(&system);
}

void ParticleSimulation::Advance() {
    std::erase_if(systems, [](const Ref<ParticleSystem>& s) { return !s; });
    const float dt = scene.time().deltaTime;
    const size_t count = systems.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem* system = systems[i].Get();
        if (system && system->isActiveAndEnabled()) system->Simulate(dt);
    }
}

}  // namespace engine
