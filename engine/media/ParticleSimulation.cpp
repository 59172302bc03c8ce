/*
 * Walks the busy particle systems once per frame and forgets those that have stopped. The walked
 * flag on each system mirrors its membership in the list, which keeps Join free of duplicates.
 */
#include "engine/media/ParticleSimulation.h"

#include <algorithm>

#include "engine/media/AnimatorSystem.h"
#include "engine/util/Prefetch.h"

namespace engine {

ParticleSimulation::ParticleSimulation(Scene& scene) : scene(scene), hookId(0) {
    // Particles follow the animators within phase 7: make sure their hook is registered first.
    scene.System<AnimatorSystem>();
    hookId = scene.AddPhaseHook(FramePhase::Animation, [this] { Advance(); });
}

ParticleSimulation::~ParticleSimulation() {
    scene.RemovePhaseHook(hookId);
}

void ParticleSimulation::Join(ParticleSystem& system) {
    if (system.walked) return;
    system.walked = true;
    busy.push_back(&system);
}

void ParticleSimulation::Remove(const ParticleSystem& system) {
    if (!system.walked) return;
    const auto it = std::find(busy.begin(), busy.end(), &system);
    // The slot is emptied rather than erased, so that positions do not shift under a walk in
    // progress.
    if (it != busy.end()) *it = nullptr;
}

void ParticleSimulation::Advance() {
    const float dt = scene.time().deltaTime;
    // Those still busy are packed to the front in place.
    const size_t count = busy.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) PrefetchObject(busy[i + kFetchAhead]);
        ParticleSystem* system = busy[i];
        if (!system) continue;
        if (system->isActiveAndEnabled()) system->Simulate(dt);
        if (system->isStopped()) {
            // Clearing the flag lets a later Play or Emit join the system again.
            system->walked = false;
            continue;
        }
        busy[kept++] = system;
    }
    // Erases only the gap left by packing. With 5 walked, 3 kept and 1 joined meanwhile, entries 3
    // and 4 go and the newcomer moves from index 5 to 3.
    busy.erase(busy.begin() + static_cast<std::ptrdiff_t>(kept),
               busy.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace engine
