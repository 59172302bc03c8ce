#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kalvo::sdk {

// Small readers of the ads configuration's text forms. Pure functions; any thread.
class AdsText final {
public:
    AdsText() = delete;

    // A signed decimal 32-bit integer, white space allowed around it ("  -12 "); none for anything
    // else (empty, a fraction, a second number, a value outside the 32-bit range).
    [[nodiscard]] static std::optional<int> ParseInt32(std::string_view text);
    // The items of `text` split at `separator`, empty items included.
    [[nodiscard]] static std::vector<std::string_view> Split(std::string_view text, char separator);
    // A text that follows the JSON number grammar exactly (no white space, no leading "+", no
    // leading zeros), as a double; none otherwise.
    [[nodiscard]] static std::optional<double> ParseJsonNumber(std::string_view text);
};

}  // namespace kalvo::sdk
