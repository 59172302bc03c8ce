#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One argument of Format. Holds a view of strings, so it must not outlive the call it is passed to.
// Integers print plainly, float and double in the 7-significant-digit general form, bool as
// "True"/"False", char as the character itself, strings as they are.
class FormatArg final {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string_view>;

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T v) : value(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : value(static_cast<std::uint64_t>(v)) {}
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(bool v) : value(v) {}
    // Refers to the caller's character, which lives for the whole Format call.
    FormatArg(const char& c) : value(std::string_view(&c, 1)) {}
    // A null pointer prints as an empty string.
    FormatArg(const char* s) : value(s ? std::string_view(s) : std::string_view()) {}
    FormatArg(const std::string& s) : value(std::string_view(s)) {}
    FormatArg(std::string_view s) : value(s) {}

    [[nodiscard]] const Value& Get() const { return value; }

private:
    Value value;
};

// Composite formatting over an argument list: "{index[,alignment][:format]}", "{{" and "}}" escapes.
// Formats: none (general form), "000" / "0.00" / "0.##" (custom digits), "F<n>" (fixed decimals,
// default 2), "N<n>" (fixed decimals with "," grouping, default 2), "D<n>" (integer digits),
// "G<n>" (general form with n significant digits, default 7). Strings and bools ignore the format.
// A placeholder that cannot be honoured (bad index, malformed, unknown format) is left in the
// output as written and a debug line is logged. Independent of the C and C++ locales; any thread.
[[nodiscard]] std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

// Format(pattern, args...) == FormatArgs(pattern, {args...}). See FormatArgs.
template <typename... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(pattern, list);
}

// The general number form with `significant` digits (clamped to 1..17): rounds to that many
// significant digits, then uses exponent notation ("1.234568E+07", "1E-05") when the decimal
// exponent is >= `significant` or <= -5, else plain decimals; trailing zeros are dropped.
// Negative zero prints "0" (no sign on a zero). NaN → "NaN", ±inf → "Infinity" / "-Infinity".
// Doubles use the same default of 7 digits as floats, so one value prints alike in either type.
[[nodiscard]] std::string FormatGeneral(double v, int significant = 7);

}  // namespace engine
