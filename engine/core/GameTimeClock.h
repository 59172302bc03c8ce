#pragma once

#include <cstdint>

namespace engine {

class Scene;

// Makes the engine's wall clock (`Clock`) follow a scene's game time, as a headless run needs: a
// level plays in a fraction of a second of real time, but what the game times on the wall clock
// (ad pacing, daily budgets, timed offers) must pass as it does in play. Main thread.
class GameTimeClock final {
public:
    GameTimeClock() = delete;

    // Fixes the clock at `startMs` (milliseconds since the epoch, UTC) in the system's time zone
    // at that moment, then at the start of every frame of `scene` sets it to `startMs` plus the
    // scene's unscaled time, so it advances by one frame step per frame. Returns the frame hook's
    // id (Scene::RemovePhaseHook stops the following; the clock stays where it is).
    static int Follow(Scene& scene, std::int64_t startMs);
    // The system time zone's offset from UTC at `ms`, in minutes east.
    [[nodiscard]] static int SystemUtcOffsetMinutes(std::int64_t ms);
};

}  // namespace engine
