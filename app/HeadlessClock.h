#pragma once

#include <cstdint>

namespace app {

// The wall clock of a headless run: it starts at the real time of launch (and the machine's time
// zone) and then advances with game time, so that pacing by the clock (ads, daily budgets, timed
// offers) runs as in play however fast the frames are stepped. The real clock returns when it goes.
// Main thread; one at a time.
class HeadlessClock final {
public:
    HeadlessClock();
    ~HeadlessClock();
    HeadlessClock(const HeadlessClock&) = delete;
    HeadlessClock& operator=(const HeadlessClock&) = delete;

    // Moves the clock on by one frame of `seconds` of game time.
    void Tick(double seconds);

private:
    std::int64_t startMs = 0;
    double elapsedSeconds = 0.0;
};

}  // namespace app
