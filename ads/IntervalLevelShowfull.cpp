/*
 * Converts one row between its "start,end,n" text and its three fields.
 */
#include "ads/IntervalLevelShowfull.h"

#include <optional>

#include "ads/AdsText.h"
#include "engine/util/Format.h"

using kalvo::sdk::AdsText;

bool IntervalLevelShowfull::fromStringData(std::string_view data) {
    // Rejecting the row first means every early return leaves it rejected, even when the object
    // held an accepted row before.
    deltal4Show = -1;
    const auto parts = AdsText::Split(data, ',');
    if (parts.size() != 3) return true;
    const std::optional<int> start = AdsText::ParseInt32(parts[0]);
    const std::optional<int> end = AdsText::ParseInt32(parts[1]);
    const std::optional<int> n = AdsText::ParseInt32(parts[2]);
    if (!start || !end || !n) return false;
    startlevel = *start;
    endLevel = *end;
    // "5,10,3" stores 3, while "5,5,3" keeps −1 yet still returns true, because its parts did read
    // as integers.
    if (endLevel > startlevel) deltal4Show = *n;
    return true;
}

std::string IntervalLevelShowfull::toString() const {
    return engine::Format("{0},{1},{2}", startlevel, endLevel, deltal4Show);
}
