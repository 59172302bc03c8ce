/*
 * Derives the wall clock from a scene's unscaled time through an Input phase hook, which the scene
 * itself holds, so the captured scene pointer cannot outlive it.
 */
#include "engine/core/GameTimeClock.h"

#include <cmath>
#include <ctime>

#include "engine/core/Scene.h"
#include "engine/util/Clock.h"

namespace engine {

int GameTimeClock::Follow(Scene& scene, std::int64_t startMs) {
    Clock::SetFixed(startMs);
    Clock::SetUtcOffsetMinutes(SystemUtcOffsetMinutes(startMs));
    const double startSeconds = scene.time().unscaledTime;
    Scene* followed = &scene;
    return scene.AddPhaseHook(FramePhase::Input, [followed, startMs, startSeconds] {
        const double elapsed = followed->time().unscaledTime - startSeconds;
        // Computed from the start, not added up per frame, so rounding cannot build up: 60 steps
        // of 1/60 s give 1000 ms, not 60 * 17 = 1020.
        Clock::SetFixed(startMs + static_cast<std::int64_t>(std::llround(elapsed * 1000.0)));
    });
}

int GameTimeClock::SystemUtcOffsetMinutes(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace engine
