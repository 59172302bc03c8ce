/*
 * Turns text into a JsonValue by recursive descent. ParseValue looks at the next token without
 * consuming it and hands over to the method for that kind, which moves the lexer past the value.
 * Objects and arrays call back into ParseValue for their contents. All levels share one lexer and
 * one `errorMessage`, so a failure deep inside is seen by each container around it, and each gives
 * up its partial result and returns null.
 */
#include "core/JsonDecoder.h"

#include <climits>

#include "engine/util/Log.h"

namespace MyJson {

using Token = Lexer::Token;

JsonValue JsonDecoder::DecodeText(std::string_view text) {
    JsonDecoder decoder;
    JsonValue result = decoder.Decode(text);
    if (decoder.errorMessage) engine::Log::Debug("checkplay: json: " + *decoder.errorMessage);
    return result;
}

JsonValue JsonDecoder::Decode(std::string_view text) {
    errorMessage.reset();
    // Positions are ints; a UTF-8 text never has more 16-bit units than bytes.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        // Drops the text of an earlier Decode, so the lexer does not keep a view of it after this
        // failure.
        lexer.SetText({});
        TriggerError("Text too long");
        return JsonValue();
    }
    lexer.SetText(text);
    lexer.parseNumbersAsFloat = parseNumbersAsFloat;
    return ParseValue(0);
}

// The line is the lexer's current one, so an error has to be recorded before the lexer moves on.
void JsonDecoder::TriggerError(std::string_view message) {
    std::string formatted = "Error: '";
    formatted += message;
    formatted += "' at line ";
    formatted += std::to_string(lexer.lineNumber);
    errorMessage = std::move(formatted);
}

// `depth` counts the containers around the value: in [[1]] the outer array is parsed at depth 0,
// the inner one at 1 and the number at 2.
JsonValue JsonDecoder::ParseValue(int depth) {
    switch (lexer.LookAhead()) {
        case Token::String: {
            // Strings and numbers are read by the lexer's own parse methods, without a NextToken
            // first; the literals below have no such method and must be consumed here.
            auto text = lexer.ParseString();
            if (lexer.hasError() || !text) {
                TriggerError("Lexical error ocurred");
                return JsonValue();
            }
            return JsonValue(std::move(*text));
        }
        case Token::Number:
            return ParseNumber();
        case Token::CurlyOpen:
            return ParseObject(depth + 1);
        case Token::SquaredOpen:
            return ParseArray(depth + 1);
        case Token::True:
            lexer.NextToken();
            return JsonValue(true);
        case Token::False:
            lexer.NextToken();
            return JsonValue(false);
        case Token::Null:
            lexer.NextToken();
            return JsonValue();
        default:
            TriggerError("Unable to parse value");
            return JsonValue();
    }
}

// As float, 0.1 is stored as about 0.10000000149, because widening to double keeps the rounding of
// the float.
JsonValue JsonDecoder::ParseNumber() {
    const double number =
        parseNumbersAsFloat ? static_cast<double>(lexer.ParseFloatNumber()) : lexer.ParseDoubleNumber();
    if (lexer.hasError()) {
        TriggerError("Lexical error ocurred");
        return JsonValue();
    }
    return JsonValue(number);
}

JsonValue JsonDecoder::ParseObject(int depth) {
    // The 512th nested container still parses; the 513th stops here, before the lexer reads into
    // it.
    if (depth > kMaxNesting) {
        TriggerError("Nesting too deep");
        return JsonValue();
    }
    lexer.NextToken();  // the opening brace
    JsonObject object;
    for (;;) {
        switch (lexer.LookAhead()) {
            // Commas are skipped wherever a member could start, so {,"a":1,,} gives one member.
            case Token::Comma:
                lexer.NextToken();
                continue;
            case Token::CurlyClose:
                lexer.NextToken();
                return JsonValue(std::move(object));
            case Token::None:
                TriggerError("Invalid token");
                return JsonValue();
            default:
                break;
        }
        // Whatever the token, the member starts with its key.
        auto key = lexer.ParseString();
        if (lexer.hasError() || !key) {
            TriggerError("Lexical error ocurred");
            return JsonValue();
        }
        if (lexer.NextToken() != Token::Colon) {
            TriggerError("Invalid token; expected ':'");
            return JsonValue();
        }
        // `depth` was already raised on entering this object, so it is passed on unchanged.
        JsonValue value = ParseValue(depth);
        // A null value may be the literal null, so only the recorded error tells a failure apart.
        if (HasErrorRecorded()) return JsonValue();
        object.Set(std::move(*key), std::move(value));
    }
}

JsonValue JsonDecoder::ParseArray(int depth) {
    if (depth > kMaxNesting) {
        TriggerError("Nesting too deep");
        return JsonValue();
    }
    lexer.NextToken();  // the opening bracket
    JsonArray array;
    for (;;) {
        switch (lexer.LookAhead()) {
            // Skipped commas add no elements: [,1,,2] gives two.
            case Token::Comma:
                lexer.NextToken();
                continue;
            case Token::SquaredClose:
                lexer.NextToken();
                return JsonValue(std::move(array));
            case Token::None:
                TriggerError("Invalid token");
                return JsonValue();
            default:
                break;
        }
        JsonValue value = ParseValue(depth);
        if (HasErrorRecorded()) return JsonValue();
        array.push_back(std::move(value));
    }
}

}  // namespace MyJson
