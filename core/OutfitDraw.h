#pragma once

#include <optional>
#include <string>
#include <string_view>

class PlayerStats;

// Outfit ids of the reward screens: "head1" to "head27".
namespace outfit_draw {

// Outfits there are; ids run from "head1" to "head" + kCount.
inline constexpr int kCount = 27;

// "head" followed by `number` (1 to kCount).
[[nodiscard]] std::string OutfitId(int number);
// True for "head1" to "head27" exactly (no sign, no leading zero, nothing after the number).
[[nodiscard]] bool IsOutfitId(std::string_view id);
// One uniform draw among the outfits `stats` does not own (engine random), or none when every
// outfit is owned. Equivalent to drawing head1..27 again until an unowned one comes, but bounded.
[[nodiscard]] std::optional<std::string> DrawUnowned(const PlayerStats& stats);

}  // namespace outfit_draw
