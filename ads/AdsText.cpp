/*
 * Turns pieces of configuration text into numbers and lists without throwing: text that does not
 * fit gives an empty optional. Both number readers let std::from_chars convert and then require
 * that it consumed the whole text. ParseJsonNumber first walks the grammar by hand, because
 * from_chars alone accepts forms that JSON forbids, such as "01" or "inf".
 */
#include "ads/AdsText.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kalvo::sdk {
namespace {

bool IsSpace(char c) {
    // The cast matters: std::isspace is undefined for a negative char, which bytes of non-ASCII
    // text can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Advances `i` over a run of digits; false when there is none.
bool Digits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i > start;
}

}  // namespace

std::optional<int> AdsText::ParseInt32(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so it is removed first and "+12" reads as
    // 12.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check turns away text with a valid start, such as "1.5" or "12 7", where conversion
    // stops early without an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The items are views into `text`, so its storage must outlive them. "a,,b" gives "a", "" and "b";
// an empty text gives one empty item, not an empty list.
std::vector<std::string_view> AdsText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<double> AdsText::ParseJsonNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '0') {
        // A leading zero ends the integer part, so in "01" the 1 is left over and the full-length
        // check below rejects it.
        ++i;
    } else if (!Digits(text, i)) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!Digits(text, i)) return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!Digits(text, i)) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On a range error from_chars leaves `value` unchanged, so the result is chosen from the text
    // itself.
    if (error == std::errc::result_out_of_range) {
        // A tiny magnitude ("1e-999") is zero; a huge one ("1e999") lies beyond every 32-bit integer.
        const std::size_t e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') return 0.0;
        return text.starts_with('-') ? -std::numeric_limits<double>::max()
                                     : std::numeric_limits<double>::max();
    }
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kalvo::sdk
