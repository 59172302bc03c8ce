#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace MyJson {

// Character-level scanning for JsonDecoder. The UTF-8 text is converted once into 16-bit units
// (UTF-16; each invalid UTF-8 sequence becomes U+FFFD) and scanned by index. Not thread-safe; one
// lexer per decoder.
class Lexer final {
public:
    enum class Token {
        None = 0,
        Null = 1,
        True = 2,
        False = 3,
        Colon = 4,
        Comma = 5,
        String = 6,
        Number = 7,
        CurlyOpen = 8,
        CurlyClose = 9,
        SquaredOpen = 10,
        SquaredClose = 11,
    };

    // Size of the reused string buffer, in 16-bit units.
    static constexpr int kBufferSize = 4096;

    // An empty text.
    Lexer() = default;
    // Converts `text` (UTF-8) and resets.
    explicit Lexer(std::string_view text);
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // Replaces the text with `text` (UTF-8), reusing storage, and resets.
    void SetText(std::string_view text);
    // Position 0, line 1, no error.
    void Reset();
    // True after a lexical error (an unterminated string or a bad "\u" escape).
    [[nodiscard]] bool hasError() const { return !success; }

    // Skips white space (Unicode White_Space), counting line feeds in `lineNumber`.
    void SkipWhiteSpaces();
    // The next token without consuming it (blanks before it are consumed).
    [[nodiscard]] Token LookAhead();
    // Consumes and returns the next token. A String or Number token consumes only its first
    // character; the literals true, false and null are matched as lower-case prefixes.
    Token NextToken();

    // Scans a string: skips blanks and the opening character (whatever it is), then reads up to
    // the closing double quote, decoding escapes. Returns UTF-8, surrogate pairs combined and lone
    // surrogates as U+FFFD. On an unterminated string or a bad "\u" escape: sets `success` false and
    // returns std::nullopt.
    std::optional<std::string> ParseString();
    // Scans a number run (digits, '+', '-', '.', 'e', 'E') and converts it invariantly: one sign
    // in front or at the end, a decimal point, an exponent. A run that does not convert, or whose
    // value overflows the double range, gives 0; an underflow gives 0. Never sets an error.
    double ParseDoubleNumber();
    // As ParseDoubleNumber, converted to float, with a sign accepted in front only; a value beyond
    // the float range gives 0.
    float ParseFloatNumber();

    // Position of the next unit in `json`.
    int index = 0;
    // The text as 16-bit units.
    std::u16string json;
    // Reused for every string; only longer strings spill into a growing text.
    std::array<char16_t, kBufferSize> stringBuffer{};
    // True until a lexical error.
    bool success = true;
    // 1-based line of the position, counted from line feeds between tokens.
    int lineNumber = 1;
    // Copied from the decoder: numbers are scanned as float instead of double.
    bool parseNumbersAsFloat = false;

private:
    [[nodiscard]] Token TokenAt(int& position) const;
    [[nodiscard]] std::u16string_view NumberRun();
    [[nodiscard]] bool MatchesAt(int position, std::u16string_view literal) const;

    // Scratch for long strings; kept to reuse its capacity.
    std::u16string longText;
};

// Unicode White_Space on one 16-bit unit.
[[nodiscard]] bool IsWhiteSpace(char16_t unit) noexcept;

// UTF-8 to UTF-16 into `out` (replaced). Each maximal invalid subsequence becomes one U+FFFD.
void Utf8ToUtf16(std::string_view text, std::u16string& out);

// UTF-16 units to UTF-8 appended to `out`. Surrogate pairs are combined; a lone surrogate becomes
// U+FFFD.
void AppendUtf8(std::u16string_view units, std::string& out);

}  // namespace MyJson
