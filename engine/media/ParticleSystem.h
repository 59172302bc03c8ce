#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior {
    StopEmitting,          // live particles run out their lifetime
    StopEmittingAndClear,  // live particles vanish at once
};

// A particle effect as recorded state: whether it plays, its clock within `main.duration`, and the
// particles alive (each lives `main.startLifetime` seconds). Simulated in frame phase 7 by
// `ParticleSimulation` with scaled frame time × `main.simulationSpeed` while the object is active.
// A non-looping system stops emitting (and stops playing) when its clock reaches the duration.
// Play, Stop, Pause and Clear also reach the particle systems of active descendants unless
// `withChildren` is false. Main thread only.
class ParticleSystem final : public Component {
public:
    // The settings that shape every particle (plain data; read at each step).
    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle
        bool loop = true;
        glm::vec4 startColor{1.0f};  // RGBA in [0, 1]
        float startLifetime = 5.0f;  // seconds
        float startSpeed = 5.0f;     // world units per second
        float startSize = 1.0f;      // world units
        float simulationSpeed = 1.0f;
        int maxParticles = 1000;  // emission beyond this many live particles is dropped
        bool playOnAwake = true;  // plays each time the object becomes active
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second while playing
    };

    MainModule main;
    EmissionModule emission;

    // Starts from time 0 when stopped, resumes when paused, nothing when already playing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Holds the clock and the particles; Play resumes.
    void Pause(bool withChildren = true);
    // Removes the live particles (the clock and playing state stay).
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not (bounded by main.maxParticles).
    void Emit(int count);

    [[nodiscard]] bool isPlaying() const { return playing; }
    [[nodiscard]] bool isPaused() const { return paused; }
    // Not playing, not paused and no particle left.
    [[nodiscard]] bool isStopped() const { return !playing && !paused && ages.empty(); }
    [[nodiscard]] bool isEmitting() const { return playing && !paused && emission.enabled; }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return clock; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(ages.size()); }
    // Particles emitted since the component was created (by emission and Emit).
    [[nodiscard]] long emittedCount() const { return emitted; }

    // Advances by `seconds` of frame time (before simulationSpeed); called by ParticleSimulation.
    void Simulate(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleSimulation;

    template <class Fn>
    void ForFamily(bool withChildren, Fn&& fn);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void AddParticles(int count);
    // Joins the simulation's walk once there is something to simulate.
    void Wake();

    bool playing = false;
    bool paused = false;
    float clock = 0;
    double emissionDebt = 0;  // fractional particles owed by the emission rate
    long emitted = 0;
    std::vector<float> ages;
    bool registered = false;
    bool walked = false;  // in the simulation's walk (set and cleared by ParticleSimulation)
};

}  // namespace engine
