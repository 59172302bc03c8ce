/*
 * Converts events to their wire names and back through one table indexed by the enum's value.
 */
#include "server/MyEventLog.h"

#include <array>

namespace Myapi {
namespace {

// The order must match the enum's values, since both lookups cast between index and event. The
// size must match too: a missing name would leave an empty entry, which an empty text would then
// match.
constexpr std::array<std::string_view, 14> kNames = {
    "play_level", "win_level",   "lose_level",  "death_level",  "buy_inapp",   "buy_skin",      "buy_gun",
    "attack_win", "attack_lose", "build_tower", "repair_tower", "upgrade_atk", "upgrade_money", "upgrade_def",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// A value outside the table gives "unknown", which EventNamed does not read back.
std::string_view NameOf(MyEventLog event) {
    const auto index = static_cast<size_t>(event);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

std::optional<MyEventLog> EventNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameIgnoringCase(kNames[i], name)) return static_cast<MyEventLog>(i);
    return std::nullopt;
}

}  // namespace Myapi
