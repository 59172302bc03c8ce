/*
 * Turns stored or configured text into numbers and back: input that breaks a rule becomes
 * std::nullopt, and a float without a JSON form becomes "0", so callers never get a half-read
 * value.
 */
#include "runner/LevelText.h"

#include <charconv>
#include <cmath>

#include "engine/util/Format.h"

namespace {

[[nodiscard]] bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<int> LevelText::ParseInt32(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus but not a plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and then parse as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is not a digit, so "12a" yields 12 without an
    // error and only the end test rejects it.
    if (error != std::errc() || last != end) return std::nullopt;
    return value;
}

std::optional<int> LevelText::ToInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and
    // is refused.
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<int>(rounded);
}

std::string LevelText::Number(float value) {
    if (!std::isfinite(value)) return "0";
    return engine::FormatGeneral(value, 7);
}
