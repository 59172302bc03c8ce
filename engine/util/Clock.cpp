/*
 * Answers the current time and local date from either the system clock or a fixed moment held in
 * an atomic. Reads check that slot first: kSystem sends them to the system clock and time zone,
 * while another value is used as the time, with the stored UTC offset added for dates. Setters
 * that fix the time step past kSystem so that it keeps its meaning.
 */
#include "engine/util/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// Marks "real clock" in the fixed-time slot, so one atomic says both whether and where it is fixed.
constexpr std::int64_t kSystem = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerDay = 86'400'000;

std::atomic<std::int64_t> fixedMs{kSystem};
std::atomic<int> utcOffsetMinutes{0};

// Rounds down where `/` truncates toward zero: -1 ms over a day gives -1, so a moment before the
// epoch lands on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Days since 1970-01-01 to a proleptic Gregorian date, counted in 400-year eras from 0000-03-01 so
// that the leap day ends each year.
void CivilFromDays(std::int64_t days, LocalDate& date) {
    // Shifts day 0 to 719468, which splits into era 4, year 369 and day 306: 1 January 1970.
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const auto dayOfEra = static_cast<std::int64_t>(days - era * 146097);  // [0, 146096]
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
    // Five months from March span 153 days, which this integer formula spreads over month lengths;
    // day 306 gives month index 10, January.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;           // March = 0
    date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
}

}  // namespace

std::int64_t Clock::NowMilliseconds() {
    const std::int64_t fixed = fixedMs.load(std::memory_order_acquire);
    return fixed == kSystem ? SystemMilliseconds() : fixed;
}

LocalDate Clock::Today() {
    const std::int64_t fixed = fixedMs.load(std::memory_order_acquire);
    if (fixed != kSystem) {
        const std::int64_t offsetMs = static_cast<std::int64_t>(utcOffsetMinutes.load()) * 60 * kMsPerSecond;
        return DateFromMilliseconds(fixed + offsetMs);
    }
    const std::time_t now = static_cast<std::time_t>(FloorDiv(SystemMilliseconds(), kMsPerSecond));
    std::tm local{};
    // Falls back to the UTC date when the local conversion fails.
    if (localtime_r(&now, &local) == nullptr) return DateFromMilliseconds(SystemMilliseconds());
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

void Clock::SetFixed(std::int64_t ms) {
    fixedMs.store(ms == kSystem ? ms + 1 : ms, std::memory_order_release);
}

void Clock::Advance(std::int64_t ms) {
    std::int64_t current = fixedMs.load(std::memory_order_acquire);
    std::int64_t next = 0;
    do {
        next = (current == kSystem ? SystemMilliseconds() : current) + ms;
        // A failed exchange reloads `current`, so the sum is redone from the newer value and a
        // concurrent change is not lost.
        if (next == kSystem) ++next;
    } while (!fixedMs.compare_exchange_weak(current, next, std::memory_order_acq_rel));
}

void Clock::SetUtcOffsetMinutes(int minutes) {
    utcOffsetMinutes.store(minutes);
}

void Clock::UseSystem() {
    fixedMs.store(kSystem, std::memory_order_release);
    utcOffsetMinutes.store(0);
}

bool Clock::IsFixed() {
    return fixedMs.load(std::memory_order_acquire) != kSystem;
}

LocalDate Clock::DateFromMilliseconds(std::int64_t localMs) {
    LocalDate date;
    const std::int64_t days = FloorDiv(localMs, kMsPerDay);
    const std::int64_t msOfDay = localMs - days * kMsPerDay;
    CivilFromDays(days, date);
    // The second `+ 7) % 7` handles days before the epoch: day -5 leaves -1, which becomes 6,
    // Saturday.
    date.dayOfWeek = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    date.hour = static_cast<int>(msOfDay / 3'600'000);
    date.minute = static_cast<int>(msOfDay / 60'000 % 60);
    date.second = static_cast<int>(msOfDay / kMsPerSecond % 60);
    return date;
}

}  // namespace engine
