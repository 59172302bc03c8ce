/*
 * Serves the engine clock's time and an Android API level that is read from the platform once,
 * then shared until it is forgotten.
 */
#include "sdk/SdkUtil.h"

#include <optional>

#include "engine/util/Clock.h"
#include "platform/Services.h"

namespace kalvo::sdk {
namespace {

// Empty means not read yet, so even a level of 0 is kept.
std::optional<int>& KeptBuildVersion() {
    static std::optional<int> kept;
    return kept;
}

}  // namespace

std::int64_t SdkUtil::systemCurrentMiliseconds() {
    return engine::Clock::NowMilliseconds();
}

int SdkUtil::getAndroidBuildVersion() {
    std::optional<int>& kept = KeptBuildVersion();
    if (!kept) kept = platform::Services::Android().BuildVersionSdkInt();
    return *kept;
}

void SdkUtil::ForgetAndroidBuildVersion() {
    KeptBuildVersion().reset();
}

void SdkUtil::logd(std::string_view) {}
void SdkUtil::logW(std::string_view) {}
void SdkUtil::logE(std::string_view) {}

}  // namespace kalvo::sdk
