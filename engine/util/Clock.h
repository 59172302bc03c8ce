#pragma once

#include <cstdint>

namespace engine {

// A local calendar date and time of day.
struct LocalDate {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int dayOfWeek = 4;  // 0 = Sunday .. 6 = Saturday
    int hour = 0;       // 0..23
    int minute = 0;     // 0..59
    int second = 0;     // 0..59 (a leap second of the system clock may read 60)

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// The engine's wall clock: real time by default, fixed and steerable in tests. Reads are safe from
// any thread; the setters are for the main thread (tests, fixtures).
class Clock final {
public:
    Clock() = delete;

    // Milliseconds since the Unix epoch, UTC.
    [[nodiscard]] static std::int64_t NowMilliseconds();
    // The local calendar date of NowMilliseconds(): from the system time zone on the real clock, from
    // the set UTC offset while fixed.
    [[nodiscard]] static LocalDate Today();

    // Freezes the clock at `ms` since the epoch, UTC.
    static void SetFixed(std::int64_t ms);
    // Moves a fixed clock by `ms` (may be negative); on the real clock, first fixes it at the real now.
    static void Advance(std::int64_t ms);
    // The local time zone while fixed, in minutes east of UTC (e.g. 120 for UTC+2).
    static void SetUtcOffsetMinutes(int minutes);
    // Back to the real clock and time zone; the fixed UTC offset returns to 0.
    static void UseSystem();
    // True while fixed.
    [[nodiscard]] static bool IsFixed();

    // The calendar date of `localMs` milliseconds since the epoch, read as local time (no time zone
    // applied). Proleptic Gregorian calendar; any thread.
    [[nodiscard]] static LocalDate DateFromMilliseconds(std::int64_t localMs);
};

}  // namespace engine
