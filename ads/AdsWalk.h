#pragma once

#include <cstdint>
#include <vector>

#include "ads/AdsBase.h"
#include "engine/core/Ref.h"
#include "engine/data/Prefs.h"
#include "sdk/SdkUtil.h"

// Small helpers of the scheduler's adapter walks, shared by its source files.
namespace kalvo::sdk::ads_walk {

// The installed preference store.
inline engine::Prefs& Store() {
    return engine::Prefs::Installed();
}

// The game's clock, milliseconds since the epoch.
inline std::int64_t Now() {
    return SdkUtil::systemCurrentMiliseconds();
}

// The position wrapped to 0 when it is not inside a list of `size`.
inline int Wrapped(int position, std::size_t size) {
    return position >= 0 && position < static_cast<int>(size) ? position : 0;
}

// The position after `position` in a list of `size`, back to 0 after the last.
inline int NextPosition(int position, std::size_t size) {
    return size == 0 ? 0 : (position + 1) % static_cast<int>(size);
}

// The start of a preload walk: at the rotating circle position with one attempt per circle
// adapter, or, with an empty circle list, at the fallback list's start.
inline void BeginLoadWalk(int& circlePosition, int& idx, int& step, int& count, std::size_t circle,
                          std::size_t fallback) {
    circlePosition = Wrapped(circlePosition, circle);
    step = circle > 0 ? 0 : 1;
    idx = circle > 0 ? circlePosition : 0;
    count = static_cast<int>(circle > 0 ? circle : fallback);
}

// The adapter at `position`, or null outside the list or when it is gone.
inline AdsBase* At(const std::vector<engine::Ref<AdsBase>>& list, int position) {
    return position >= 0 && position < static_cast<int>(list.size()) ? list[position].Get() : nullptr;
}

}  // namespace kalvo::sdk::ads_walk
