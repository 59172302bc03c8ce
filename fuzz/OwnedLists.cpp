// The saved owned-outfits and owned-weapons lists.
#include <string>

#include "core/PlayerStats.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    const auto outfits = PlayerStats::DecodeOwnedOutfits(input);
    // The division rounds down, so a partial cell at the end must add no id.
    FuzzCheck(outfits.size() == input.size() / PlayerStats::kOutfitCellWidth, "one id per whole cell");
    const auto weapons = PlayerStats::DecodeOwnedWeapons(std::string(input));
    // This holds for empty input too.
    FuzzCheck(!weapons.empty(), "a split list has at least one part");
}
