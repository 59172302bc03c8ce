/*
 * Builds and checks the outfit ids and draws one the player lacks, with kCount as the common upper
 * limit.
 */
#include "core/OutfitDraw.h"

#include <charconv>
#include <vector>

#include "core/PlayerStats.h"
#include "engine/util/Random.h"

namespace outfit_draw {

namespace {
constexpr std::string_view kPrefix = "head";
}

std::string OutfitId(int number) {
    return std::string(kPrefix) + std::to_string(number);
}

bool IsOutfitId(std::string_view id) {
    if (!id.starts_with(kPrefix)) return false;
    const std::string_view digits = id.substr(kPrefix.size());
    // The parser would take "01" as 1, so a leading zero is refused first. "head-1" parses but
    // falls below 1, and "head5x" stops before the end.
    if (digits.empty() || digits.front() == '0') return false;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= kCount;
}

std::optional<std::string> DrawUnowned(const PlayerStats& stats) {
    std::vector<std::string> unowned;
    for (int number = 1; number <= kCount; ++number)
        if (std::string id = OutfitId(number); stats.CheckItem(id)) unowned.push_back(std::move(id));
    if (unowned.empty()) return std::nullopt;
    // Range leaves out its upper bound, so the size itself is never drawn as an index.
    return unowned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unowned.size())))];
}

}  // namespace outfit_draw
