#include "engine/util/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Larger digit counts or widths are treated as a malformed placeholder rather than allocated.
constexpr int kMaxDigits = 99;
constexpr int kMaxAlignment = 10000;

// How a number is laid out once its decimal digits are known.
struct Layout {
    int minIntegerDigits = 1;
    int decimals = 0;          // fraction digits always shown
    int optionalDecimals = 0;  // further fraction digits shown unless they are trailing zeros
    bool group = false;        // "," every three integer digits
    bool integerOnly = false;  // "D<n>": not valid for float and double
};

// What the text after ':' asks for: the general form (with its digit count) or a layout.
struct NumberFormat {
    int generalDigits = 7;
    std::optional<Layout> layout;
};

std::string ToDigits(std::uint64_t v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

// Parses a non-negative decimal count; std::nullopt when not all digits or above `max`.
std::optional<int> ParseCount(std::string_view text, int max) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// Custom digit patterns built from '0', '#', ',' and one '.': "000", "0.00", "#,##0.#".
std::optional<Layout> ParseCustom(std::string_view format) {
    const auto dot = format.find('.');
    const std::string_view integer = format.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : format.substr(dot + 1);
    if (integer.find_first_not_of("0#,") != std::string_view::npos) return std::nullopt;
    if (fraction.find_first_not_of("0#") != std::string_view::npos) return std::nullopt;
    Layout layout;
    layout.group = integer.find(',') != std::string_view::npos;
    const auto firstZero = integer.find('0');
    layout.minIntegerDigits = 0;
    if (firstZero != std::string_view::npos) {
        layout.minIntegerDigits = static_cast<int>(
            std::count_if(integer.begin() + firstZero, integer.end(), [](char c) { return c != ','; }));
    }
    const auto lastZero = fraction.rfind('0');
    layout.decimals = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
    layout.optionalDecimals = static_cast<int>(fraction.size()) - layout.decimals;
    if (layout.minIntegerDigits > kMaxDigits || fraction.size() > kMaxDigits) return std::nullopt;
    return layout;
}

// Standard ("F2", "N0", "D5", "G3") or custom formats; std::nullopt when unknown.
std::optional<NumberFormat> ParseNumberFormat(std::string_view format) {
    NumberFormat result;
    if (format.empty()) return result;
    const char kind = static_cast<char>(format[0] & ~0x20);  // upper case for letters
    const std::string_view countText = format.substr(1);
    const bool standard = kind == 'F' || kind == 'N' || kind == 'D' || kind == 'G';
    if (!standard) {
        auto custom = ParseCustom(format);
        if (!custom) return std::nullopt;
        result.layout = custom;
        return result;
    }
    std::optional<int> count = countText.empty() ? std::optional<int>(-1) : ParseCount(countText, kMaxDigits);
    if (!count) return std::nullopt;
    if (kind == 'G') {
        result.generalDigits = *count <= 0 ? 7 : *count;
        return result;
    }
    Layout layout;
    if (kind == 'D') {
        layout.minIntegerDigits = std::max(*count, 1);
        layout.integerOnly = true;
    } else {
        layout.decimals = *count < 0 ? 2 : *count;
        layout.group = kind == 'N';
    }
    result.layout = layout;
    return result;
}

// Joins sign, integer digits and fraction digits under `layout`. A result whose digits are all
// zero carries no sign, matching FormatGeneral's "0" for negative zero.
std::string Assemble(bool negative, std::string integer, std::string fraction, const Layout& layout) {
    while (static_cast<int>(fraction.size()) > layout.decimals && fraction.back() == '0')
        fraction.pop_back();
    if (integer == "0" && layout.minIntegerDigits == 0) integer.clear();
    if (static_cast<int>(integer.size()) < layout.minIntegerDigits) {
        integer.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - integer.size(), '0');
    }
    if (layout.group) {
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(at, 1, ',');
    }
    const bool allZero = (integer + fraction).find_first_not_of("0,") == std::string::npos;
    std::string out = negative && !allZero ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string FormatInteger(bool negative, std::uint64_t magnitude, const NumberFormat& format) {
    if (!format.layout) return (negative ? "-" : "") + ToDigits(magnitude);
    const Layout& layout = *format.layout;
    return Assemble(negative, ToDigits(magnitude), std::string(layout.decimals, '0'), layout);
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Extra digits asked of std::to_chars before rounding by hand. A double that is not exactly halfway
// differs from the halfway point within about 17 significant digits, so with these extra digits a
// dropped part that starts with '5' is at or above one half, never a rounded-up 0.4999….
constexpr int kGuardDigits = 25;

// Keeps the first `keep` digits, rounding half away from zero (as .NET number formatting does).
// Returns true when the carry added a leading digit ("999" → "1000").
bool RoundDigits(std::string& digits, std::size_t keep) {
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep, '0');
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(0, 1, '1');
    return true;
}

std::string FormatFixed(double v, const Layout& layout) {
    if (!std::isfinite(v)) return NonFinite(v);
    // 309 integer digits, a point and up to 2 * kMaxDigits + kGuardDigits decimals fit.
    char buf[600];
    const int precision = layout.decimals + layout.optionalDecimals;
    auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, precision + kGuardDigits)
            .ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const auto dot = text.find('.');
    std::string digits(text.substr(0, dot));
    const std::size_t integerDigits = digits.size();
    digits.append(text.substr(dot + 1));
    const bool carry = RoundDigits(digits, integerDigits + static_cast<std::size_t>(precision));
    const std::size_t split = integerDigits + (carry ? 1 : 0);
    return Assemble(std::signbit(v), digits.substr(0, split), digits.substr(split), layout);
}

// Formats one value; std::nullopt when the format does not apply to it.
std::optional<std::string> FormatValue(const FormatArg::Value& value, std::string_view formatText) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return std::string(*text);
    if (const auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "True" : "False");
    const auto format = ParseNumberFormat(formatText);
    if (!format) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        const auto magnitude = *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        return FormatInteger(*i < 0, magnitude, *format);
    }
    if (const auto* u = std::get_if<std::uint64_t>(&value)) return FormatInteger(false, *u, *format);
    const double real =
        std::holds_alternative<float>(value) ? std::get<float>(value) : std::get<double>(value);
    if (!format->layout) return FormatGeneral(real, format->generalDigits);
    if (format->layout->integerOnly) return std::nullopt;
    return FormatFixed(real, *format->layout);
}

// Number of code points, so alignment pads UTF-8 text by characters rather than bytes.
int CodePoints(std::string_view text) {
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The parts of "index[,alignment][:format]".
struct Placeholder {
    std::size_t index = 0;
    int alignment = 0;
    std::string_view format;
};

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

std::optional<Placeholder> ParsePlaceholder(std::string_view body) {
    Placeholder result;
    const auto colon = body.find(':');
    if (colon != std::string_view::npos) result.format = body.substr(colon + 1);
    std::string_view head = body.substr(0, colon);
    const auto digitsEnd = std::min(head.find_first_not_of("0123456789"), head.size());
    const auto index = ParseCount(head.substr(0, digitsEnd), 1'000'000);
    if (!index) return std::nullopt;
    result.index = static_cast<std::size_t>(*index);
    head = SkipSpaces(head.substr(digitsEnd));
    if (head.empty()) return result;
    if (head.front() != ',') return std::nullopt;
    head = SkipSpaces(head.substr(1));
    const bool left = !head.empty() && head.front() == '-';
    if (left) head.remove_prefix(1);
    const auto widthEnd = std::min(head.find_first_not_of("0123456789"), head.size());
    const auto width = ParseCount(head.substr(0, widthEnd), kMaxAlignment);
    if (!width || !SkipSpaces(head.substr(widthEnd)).empty()) return std::nullopt;
    result.alignment = left ? -*width : *width;
    return result;
}

// Limits on what one call logs, so a long or hostile pattern costs time in proportion to its size:
// each line quotes at most this much of the pattern, and only the first few problems get a line.
constexpr std::size_t kMaxQuotedPattern = 80;
constexpr int kMaxLoggedProblems = 8;

// Logs the problems of one FormatArgs call.
class ProblemLog final {
public:
    explicit ProblemLog(std::string_view pattern) : pattern(pattern) {}
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;
    ~ProblemLog() {
        if (count > kMaxLoggedProblems)
            Log::Debug("format: " + std::to_string(count - kMaxLoggedProblems) + " more problems in " +
                       Quote(pattern));
    }

    void Add(std::string_view what, std::string_view placeholder) {
        if (++count > kMaxLoggedProblems) return;
        std::string line = "format: ";
        line.append(what).append(" ").append(Quote(placeholder)).append(" in ").append(Quote(pattern));
        Log::Debug(line);
    }

private:
    static std::string Quote(std::string_view text) {
        if (text.size() <= kMaxQuotedPattern) return "\"" + std::string(text) + "\"";
        return "\"" + std::string(text.substr(0, kMaxQuotedPattern)) + "\"... (" +
               std::to_string(text.size()) + " bytes)";
    }

    std::string_view pattern;
    int count = 0;
};

// Appends the rendering of one "{…}" (given whole) or, when it cannot be honoured, the text itself.
void Render(std::string_view whole, std::span<const FormatArg> args, ProblemLog& problems, std::string& out) {
    const auto placeholder = ParsePlaceholder(whole.substr(1, whole.size() - 2));
    if (!placeholder) {
        problems.Add("malformed placeholder", whole);
        out += whole;
        return;
    }
    if (placeholder->index >= args.size()) {
        problems.Add("no argument (" + std::to_string(args.size()) + " given) for", whole);
        out += whole;
        return;
    }
    auto text = FormatValue(args[placeholder->index].Get(), placeholder->format);
    if (!text) {
        problems.Add("unsupported format in", whole);
        out += whole;
        return;
    }
    const int pad = std::abs(placeholder->alignment) - CodePoints(*text);
    if (pad > 0 && placeholder->alignment > 0) out.append(static_cast<std::size_t>(pad), ' ');
    out += *text;
    if (pad > 0 && placeholder->alignment < 0) out.append(static_cast<std::size_t>(pad), ' ');
}

}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    ProblemLog problems(pattern);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
        } else if (c == '{') {
            const auto close = pattern.find('}', i + 1);
            if (close == std::string_view::npos) {
                problems.Add("unclosed placeholder", pattern.substr(i));
                out += pattern.substr(i);
                break;
            }
            Render(pattern.substr(i, close - i + 1), args, problems, out);
            i = close + 1;
        } else {
            if (c == '}') problems.Add("lone closing brace at", pattern.substr(i, 1));
            out += c;
            ++i;
        }
    }
    return out;
}

std::string FormatGeneral(double v, int significant) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (v == 0) return "0";
    significant = std::clamp(significant, 1, 17);
    // Scientific digits "d.dddd…e±xx" with guard digits, then one rounding to `significant` digits.
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             significant - 1 + kGuardDigits)
                   .ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    if (RoundDigits(digits, static_cast<std::size_t>(significant))) {
        ++exponent;
        digits.pop_back();
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = v < 0 ? "-" : "";
    if (exponent >= significant || exponent <= -5) {
        out += digits[0];
        if (digits.size() > 1) out.append(".").append(digits, 1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out.append(digits).append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits).append(".").append(digits, integerDigits);
        }
    }
    return out;
}

}  // namespace engine
