#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Rules shared by the level builder's stored and configured texts (map strings, army documents,
// army configurations and the remote values they come from). Any thread.
struct LevelText final {
    LevelText() = delete;

    // A text of this many characters or fewer counts as absent: stores and remote values hand out
    // short placeholders ("", "{}", "null") that carry no level data.
    static constexpr std::size_t kAbsentMaxLength = 10;

    // True when `text` has more than kAbsentMaxLength characters (bytes of its UTF-8 form).
    [[nodiscard]] static bool IsPresent(std::string_view text) { return text.size() > kAbsentMaxLength; }

    // A decimal 32-bit signed integer: optional blanks around it, one optional leading sign, at least
    // one ASCII digit and nothing else. std::nullopt when the text is anything else or out of range.
    [[nodiscard]] static std::optional<int> ParseInt32(std::string_view text);

    // A JSON number read as a 16-bit signed integer: rounded to the nearest integer (halves to
    // even); std::nullopt when the result lies outside [-32768, 32767], since a wrapped count would
    // turn a typo into a different army.
    [[nodiscard]] static std::optional<int> ToInt16(double value);

    // A single-precision value in the 7-significant-digit general form with "." whatever the locale
    // (12.5, 0.8, 240, 1E+08); a value without a JSON form (NaN, infinity) is written as 0.
    [[nodiscard]] static std::string Number(float value);
};
