/*
 * Fixes the behaviour of a lenient JSON decoder, its lexer, the value tree it returns and the
 * conversions to int and float. Most inputs come from tables: the text is decoded, the tree is
 * written back by Describe and compared as text, and the expected error is searched in the
 * decoder's message. The remaining tests cover nesting depth, strings longer than the lexer's
 * buffer, state kept by a reused decoder, and reading or copying values.
 */
#include "core/JsonDecoder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/JsonValue.h"
#include "core/Lexer.h"
#include "engine/util/Log.h"

namespace MyJson {
namespace {

// Compact text of a value, for comparing whole trees: numbers in shortest round-trip form,
// strings quoted without escaping, objects in iteration order.
std::string Describe(const JsonValue& value) {
    if (value.IsNull()) return "null";
    if (auto flag = value.AsBool()) return *flag ? "true" : "false";
    if (auto number = value.AsNumber()) {
        char text[64];
        // Without a format argument to_chars writes the shortest text that reads back to the same
        // double, at most 24 characters. It adds no terminator, so the string is built from the
        // end pointer.
        auto [end, error] = std::to_chars(text, text + sizeof text, *number);
        EXPECT_EQ(error, std::errc{});
        return std::string(text, end);
    }
    if (const std::string* text = value.AsString()) return "\"" + *text + "\"";
    std::string out;
    if (const JsonArray* array = value.AsArray()) {
        out = "[";
        // The text holds only the opening bracket before the first element, so a size above 1
        // means that a comma is due.
        for (const JsonValue& element : *array)
            out += (out.size() > 1 ? "," : "") + Describe(element);
        return out + "]";
    }
    out = "{";
    // Objects come last and are dereferenced without a test, so each other shape must have
    // returned above; a new kind of value needs its own branch before this loop.
    for (const auto& [key, member] : *value.AsObject()) {
        out += (out.size() > 1 ? ",\"" : "\"") + key + "\":" + Describe(member);
    }
    return out + "}";
}

struct DecodeCase {
    // Also becomes the last part of the gtest name, so it must be unique within its suite and free
    // of spaces and punctuation.
    const char* name;
    std::string input;
    std::string expected;  // Describe() of the result
    std::string error;     // the message inside errorMessage; empty when none is expected
};

// gtest finds this overload by argument-dependent lookup and prints the case name for a failing
// parameter instead of its raw contents.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesExpectedValueAndError) {
    const DecodeCase& c = GetParam();
    JsonDecoder decoder;
    const JsonValue result = decoder.Decode(c.input);
    EXPECT_EQ(Describe(result), c.expected);
    if (c.error.empty()) {
        // The message is dereferenced only when the expectation fails, and in that case it has a
        // value.
        EXPECT_FALSE(decoder.errorMessage.has_value()) << *decoder.errorMessage;
    } else {
        ASSERT_TRUE(decoder.errorMessage.has_value());
        // The surrounding quotes are part of the search, so 'Invalid token' does not match the
        // longer message that goes on with "; expected ':'".
        EXPECT_NE(decoder.errorMessage->find("'" + c.error + "'"), std::string::npos)
            << *decoder.errorMessage;
    }
}

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacementUtf8 = "\xEF\xBF\xBD";

// Commas are optional and may repeat, but a missing closer or an unknown word turns the whole
// result into null, however deep it sits. The character that opens a key is skipped unseen once it
// forms a token: {1a":1 reads the key a, whereas in {1:2} the 1 counts as the opener and the key
// runs to the end of the text without a closing quote, which is a lexical error. The same misspelt
// word is reported differently inside an array and on its own.
INSTANTIATE_TEST_SUITE_P(
    Structure, DecodeTest,
    testing::Values(
        DecodeCase{"RepeatedAndTrailingCommasInArray", "[1,,2,]", "[1,2]", ""},
        DecodeCase{"CommasAroundObjectMembers", "{,\"a\":1,,\"b\":2,}", "{\"a\":1,\"b\":2}", ""},
        DecodeCase{"MembersWithoutCommas", "{\"a\":1 \"b\":[1 2 3]}", "{\"a\":1,\"b\":[1,2,3]}", ""},
        DecodeCase{"DuplicateKeyKeepsFirstPosition", "{\"a\":1,\"b\":3,\"a\":2}", "{\"a\":2,\"b\":3}", ""},
        DecodeCase{"TrailingTextIgnored", "{\"a\":1} and more ]]", "{\"a\":1}", ""},
        DecodeCase{"KeyOpenerSkippedWhateverItIs", "{1a\":1,[b\":2}", "{\"a\":1,\"b\":2}", ""},
        DecodeCase{"UnquotedKey", "{a:1}", "null", "Invalid token"},
        DecodeCase{"UnquotedDigitKey", "{1:2}", "null", "Lexical error ocurred"},
        DecodeCase{"KeyWithoutColon", "{\"a\" 1}", "null", "Invalid token; expected ':'"},
        DecodeCase{"KeyAtEnd", "{\"a\"}", "null", "Invalid token; expected ':'"},
        DecodeCase{"UnclosedObject", "{\"a\":1", "null", "Invalid token"},
        DecodeCase{"UnclosedArray", "[1,2", "null", "Invalid token"},
        DecodeCase{"MisspeltLiteralInArray", "[tru]", "null", "Invalid token"},
        DecodeCase{"MisspeltLiteralAlone", "tru", "null", "Unable to parse value"},
        DecodeCase{"LiteralFollowedByLetters", "trueabc", "true", ""},
        DecodeCase{"LiteralsAsPrefixes", "[truefalse null]", "[true,false,null]", ""},
        DecodeCase{"UpperCaseLiteral", "True", "null", "Unable to parse value"},
        DecodeCase{"ColonAsValue", "[1,:]", "null", "Unable to parse value"},
        DecodeCase{"EmptyText", "", "null", "Unable to parse value"},
        DecodeCase{"OnlyBlanks", " \n\t ", "null", "Unable to parse value"},
        DecodeCase{"NestedErrorNullsEveryLevel", "{\"a\":[{\"b\":[1,tru]}]}", "null", "Invalid token"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number is first collected as a run of digits, signs, points and exponent letters and then
// converted as a whole. A run that does not convert gives 0 without an error, as 1-2 and 1e999 do.
// One trailing sign is accepted as the sign of the number, so 5- is -5, but -5- has two and gives
// 0. A run cannot start with a plus or a point. In LongRun, 400 ones are about 1.11e399, too large
// for a double until the exponent -398 brings the value to 11.11.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DecodeTest,
    testing::Values(DecodeCase{"Exponent", "-1.5e3", "-1500", ""},
                    DecodeCase{"UpperExponent", "2E-2", "0.02", ""},
                    DecodeCase{"SignInsideRun", "1-2", "0", ""},
                    DecodeCase{"LeadingPlus", "+1", "null", "Unable to parse value"},
                    DecodeCase{"LeadingPoint", ".5", "null", "Unable to parse value"},
                    DecodeCase{"TrailingSign", "5-", "-5", ""}, DecodeCase{"TrailingPlus", "[5+]", "[5]", ""},
                    DecodeCase{"TrailingSignAfterExponent", "1e3-", "-1000", ""},
                    DecodeCase{"SignsAtBothEnds", "-5-", "0", ""}, DecodeCase{"DoubleSign", "--5", "0", ""},
                    DecodeCase{"MinusAlone", "[-]", "[0]", ""}, DecodeCase{"TwoPoints", "1.2.3", "0", ""},
                    DecodeCase{"ExponentWithoutDigits", "1e", "0", ""},
                    DecodeCase{"PointWithoutFraction", "5.", "5", ""},
                    DecodeCase{"PointAfterMinus", "-.5", "-0.5", ""},
                    DecodeCase{"OverflowDoesNotConvert", "[1e999,-1e999]", "[0,0]", ""},
                    DecodeCase{"UnderflowGivesZero", "1e-999", "0", ""},
                    DecodeCase{"LongRun", std::string(400, '1') + "e-398", "11.11111111111111", ""},
                    DecodeCase{"RunStopsAtOtherCharacters", "[12ab]", "null", "Invalid token"},
                    DecodeCase{"LargestFinite", "1.7976931348623157e308", "1.7976931348623157e+308", ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Strings, DecodeTest,
    testing::Values(
        DecodeCase{"UnicodeEscape", "\"\\u0041\"", "\"A\"", ""},
        DecodeCase{"SimpleEscapes", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\"\\/\b\f\n\r\t\"", ""},
        DecodeCase{"UnknownEscapeDropped", "\"a\\qb\"", "\"ab\"", ""},
        DecodeCase{"EscapeAtEnd", "\"ab\\", "null", "Lexical error ocurred"},
        DecodeCase{"ShortUnicodeEscape", "\"\\u41\"", "null", "Lexical error ocurred"},
        DecodeCase{"NonHexUnicodeEscape", "\"\\u00zz\"", "null", "Lexical error ocurred"},
        DecodeCase{"BadEscapeInKey", "{\"\\uXYZW\":1}", "null", "Lexical error ocurred"},
        DecodeCase{"UnicodeEscapeToUtf8", "\"\\u00e9\\u20AC\"", "\"\xC3\xA9\xE2\x82\xAC\"", ""},
        DecodeCase{"SurrogatePairEscapes", "\"\\uD83D\\uDE00\"", "\"\xF0\x9F\x98\x80\"", ""},
        DecodeCase{"LoneHighSurrogate", "\"\\uD800\"", "\"" + kReplacementUtf8 + "\"", ""},
        DecodeCase{"HighSurrogateThenLetter", "\"\\uD83Dx\"", "\"" + kReplacementUtf8 + "x\"", ""},
        DecodeCase{"LoneLowSurrogate", "\"\\uDE00\\uD83D\"",
                   "\"" + kReplacementUtf8 + kReplacementUtf8 + "\"", ""},
        DecodeCase{"RawUtf8Kept", "\"h\xC3\xA9 \xF0\x9F\x98\x80\"", "\"h\xC3\xA9 \xF0\x9F\x98\x80\"", ""},
        DecodeCase{"ControlCharactersCopied", "\"a\nb\x01\"", "\"a\nb\x01\"", ""},
        DecodeCase{"Unterminated", "\"abc", "null", "Lexical error ocurred"},
        DecodeCase{"UnterminatedInArray", "[\"abc", "null", "Lexical error ocurred"},
        DecodeCase{"UnterminatedValueInObject", "{\"a\":\"abc}", "null", "Lexical error ocurred"},
        DecodeCase{"UnterminatedKey", "{\"abc:1}", "null", "Lexical error ocurred"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sequence cut short gives one replacement character for the part that was valid so far. Where
// the second byte is already impossible, as in an encoded surrogate, an overlong form or a value
// beyond U+10FFFF, each byte is replaced separately: ED A0 80 gives three. Unicode blanks such as
// U+00A0 and U+3000 are skipped between tokens, but U+FEFF, U+200B and U+001C are not. Some
// literals are split because a hex escape would otherwise swallow a following hex digit such as b.
INSTANTIATE_TEST_SUITE_P(
    Encoding, DecodeTest,
    testing::Values(
        DecodeCase{"InvalidByte",
                   "\"a\xFF"
                   "b\"",
                   "\"a" + kReplacementUtf8 + "b\"", ""},
        DecodeCase{"TruncatedSequence", "\"\xE2\x82\"", "\"" + kReplacementUtf8 + "\"", ""},
        DecodeCase{"TruncatedFourByte", "\"\xF0\x9F\x98\"", "\"" + kReplacementUtf8 + "\"", ""},
        DecodeCase{"EncodedSurrogate", "\"\xED\xA0\x80\"",
                   "\"" + kReplacementUtf8 + kReplacementUtf8 + kReplacementUtf8 + "\"", ""},
        DecodeCase{"Overlong", "\"\xC0\xAF\"", "\"" + kReplacementUtf8 + kReplacementUtf8 + "\"", ""},
        DecodeCase{"BeyondUnicode", "\"\xF4\x90\x80\x80\"",
                   "\"" + kReplacementUtf8 + kReplacementUtf8 + kReplacementUtf8 + kReplacementUtf8 + "\"",
                   ""},
        DecodeCase{"InvalidByteBeforeValue", "\xFF[1]", "null", "Unable to parse value"},
        DecodeCase{"NoBreakSpaceSkipped", "\xC2\xA0[1]", "[1]", ""},
        DecodeCase{"IdeographicSpaceSkipped",
                   "[\xE3\x80\x80"
                   "1]",
                   "[1]", ""},
        DecodeCase{"NextLineAndLineSeparatorSkipped", "\xC2\x85\xE2\x80\xA8\xE2\x80\x8A true", "true", ""},
        DecodeCase{"AsciiBlanksSkipped", "\v\f\r\t true", "true", ""},
        DecodeCase{"ByteOrderMarkIsNoBlank", "\xEF\xBB\xBF[1]", "null", "Unable to parse value"},
        DecodeCase{"FileSeparatorIsNoBlank", "\x1C[1]", "null", "Unable to parse value"},
        DecodeCase{"ZeroWidthSpaceIsNoBlank",
                   "[\xE2\x80\x8B"
                   "1]",
                   "null", "Invalid token"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike DecodeCase, the message here is the complete text with its line number, and it is
// compared for equality.
struct LineCase {
    const char* name;
    std::string input;
    std::string message;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ErrorLineTest, MessageNamesTheLine) {
    JsonDecoder decoder;
    EXPECT_TRUE(decoder.Decode(GetParam().input).IsNull());
    EXPECT_EQ(decoder.errorMessage.value_or("<none>"), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLineTest,
    testing::Values(LineCase{"FirstLine", "[tru]", "Error: 'Invalid token' at line 1"},
                    LineCase{"AfterLineFeeds", "[1,\n2,\n\n tru]", "Error: 'Invalid token' at line 4"},
                    LineCase{"CarriageReturnsNotCounted", "\r\n\r\n{", "Error: 'Invalid token' at line 3"},
                    LineCase{"BlankText", "\n\n", "Error: 'Unable to parse value' at line 3"},
                    LineCase{"FeedsInsideStringsNotCounted", "{\"a\":\"x\ny\",\n\"b\" 1}",
                             "Error: 'Invalid token; expected ':'' at line 2"},
                    LineCase{"UnterminatedString", "{\n\"a\":\"open\n\n",
                             "Error: 'Lexical error ocurred' at line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Nested(int depth, char open, char close, const std::string& inner) {
    return std::string(depth, open) + inner + std::string(depth, close);
}

// Each level is an object whose single member a holds the next one; the innermost value is 1.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(depth, '}');
}

TEST(JsonDecoderNesting, DepthUpToTheLimitDecodes) {
    const JsonValue hundred = JsonDecoder::DecodeText(Nested(100, '[', ']', "7"));
    ASSERT_TRUE(hundred.IsArray());
    const JsonValue* inner = &hundred;
    // Takes the first element once per level, so after 100 steps it stands on the 7 itself.
    for (int i = 0; i < 100; ++i)
        inner = inner->At(0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->AsNumber(), 7.0);

    JsonDecoder decoder;
    // Exactly kMaxNesting levels are still accepted, for arrays and objects alike; the next test
    // starts one level higher.
    EXPECT_TRUE(decoder.Decode(Nested(JsonDecoder::kMaxNesting, '[', ']', "")).IsArray());
    EXPECT_TRUE(decoder.Decode(NestedObjects(JsonDecoder::kMaxNesting)).IsObject());
    EXPECT_FALSE(decoder.errorMessage.has_value());
}

TEST(JsonDecoderNesting, DeeperGivesNullWithMessage) {
    // Covers the first depth over the limit, deep arrays beside a valid member, and a million
    // openers without a closer. The last one reports the depth and not the missing bracket, so the
    // limit has to be checked on the way down.
    for (const std::string& text :
         {Nested(JsonDecoder::kMaxNesting + 1, '[', ']', ""), Nested(600, '[', ']', "1"),
          NestedObjects(JsonDecoder::kMaxNesting + 1),
          "{\"ok\":[1,2],\"deep\":" + Nested(700, '[', ']', "") + "}", std::string(1'000'000, '[')}) {
        JsonDecoder decoder;
        EXPECT_TRUE(decoder.Decode(text).IsNull());
        EXPECT_EQ(decoder.errorMessage.value_or("<none>"), "Error: 'Nesting too deep' at line 1");
    }
}

TEST(JsonDecoderStrings, LongStringsComeBackWhole) {
    // The lengths lie around the edges of the lexer's buffer: one exact fill, one character more,
    // and three fills with a rest of 17. The distinct first and last characters reveal a lost or
    // shifted end.
    for (const int length : {5000, Lexer::kBufferSize, Lexer::kBufferSize + 1, 3 * Lexer::kBufferSize + 17}) {
        std::string text(length, 'x');
        text[0] = 'a';
        text[length - 1] = 'z';
        const JsonValue value = JsonDecoder::DecodeText("[\"" + text + "\"]");
        ASSERT_NE(value.At(0), nullptr) << length;
        ASSERT_NE(value.At(0)->AsString(), nullptr) << length;
        EXPECT_EQ(*value.At(0)->AsString(), text) << length;
    }
}

TEST(JsonDecoderStrings, SurrogatePairAcrossBufferRefillStaysWhole) {
    // The lead leaves one place free in the buffer, so the pair falls on the boundary. The escaped
    // and the raw form must both come out as the same four bytes.
    const std::string lead(Lexer::kBufferSize - 1, 'a');
    for (const std::string& pair : {std::string("\\uD83D\\uDE00"), std::string("\xF0\x9F\x98\x80")}) {
        const JsonValue value = JsonDecoder::DecodeText("\"" + lead + pair + "b\"");
        ASSERT_TRUE(value.IsString());
        EXPECT_EQ(*value.AsString(), lead + "\xF0\x9F\x98\x80" + "b");
    }
}

TEST(JsonDecoderStrings, ManyStringsReuseOneDecoder) {
    JsonDecoder decoder;
    // A long, a short and again a long string follow each other, so text left over from an earlier
    // one would show up in the next.
    const JsonValue value =
        decoder.Decode("[\"" + std::string(9000, 'q') + "\",\"short\",\"" + std::string(4200, 'r') + "\"]");
    ASSERT_TRUE(value.IsArray());
    EXPECT_EQ(*value.At(0)->AsString(), std::string(9000, 'q'));
    EXPECT_EQ(*value.At(1)->AsString(), "short");
    EXPECT_EQ(*value.At(2)->AsString(), std::string(4200, 'r'));
}

TEST(JsonDecoderFields, ErrorMessageClearedByNextDecode) {
    JsonDecoder decoder;
    EXPECT_TRUE(decoder.Decode("[tru]").IsNull());
    EXPECT_TRUE(decoder.errorMessage.has_value());
    // A misspelt word is the decoder's error and leaves the lexer's flag untouched; only the
    // unterminated string below sets the lexer's own error.
    EXPECT_TRUE(decoder.lexer.success);
    EXPECT_EQ(Describe(decoder.Decode("[1]")), "[1]");
    EXPECT_FALSE(decoder.errorMessage.has_value());
    EXPECT_TRUE(decoder.Decode("\"open").IsNull());
    EXPECT_TRUE(decoder.lexer.hasError());
}

TEST(JsonDecoderFields, FloatNumbersAcceptLeadingSignOnly) {
    JsonDecoder decoder;
    // Set on the decoder before decoding, which hands it on to the lexer. In this mode 5- gives 0
    // instead of -5, and 1e39 lies beyond the float range and gives 0, while 3e38 still fits. The
    // value is stored as a double, so 1.1 comes back with float precision.
    decoder.parseNumbersAsFloat = true;
    const JsonValue value = decoder.Decode("[1.1,-2.5,5-,1e39,3e38]");
    EXPECT_TRUE(decoder.lexer.parseNumbersAsFloat);
    ASSERT_TRUE(value.IsArray());
    EXPECT_EQ(value.At(0)->AsNumber(), static_cast<double>(1.1f));
    EXPECT_EQ(value.At(1)->AsNumber(), -2.5);
    EXPECT_EQ(value.At(2)->AsNumber(), 0.0);
    EXPECT_EQ(value.At(3)->AsNumber(), 0.0);
    EXPECT_EQ(value.At(4)->AsNumber(), static_cast<double>(3e38f));
}

TEST(JsonDecoderFields, DecodedNumbersAreFinite) {
    const JsonValue value = JsonDecoder::DecodeText("[1e999,-1e400,1e308,5e-324]");
    ASSERT_TRUE(value.IsArray());
    for (const JsonValue& element : *value.AsArray())
        EXPECT_TRUE(std::isfinite(*element.AsNumber()));
    // The smallest positive double survives; only numbers out of range fall to 0.
    EXPECT_EQ(value.At(3)->AsNumber(), 5e-324);
}

TEST(LexerTokens, TokenValuesAndPeeking) {
    // These numeric values are relied on as constants, so inserting a token in the middle of the
    // enum breaks the test.
    EXPECT_EQ(static_cast<int>(Lexer::Token::None), 0);
    EXPECT_EQ(static_cast<int>(Lexer::Token::Null), 1);
    EXPECT_EQ(static_cast<int>(Lexer::Token::Number), 7);
    EXPECT_EQ(static_cast<int>(Lexer::Token::SquaredClose), 11);

    Lexer lexer("  \n true:");
    EXPECT_EQ(lexer.LookAhead(), Lexer::Token::True);
    EXPECT_EQ(lexer.LookAhead(), Lexer::Token::True);
    EXPECT_EQ(lexer.lineNumber, 2);
    EXPECT_EQ(lexer.NextToken(), Lexer::Token::True);
    EXPECT_EQ(lexer.NextToken(), Lexer::Token::Colon);
    EXPECT_EQ(lexer.NextToken(), Lexer::Token::None);
    // Cleared by hand so that Reset has an error state to undo.
    lexer.success = false;
    lexer.Reset();
    EXPECT_EQ(lexer.index, 0);
    EXPECT_EQ(lexer.lineNumber, 1);
    EXPECT_FALSE(lexer.hasError());
}

TEST(JsonDecoderLog, DecodeTextWritesTheErrorAsDebugLine) {
    // DecodeText leaves the caller no decoder to ask for the message, so the log is the place to
    // find it. The capture is cleared before the second call, which must write nothing.
    engine::LogCapture capture;
    EXPECT_TRUE(JsonDecoder::DecodeText("[1,\ntru]").IsNull());
    EXPECT_TRUE(capture.Contains("checkplay: json: Error: 'Invalid token' at line 2"));
    capture.Clear();
    EXPECT_TRUE(JsonDecoder::DecodeText("{\"a\":1}").IsObject());
    EXPECT_TRUE(capture.Lines().empty());
}

struct ToInt32Case {
    double input;
    int expected;
};

TEST(ToInt32, SaturatesAndTruncates) {
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is cut towards zero and the result is held within the int range; NaN gives 0.
    // Converting an out-of-range double with a plain cast would be undefined behaviour in C++.
    // 2147483647.9 and -2147483648.9 reach the limits by truncation alone.
    const ToInt32Case cases[] = {
        {std::nan(""), 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {2.9, 2},
        {-2.9, -2},
        {3e9, INT_MAX},
        {-3e9, INT_MIN},
        {0.0, 0},
        {-0.0, 0},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e308, INT_MAX},
        {-1e308, INT_MIN},
        {120.5, 120},
    };
    for (const ToInt32Case& c : cases)
        EXPECT_EQ(ToInt32(c.input), c.expected) << c.input;
}

TEST(ToFloat, SaturatesToFiniteRange) {
    // Reading a double that is too large gives the largest finite float, not infinity and not the
    // 0 that parsing in float mode gives.
    EXPECT_EQ(ToFloat(1e300), FLT_MAX);
    EXPECT_EQ(ToFloat(-1e300), -FLT_MAX);
    EXPECT_EQ(ToFloat(0.5), 0.5f);
}

class JsonValueReadTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so the record is decoded again every time.
    const JsonValue record = JsonDecoder::DecodeText(
        "{\"typeEnemy\":1,\"blood\":120.5,\"big\":3e9,\"neg\":-2.9,\"huge\":1e300,\"name\":\"boss\","
        "\"alive\":true,\"list\":[1,\"two\"],\"nothing\":null}");
};

TEST_F(JsonValueReadTest, GettersReadMatchingShapes) {
    ASSERT_TRUE(record.IsObject());
    EXPECT_EQ(record.GetInt("typeEnemy", -1), 1);
    // 120.5 is cut to 120, and 3e9 is held at INT_MAX below.
    EXPECT_EQ(record.GetInt("blood", -1), 120);
    EXPECT_EQ(record.GetInt("big", -1), INT_MAX);
    EXPECT_EQ(record.GetInt("neg", 0), -2);
    EXPECT_EQ(record.GetDouble("blood", 0.0), 120.5);
    EXPECT_EQ(record.GetFloat("blood", 0.0f), 120.5f);
    EXPECT_EQ(record.GetFloat("huge", 0.0f), FLT_MAX);
    EXPECT_EQ(record.GetString("name", "x"), "boss");
    EXPECT_TRUE(record.GetBool("alive", false));
}

TEST_F(JsonValueReadTest, OtherShapesAndMissingKeysGiveDefaults) {
    EXPECT_EQ(record.GetInt("name", 7), 7);
    EXPECT_EQ(record.GetInt("missing", 7), 7);
    EXPECT_EQ(record.GetString("blood", "def"), "def");
    // A member that is present but null gives the default, just like a missing key.
    EXPECT_TRUE(record.GetBool("nothing", true));
    EXPECT_EQ(record.GetDouble("list", 1.5), 1.5);

    const JsonValue* list = record.Find("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AsObject(), nullptr);
    EXPECT_EQ(list->Find("typeEnemy"), nullptr);
    EXPECT_EQ(list->GetInt("typeEnemy", 3), 3);
    EXPECT_EQ(list->At(2), nullptr);
    EXPECT_EQ(*list->At(1)->AsString(), "two");
    EXPECT_EQ(list->At(1)->AsNumber(), std::nullopt);
    EXPECT_EQ(record.At(0), nullptr);
    // Find tells the two cases apart: a pointer to a null value means that the key exists, a null
    // pointer that it does not.
    EXPECT_TRUE(record.Find("nothing")->IsNull());
    EXPECT_EQ(record.Find("alive")->AsBool(), true);

    const JsonValue null;
    // Lookups on a value that is no object are allowed and simply find nothing.
    EXPECT_EQ(null.Find("a"), nullptr);
    EXPECT_EQ(null.GetString("a", "d"), "d");
}

TEST(JsonObject, LargeObjectsKeepOrderAndLookup) {
    std::string text = "{";
    for (int i = 0; i < 300; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Both keys are already present, so the new values replace the old ones in place: the size
    // stays 300 and k5 keeps position 5 with the value -5.
    text += "\"k5\":-5,\"k250\":-250}";
    const JsonValue value = JsonDecoder::DecodeText(text);
    const JsonObject* object = value.AsObject();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->size(), 300u);
    int position = 0;
    for (const auto& [key, member] : *object) {
        EXPECT_EQ(key, "k" + std::to_string(position));
        const double expected = position == 5 || position == 250 ? -position : position;
        EXPECT_EQ(member.AsNumber(), expected);
        // Comparing addresses shows that lookup returns the very element the iteration visits, not
        // a copy.
        EXPECT_EQ(object->Find(key), &member);
        ++position;
    }
    EXPECT_EQ(object->Find("k300"), nullptr);
    EXPECT_EQ(object->Find(""), nullptr);
}

TEST(JsonObject, CopiesAreIndependentValues) {
    JsonObject object;
    for (int i = 0; i < 20; ++i)
        object.Set("k" + std::to_string(i), JsonValue(static_cast<double>(i)));
    JsonObject copy = object;
    // One changed and one added member in the copy must leave the source as it was.
    copy.Set("k3", JsonValue("three"));
    copy.Set("extra", JsonValue(true));
    EXPECT_EQ(object.Find("k3")->AsNumber(), 3.0);
    EXPECT_EQ(object.Find("extra"), nullptr);
    EXPECT_EQ(*copy.Find("k3")->AsString(), "three");
    EXPECT_FALSE(copy == object);

    // Ownership of the members passes to the new value, and lookup by key still works there; copy
    // is not read after this.
    const JsonValue moved(std::move(copy));
    EXPECT_EQ(moved.GetString("k3", ""), "three");
    EXPECT_EQ(moved.GetInt("k19", 0), 19);
}

}  // namespace
}  // namespace MyJson
