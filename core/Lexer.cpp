/*
 * Turns UTF-8 text into UTF-16 units and scans them for JSON tokens, strings and numbers. SetText
 * fills json and resets the state; after that the scanning methods share index as their cursor and
 * skip blanks before they start. LookAhead classifies a token without moving past it, NextToken
 * also advances, and ParseString and the number methods expect index at the token's first
 * character, as LookAhead leaves it. ParseString collects units in stringBuffer, spilling into
 * longText, and converts them back to UTF-8 at the end. Its failures clear success until Reset,
 * while a number that cannot be converted becomes 0.
 */
#include "core/Lexer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace MyJson {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Runs up to this length are converted from a stack copy; longer ones use a heap copy.
constexpr std::size_t kShortNumberRun = 64;

bool IsAsciiDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool IsNumberRunUnit(char16_t unit) {
    return IsAsciiDigit(unit) || unit == u'+' || unit == u'-' || unit == u'.' || unit == u'e' || unit == u'E';
}

// Gives 0 to 15, or -1 for a unit that is no hex digit, which ParseString turns into an error.
int HexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

// Invariant conversion of an ASCII number run: an optional sign in front, or (when
// `allowTrailingSign`) one at the end, then what std::from_chars reads in general format, covering
// the whole run. Overflow and underflow do not convert.
template <typename Number>
std::optional<Number> ConvertRun(std::string_view run, bool allowTrailingSign) {
    if (run.empty()) return std::nullopt;
    bool negative = false;
    // Only one sign is stripped, and the front one wins: "-5-" leaves "5-", which fails the
    // full-length check below.
    if (IsSign(run.front())) {
        negative = run.front() == '-';
        run.remove_prefix(1);
    } else if (allowTrailingSign && IsSign(run.back())) {
        negative = run.back() == '-';
        run.remove_suffix(1);
    }
    // from_chars takes a '-' of its own; a second sign must not slip through.
    if (run.empty() || !(IsAsciiDigit(run.front()) || run.front() == '.')) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
    // from_chars stops at the first character it cannot use, so "1.2.3" ends after "1.2" and "1e"
    // after "1"; comparing end rejects both.
    if (error != std::errc{} || end != run.data() + run.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// Narrows the units to chars for from_chars and maps a failed conversion to 0, so a caller cannot
// tell a malformed run from a real zero.
template <typename Number>
Number ConvertUnits(std::u16string_view units, bool allowTrailingSign) {
    std::array<char, kShortNumberRun> shortCopy{};
    std::string longCopy;
    char* ascii = shortCopy.data();
    if (units.size() > shortCopy.size()) {
        longCopy.resize(units.size());
        ascii = longCopy.data();
    }
    // Every unit of a number run is ASCII.
    for (std::size_t i = 0; i < units.size(); ++i)
        ascii[i] = static_cast<char>(units[i]);
    return ConvertRun<Number>(std::string_view(ascii, units.size()), allowTrailingSign).value_or(Number{0});
}

// Writes `code` as UTF-8 at `out`; returns the position after it.
char* WriteCodePoint(char32_t code, char* out) {
    // The caller must have room for up to four bytes. U+20AC takes the three-byte branch and
    // becomes E2 82 AC.
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point starting at units[i] and how many units it takes; a lone surrogate reads as U+FFFD.
char32_t CodePointAt(std::u16string_view units, std::size_t i, std::size_t& taken) {
    const char16_t unit = units[i];
    taken = 1;
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
        taken = 2;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00);
    }
    return kReplacement;
}

// The limits must match the branches of WriteCodePoint: AppendUtf8 allocates by this length and
// then writes without bounds checks.
std::size_t Utf8Length(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

}  // namespace

bool IsWhiteSpace(char16_t unit) noexcept {
    if (unit == u' ' || (unit >= 0x09 && unit <= 0x0D)) return true;
    if (unit < 0x85) return false;
    switch (unit) {
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return unit >= 0x2000 && unit <= 0x200A;
    }
}

void Utf8ToUtf16(std::string_view text, std::u16string& out) {
    // Each byte yields at most one unit, so the text's length bounds the result.
    out.resize(text.size());
    // Plain char may be signed, which would make lead bytes negative and pass them as ASCII.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII are the common case.
        while (i < size && bytes[i] < 0x80)
            out[written++] = bytes[i++];
        if (i == size) break;
        const unsigned char lead = bytes[i];
        // Length and the allowed range of the second byte (excludes overlongs, surrogates, > U+10FFFF).
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Bytes 80 to C1 and F5 to FF cannot start a sequence; they leave length at 0 and are
        // replaced one by one below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            out[written++] = kReplacement;
            ++i;
            continue;
        }
        // Strips the length marker from the lead: for three bytes the mask is 0xFF >> 4 = 0x0F, so
        // E2 contributes 2.
        char32_t code = lead & (0xFF >> (length + 1));
        int taken = 1;
        bool valid = true;
        for (; taken < length; ++taken) {
            const bool inRange = i + taken < size && (taken == 1 ? IsContinuation(bytes[i + taken], low, high)
                                                                 : IsContinuation(bytes[i + taken]));
            // The offending byte is not counted in taken, so it is read afresh: E2 82 41 gives one
            // U+FFFD and then 'A'.
            if (!inRange) {
                valid = false;
                break;
            }
            code = (code << 6) | (bytes[i + taken] & 0x3F);
        }
        i += taken;
        if (!valid) {
            out[written++] = kReplacement;
        } else if (code < 0x10000) {
            out[written++] = static_cast<char16_t>(code);
        } else {
            // Four bytes become two units here, still within the size reserved above.
            code -= 0x10000;
            out[written++] = static_cast<char16_t>(0xD800 + (code >> 10));
            out[written++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    out.resize(written);
}

void AppendUtf8(std::u16string_view units, std::string& out) {
    // Measure first so the result is allocated once, at its exact size.
    std::size_t length = 0;
    for (std::size_t i = 0, taken = 0; i < units.size(); i += taken) {
        // Both branches set taken, which drives the loop step: 1, or 2 for a surrogate pair.
        length += units[i] < 0x80 ? (taken = 1) : Utf8Length(CodePointAt(units, i, taken));
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    char* write = out.data() + start;
    for (std::size_t i = 0, taken = 0; i < units.size(); i += taken) {
        if (units[i] < 0x80) {
            *write++ = static_cast<char>(units[i]);
            taken = 1;
        } else {
            write = WriteCodePoint(CodePointAt(units, i, taken), write);
        }
    }
}

Lexer::Lexer(std::string_view text) {
    SetText(text);
}

void Lexer::SetText(std::string_view text) {
    // The decoder refuses longer texts; positions are ints.
    assert(text.size() <= static_cast<std::size_t>(INT_MAX));
    // The result never has more units than text has bytes, so the limit above holds for index as
    // well.
    Utf8ToUtf16(text, json);
    Reset();
}

// Leaves json and parseNumbersAsFloat alone, so the same text can be scanned again from the start.
void Lexer::Reset() {
    index = 0;
    lineNumber = 1;
    success = true;
}

void Lexer::SkipWhiteSpaces() {
    const int size = static_cast<int>(json.size());
    for (; index < size; ++index) {
        const char16_t unit = json[index];
        // Token characters are far more common than blanks between tokens.
        if (unit > u' ' && unit < 0x85) break;
        // Only line feeds count, so CR LF is one line. ParseString does not count those inside a
        // string.
        if (unit == u'\n') ++lineNumber;
        if (!IsWhiteSpace(unit)) break;
    }
}

Lexer::Token Lexer::LookAhead() {
    SkipWhiteSpaces();
    // TokenAt advances this copy, so index moves past blanks only.
    int position = index;
    return TokenAt(position);
}

Lexer::Token Lexer::NextToken() {
    SkipWhiteSpaces();
    return TokenAt(index);
}

bool Lexer::MatchesAt(int position, std::u16string_view literal) const {
    // position must not exceed the size, or the unsigned subtraction would wrap; TokenAt returns
    // before calling this at the end of the text.
    return json.size() - static_cast<std::size_t>(position) >= literal.size() &&
           std::u16string_view(json).substr(position, literal.size()) == literal;
}

// Moves position only when a token is recognised. None stands for both the end of the text and an
// unknown character, which a caller can tell apart by comparing the position with the size.
Lexer::Token Lexer::TokenAt(int& position) const {
    if (position >= static_cast<int>(json.size())) return Token::None;
    switch (json[position]) {
        case u'"':
            ++position;
            return Token::String;
        case u',':
            ++position;
            return Token::Comma;
        case u':':
            ++position;
            return Token::Colon;
        case u'[':
            ++position;
            return Token::SquaredOpen;
        case u']':
            ++position;
            return Token::SquaredClose;
        case u'{':
            ++position;
            return Token::CurlyOpen;
        case u'}':
            ++position;
            return Token::CurlyClose;
        default:
            break;
    }
    if (json[position] == u'-' || IsAsciiDigit(json[position])) {
        ++position;
        return Token::Number;
    }
    if (MatchesAt(position, u"false")) {
        position += 5;
        return Token::False;
    }
    if (MatchesAt(position, u"true")) {
        position += 4;
        return Token::True;
    }
    if (MatchesAt(position, u"null")) {
        position += 4;
        return Token::Null;
    }
    return Token::None;
}

// Alternates between copying plain runs and handling the one unit that stopped the run: a quote
// ends the string, an escape is decoded, and a plain unit means the buffer was full.
std::optional<std::string> Lexer::ParseString() {
    SkipWhiteSpaces();
    const int size = static_cast<int>(json.size());
    const char16_t* text = json.data();
    // At the end of the text index + 1 would lie past it; clamping lets the loop report an
    // unterminated string.
    int position = std::min(index + 1, size);  // past the opening character, whatever it is
    int filled = 0;
    bool spilled = false;
    for (;;) {
        // Copy the run of plain units up to the next quote, backslash or full buffer in one go.
        int run = position;
        const int runEnd = position + std::min(size - position, kBufferSize - filled);
        while (run < runEnd && text[run] != u'"' && text[run] != u'\\')
            ++run;
        std::copy(text + position, text + run, stringBuffer.data() + filled);
        filled += run - position;
        position = run;
        if (position >= size) {
            index = size;
            success = false;
            return std::nullopt;
        }
        char16_t unit = text[position++];
        if (unit == u'"') break;
        if (unit == u'\\') {
            if (position >= size) continue;  // reported as unterminated on the next round
            const char16_t escaped = text[position++];
            switch (escaped) {
                case u'"':
                case u'\\':
                case u'/':
                    unit = escaped;
                    break;
                case u'b':
                    unit = 8;
                    break;
                case u'f':
                    unit = 12;
                    break;
                case u'n':
                    unit = 10;
                    break;
                case u'r':
                    unit = 13;
                    break;
                case u't':
                    unit = 9;
                    break;
                case u'u': {
                    if (size - position < 4) {
                        // Points just after the 'u', where the digits should have begun.
                        index = position;
                        success = false;
                        return std::nullopt;
                    }
                    int code = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int digit = HexValue(text[position + k]);
                        if (digit < 0) {
                            index = position;
                            success = false;
                            return std::nullopt;
                        }
                        code = code * 16 + digit;
                    }
                    position += 4;
                    // A surrogate half is stored as is; AppendUtf8 later joins an escaped D83D
                    // followed by DE00 into U+1F600.
                    unit = static_cast<char16_t>(code);
                    break;
                }
                default:
                    continue;  // an unknown escape drops both characters
            }
        }
        // Spilling waits until a unit needs the space, so a string of exactly 4096 units is
        // converted straight from stringBuffer.
        if (filled == kBufferSize) {
            // longText may still hold the previous long string.
            if (!spilled) longText.clear();
            longText.append(stringBuffer.data(), filled);
            spilled = true;
            filled = 0;
        }
        stringBuffer[filled++] = unit;
    }
    index = position;
    std::string result;
    if (!spilled) {
        AppendUtf8(std::u16string_view(stringBuffer.data(), filled), result);
    } else {
        longText.append(stringBuffer.data(), filled);
        AppendUtf8(longText, result);
    }
    return result;
}

// Takes characters by kind and leaves their order to ConvertRun, so "1-2" is consumed whole and
// converts to 0. The view points into json and is good only until the next SetText.
std::u16string_view Lexer::NumberRun() {
    SkipWhiteSpaces();
    const int start = index;
    const int size = static_cast<int>(json.size());
    while (index < size && IsNumberRunUnit(json[index]))
        ++index;
    return std::u16string_view(json).substr(start, index - start);
}

double Lexer::ParseDoubleNumber() {
    // A trailing sign is allowed here, so "5-" gives -5.
    return ConvertUnits<double>(NumberRun(), true);
}

float Lexer::ParseFloatNumber() {
    // Converts straight to float: 1e39 overflows and gives 0, unlike ToFloat, which would clamp
    // it.
    return ConvertUnits<float>(NumberRun(), false);
}

}  // namespace MyJson
