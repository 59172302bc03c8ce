/*
 * Turns a JSON number or a numeric text into an int, with both forms sharing the same finite,
 * rounding and range checks.
 */
#include "sdk/RemoteNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kalvo::sdk {
namespace {

// std::from_chars takes neither leading blanks nor a plus sign, so they are removed first: " +12 "
// gives 12, while "12a" gives none.
std::optional<double> NumberOfText(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> DocumentInt(const MyJson::JsonValue& value) {
    std::optional<double> number = value.AsNumber();
    if (!number && value.AsString()) number = NumberOfText(*value.AsString());
    // Text such as "inf" or "nan" parses as a double, so it has to be stopped here.
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // The default rounding mode rounds to nearest, ties to even.
    const double rounded = std::nearbyint(*number);
    // Checked before the cast, which is undefined for a double outside the int range.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace kalvo::sdk
