#include "engine/media/ParticleSimulation.h"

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
    systems.Add(system);
}

void ParticleSimulation::Remove(const ParticleSystem& system) {
    systems.Remove(system);
}

void ParticleSimulation::Advance() {
    const float dt = scene.time().deltaTime;
    systems.ForEachActive([dt](ParticleSystem& system) { system.Simulate(dt); });
}

}  // namespace engine
