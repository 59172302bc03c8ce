#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text form of a level map: the module codes in running order, each in plain decimal, joined
// by "," with no blanks ("1003,2005,0,4000,2002,1007"). Any thread.
struct MapString final {
    MapString() = delete;

    // The codes joined by ","; the empty text for no codes.
    [[nodiscard]] static std::string Join(std::span<const int> codes);

    // The codes of a map string in order, or std::nullopt when the text is absent (see
    // LevelText::IsPresent) or holds an item that is not a 32-bit decimal integer: a map that
    // cannot be read whole is not played in part.
    [[nodiscard]] static std::optional<std::vector<int>> Parse(std::string_view text);
};
