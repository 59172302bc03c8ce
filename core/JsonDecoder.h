#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/JsonValue.h"
#include "core/Lexer.h"

namespace MyJson {

// The game's forgiving JSON reader: a recursive-descent parser over Lexer tokens. Commas are
// optional and may repeat, the first character of a key is skipped whatever it is, literals are
// matched as prefixes and text after the first value is ignored. Numbers are always finite: a run
// that does not convert, overflows (1e999) or underflows gives 0 without an error. Never throws:
// bad input gives null and records `errorMessage`; texts over INT_MAX bytes give "Text too long". Not
// thread-safe; use one decoder per thread (DecodeText makes its own).
class JsonDecoder final {
public:
    // Containers nested deeper than this make the whole result null ("Nesting too deep"): outside
    // text must not be able to exhaust the stack.
    static constexpr int kMaxNesting = 512;

    JsonDecoder() = default;
    JsonDecoder(const JsonDecoder&) = delete;
    JsonDecoder& operator=(const JsonDecoder&) = delete;

    // Decodes `text` (UTF-8) with a fresh decoder (numbers as double). On an error the message
    // is written as a debug line "checkplay: json: <message>" and the result is null.
    [[nodiscard]] static JsonValue DecodeText(std::string_view text);

    // Clears `errorMessage`, scans `text` (UTF-8) with `parseNumbersAsFloat` and returns its first
    // value; whatever follows that value is ignored. On an error: null, and `errorMessage` holds
    // "Error: '<message>' at line <n>".
    [[nodiscard]] JsonValue Decode(std::string_view text);

    // The lexer of the latest Decode.
    Lexer lexer;
    // The latest error, std::nullopt while there is none.
    std::optional<std::string> errorMessage;
    // Numbers are converted as float (sign in front only) and stored widened to double.
    bool parseNumbersAsFloat = false;

private:
    [[nodiscard]] JsonValue ParseValue(int depth);
    [[nodiscard]] JsonValue ParseObject(int depth);
    [[nodiscard]] JsonValue ParseArray(int depth);
    [[nodiscard]] JsonValue ParseNumber();
    void TriggerError(std::string_view message);
    [[nodiscard]] bool HasErrorRecorded() const { return errorMessage.has_value(); }
};

}  // namespace MyJson
