/*
 * Checks a clock that can follow real time or be fixed and moved by hand, and the calendar dates
 * it derives. Most tests fix the clock at a known instant, advance it or set a UTC offset, then
 * compare the full local date. Others check the change from real to fixed time and back, and
 * reading from a second thread.
 */
#include "engine/util/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace engine {
namespace {

// Durations are in milliseconds, the unit Advance takes.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kHour = 3600 * kSecond;
constexpr std::int64_t kDay = 24 * kHour;

// The clock is process-wide: every test starts and ends on the real clock.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::UseSystem(); }
    void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, FixedClockReadsAndAdvances) {
    Clock::SetFixed(1'000);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::NowMilliseconds(), 1'000);
    Clock::Advance(250);
    EXPECT_EQ(Clock::NowMilliseconds(), 1'250);
    // Time may be moved backwards, even below zero: 1250 - 1500 = -250.
    Clock::Advance(-1'500);
    EXPECT_EQ(Clock::NowMilliseconds(), -250);
}

TEST_F(ClockTest, MidnightIntoLeapDayAndOut) {
    Clock::SetFixed(1'709'164'799'999);  // 2024-02-28 23:59:59.999 UTC
    // The fourth field is the weekday, counted from Sunday as 0, so 3 is a Wednesday.
    EXPECT_EQ(Clock::Today(), (LocalDate{2024, 2, 28, 3, 23, 59, 59}));
    Clock::Advance(1);
    EXPECT_EQ(Clock::Today(), (LocalDate{2024, 2, 29, 4, 0, 0, 0}));
    Clock::Advance(kDay);
    EXPECT_EQ(Clock::Today(), (LocalDate{2024, 3, 1, 5, 0, 0, 0}));
}

TEST_F(ClockTest, CenturyLeapRules) {
    Clock::SetFixed(4'107'499'200'000);  // 2100-02-28 12:00 UTC; 2100 is not a leap year
    Clock::Advance(kDay);
    EXPECT_EQ(Clock::Today(), (LocalDate{2100, 3, 1, 1, 12, 0, 0}));
    Clock::SetFixed(951'825'600'000);  // 2000-02-29 12:00 UTC; 2000 is
    EXPECT_EQ(Clock::Today(), (LocalDate{2000, 2, 29, 2, 12, 0, 0}));
}

TEST_F(ClockTest, OffsetMovesTheLocalDateAcrossMidnight) {
    Clock::SetFixed(1'735'687'800'000);  // 2024-12-31 23:30 UTC
    // With an hour added, 23:30 becomes 00:30 on the next day, which here also turns the month and
    // the year.
    Clock::SetUtcOffsetMinutes(60);
    EXPECT_EQ(Clock::Today(), (LocalDate{2025, 1, 1, 3, 0, 30, 0}));
    EXPECT_EQ(Clock::NowMilliseconds(), 1'735'687'800'000);  // the offset never moves UTC time

    Clock::SetFixed(1'704'074'400'000);  // 2024-01-01 02:00 UTC
    // Five hours back from 02:00 is 21:00 on the day before, a Sunday.
    Clock::SetUtcOffsetMinutes(-300);
    EXPECT_EQ(Clock::Today(), (LocalDate{2023, 12, 31, 0, 21, 0, 0}));
}

TEST_F(ClockTest, BeforeTheEpoch) {
    // One millisecond before the epoch belongs to the previous day. The division into days has to
    // round down; cutting toward zero would give day 0, which is 1 January 1970.
    Clock::SetFixed(-1);
    EXPECT_EQ(Clock::Today(), (LocalDate{1969, 12, 31, 3, 23, 59, 59}));
    Clock::SetFixed(0);
    EXPECT_EQ(Clock::Today(), (LocalDate{1970, 1, 1, 4, 0, 0, 0}));
}

TEST_F(ClockTest, AdvanceOnTheRealClockFixesIt) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    Clock::Advance(kHour);
    EXPECT_TRUE(Clock::IsFixed());
    // Just a lower bound, since real time passes between the two readings.
    EXPECT_GE(Clock::NowMilliseconds(), before + kHour);
}

TEST_F(ClockTest, UseSystemReturnsToRealTimeAndZone) {
    Clock::SetFixed(0);
    // An offset that must be gone after UseSystem, along with the fixed time.
    Clock::SetUtcOffsetMinutes(600);
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    using std::chrono::system_clock;
    const auto toMs = [](system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    const auto localDay = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return tm.tm_mday;
    };
    const auto before = toMs(system_clock::now());
    // The local day is read before and after Today, so the check still holds if midnight passes in
    // between.
    const int dayBefore = localDay();
    const std::int64_t now = Clock::NowMilliseconds();
    const LocalDate today = Clock::Today();
    const int dayAfter = localDay();
    EXPECT_GE(now, before);
    EXPECT_LE(now, toMs(system_clock::now()));
    EXPECT_TRUE(today.day == dayBefore || today.day == dayAfter);
}

TEST_F(ClockTest, ReadersOnOtherThreadsSeeAMonotonicFixedClock) {
    Clock::SetFixed(0);
    std::atomic<bool> done{false};
    std::atomic<bool> wentBack{false};
    std::thread reader([&] {
        // Starts at the fixed time, so the first reading can't count as a step back.
        std::int64_t last = 0;
        while (!done.load()) {
            const std::int64_t now = Clock::NowMilliseconds();
            if (now < last) wentBack = true;
            last = now;
        }
    });
    for (int i = 0; i < 100'000; ++i)
        Clock::Advance(1);
    // Must come before the join, because the reader loops until it sees this flag.
    done = true;
    reader.join();
    EXPECT_FALSE(wentBack.load());
    EXPECT_EQ(Clock::NowMilliseconds(), 100'000);
}

}  // namespace
}  // namespace engine
