#include "app/HeadlessClock.h"

#include <cmath>
#include <ctime>

#include "engine/util/Clock.h"

namespace app {

namespace {

// Minutes east of UTC of the machine's time zone at `seconds` since the epoch.
int LocalOffsetMinutes(std::time_t seconds) {
    std::tm local{};
    std::tm utc{};
    localtime_r(&seconds, &local);
    gmtime_r(&seconds, &utc);
    utc.tm_isdst = local.tm_isdst;
    return static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60.0);
}

}  // namespace

HeadlessClock::HeadlessClock() : startMs(engine::Clock::NowMilliseconds()) {
    engine::Clock::SetUtcOffsetMinutes(LocalOffsetMinutes(static_cast<std::time_t>(startMs / 1000)));
    engine::Clock::SetFixed(startMs);
}

HeadlessClock::~HeadlessClock() {
    engine::Clock::UseSystem();
}

void HeadlessClock::Tick(double seconds) {
    // Summed in seconds and rounded once, so a 1/40 s or 1/60 s step never drifts.
    elapsedSeconds += seconds;
    engine::Clock::SetFixed(startMs + std::llround(elapsedSeconds * 1000.0));
}

}  // namespace app
