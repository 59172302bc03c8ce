/*
 * Models an effect as a clock, a list of particle ages and a fractional emission count. Starting
 * to play or gaining particles enters the system into ParticleSimulation's walk, which then drives
 * Simulate. A step ages and removes old particles first, then advances the clock, emits, and last
 * handles the end of the cycle.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSimulation.h"

namespace engine {

template <class Fn>
void ParticleSystem::ForFamily(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    for (const Transform* child : transform().Children())
        for (ParticleSystem* system : child->gameObject().GetComponentsInChildren<ParticleSystem>())
            fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForFamily(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& s) {
        // Only a playing system can pause, so paused implies playing; PlaySelf relies on this when
        // it resumes by clearing one flag.
        if (s.playing) s.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& s) { s.ages.clear(); });
}

void ParticleSystem::Emit(int count) {
    AddParticles(count);
}

void ParticleSystem::PlaySelf() {
    if (paused) {
        paused = false;
        return;
    }
    if (playing) return;
    playing = true;
    clock = 0;
    emissionDebt = 0;
    Wake();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing = false;
    paused = false;
    clock = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ages.clear();
}

void ParticleSystem::AddParticles(int count) {
    // Lowering maxParticles below the live count leaves no room rather than a negative one: 10
    // alive with a limit of 8 gives 0.
    const int room = std::max(0, main.maxParticles - particleCount());
    const int added = std::clamp(count, 0, room);
    ages.insert(ages.end(), static_cast<size_t>(added), 0.0f);
    emitted += added;
    if (added > 0) Wake();
}

void ParticleSystem::Wake() {
    // Before Awake nothing joins; Awake itself joins a system that is already busy by then.
    if (!registered || walked) return;
    if (auto* simulation = scene().FindSystem<ParticleSimulation>()) simulation->Join(*this);
}

void ParticleSystem::Simulate(float seconds) {
    if (paused) return;
    const float dt = seconds * main.simulationSpeed;
    for (float& age : ages)
        age += dt;
    std::erase_if(ages, [this](float age) { return age >= main.startLifetime; });
    if (!playing) return;
    const float before = clock;
    clock += dt;
    const bool cycleEnds = clock >= main.duration;
    // Clamped before emission so that a last step pays only for time inside the cycle: from 4.9
    // with dt 0.3 and duration 5, it counts 0.1 s.
    if (cycleEnds && !main.loop) clock = main.duration;
    if (emission.enabled) {
        // At rate 10 a step of 0.25 s owes 2.5 particles: two are emitted and 0.5 carries over.
        emissionDebt += static_cast<double>(emission.rateOverTime) * (clock - before);
        const int whole = static_cast<int>(std::floor(emissionDebt));
        emissionDebt -= whole;
        AddParticles(whole);
    }
    if (!cycleEnds) return;
    if (main.loop && main.duration > 0) {
        // Keeps the overshoot, so a clock of 5.2 in a 5 s cycle continues at 0.2.
        clock = std::fmod(clock, main.duration);
    } else {
        playing = false;
    }
}

void ParticleSystem::Awake() {
    if (registered) return;
    registered = true;
    ParticleSimulation& simulation = scene().System<ParticleSimulation>();
    if (!isStopped()) simulation.Join(*this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() {
    if (auto* system = scene().FindSystem<ParticleSimulation>()) system->Remove(*this);
}

}  // namespace engine
