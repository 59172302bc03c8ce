#pragma once

#include <cstdint>
#include <string_view>

namespace kalvo::sdk {

// The game's clock and the few device facts the SDK layer needs. Static members only.
class SdkUtil final {
public:
    SdkUtil() = delete;

    // Milliseconds since 1970-01-01 00:00 UTC, from the engine's clock (fixed in tests). The clock of
    // every stored time stamp and interval. Any thread.
    [[nodiscard]] static std::int64_t systemCurrentMiliseconds();
    // The Android API level, read from the platform on the first call and kept. Main thread.
    [[nodiscard]] static int getAndroidBuildVersion();
    // Forgets the kept API level, so the next call reads the platform again (tests).
    static void ForgetAndroidBuildVersion();

    // Debug logging of the SDK layer; writes nothing in this game.
    static void logd(std::string_view text);
    static void logW(std::string_view text);
    static void logE(std::string_view text);
};

}  // namespace kalvo::sdk
