/*
 * Checks the mapping between JSON text and C++ records in both directions. Two sample records list
 * their fields in jsonFields; FromJson fills a record from text, ToJson writes one, and the tests
 * compare whole records through their defaulted equality. One group covers the values accepted and
 * the defaults kept, a table covers the rejected inputs with the exact error text and log line,
 * and the last group covers writing and the round trip.
 */
#include "engine/data/JsonMap.h"

#include <gtest/gtest.h>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Nested inside ApiResultOb, alone and in a vector, and also used as a top-level record.
struct ScoreOb {
    std::string name;
    int score = 0;
    float ratio = 0;

    bool operator==(const ScoreOb&) const = default;
    // Each entry ties a JSON key to a member pointer. The order here is the order in which ToJson
    // writes the keys.
    static constexpr auto jsonFields =
        std::make_tuple(JsonField{"name", &ScoreOb::name}, JsonField{"score", &ScoreOb::score},
                        JsonField{"ratio", &ScoreOb::ratio});
};

struct ApiResultOb {
    // These defaults differ from what zeroed fields would hold, so a test can tell "left alone"
    // from "reset to zero or empty".
    int status = -1;
    std::string message = "none";
    bool ok = false;
    std::int64_t serverTime = 0;
    double balance = 0;
    ScoreOb best;
    std::vector<ScoreOb> scores;
    std::vector<int> levels;
    std::vector<std::string> tags;

    bool operator==(const ApiResultOb&) const = default;
    // The key comes from the string and not from the member: serverTime is read and written as
    // "server_time".
    static constexpr auto jsonFields = std::make_tuple(
        JsonField{"status", &ApiResultOb::status}, JsonField{"message", &ApiResultOb::message},
        JsonField{"ok", &ApiResultOb::ok}, JsonField{"server_time", &ApiResultOb::serverTime},
        JsonField{"balance", &ApiResultOb::balance}, JsonField{"best", &ApiResultOb::best},
        JsonField{"scores", &ApiResultOb::scores}, JsonField{"levels", &ApiResultOb::levels},
        JsonField{"tags", &ApiResultOb::tags});
};

TEST(JsonMapTest, FillsEveryKindOfField) {
    const auto result = FromJson<ApiResultOb>(R"({
        "status": 1, "message": "say \"hi\"\nthere", "ok": true, "server_time": 1700000000123,
        "balance": 12.5, "best": {"name": "Ann", "score": 7, "ratio": 0.25},
        "scores": [{"name": "Bo", "score": -3, "ratio": 1}, {"name": "Cy", "score": 2147483647, "ratio": 0.1}],
        "levels": [1, 2, 3], "tags": ["a", "ü"]})");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->message, "say \"hi\"\nthere");
    EXPECT_TRUE(result->ok);
    // Too large for 32 bits, so the value has to pass through a 64-bit field unshortened.
    EXPECT_EQ(result->serverTime, 1700000000123);
    EXPECT_EQ(result->balance, 12.5);
    EXPECT_EQ(result->best, (ScoreOb{"Ann", 7, 0.25f}));
    EXPECT_EQ(result->scores, (std::vector<ScoreOb>{{"Bo", -3, 1.0f}, {"Cy", 2147483647, 0.1f}}));
    EXPECT_EQ(result->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(result->tags, (std::vector<std::string>{"a", "ü"}));
}

// Null counts as missing for a field. Defaults hold inside nested records too: best gets score 4
// and keeps its own empty name and zero ratio.
TEST(JsonMapTest, MissingAndNullKeysKeepDefaultsAndExtraKeysAreIgnored) {
    const auto result = FromJson<ApiResultOb>(
        R"({"ok": true, "message": null, "unknown": {"deep": [1, {"x": "y"}]}, "best": {"score": 4, "extra": 1}})");
    ASSERT_TRUE(result.has_value());
    ApiResultOb expected;
    expected.ok = true;
    expected.best.score = 4;
    EXPECT_EQ(*result, expected);
    EXPECT_EQ(result->status, -1);
    EXPECT_EQ(result->message, "none");
}

// Each element starts from the record's defaults, so the second one has an empty name and not the
// "a" of the first.
TEST(JsonMapTest, TopLevelArrayOfRecords) {
    const auto scores = FromJson<std::vector<ScoreOb>>(R"([{"name": "a"}, {"score": 2}])");
    ASSERT_TRUE(scores.has_value());
    EXPECT_EQ(*scores, (std::vector<ScoreOb>{{"a", 0, 0}, {"", 2, 0}}));
}

// Both ends of the range are included; the values one step beyond the 32-bit ends are in the
// WrongType table below.
TEST(JsonMapTest, IntegerLimitsAreAccepted) {
    const auto result = FromJson<ApiResultOb>(
        R"({"status": -2147483648, "server_time": 9223372036854775807, "levels": [2147483647]})");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, std::numeric_limits<int>::min());
    EXPECT_EQ(result->serverTime, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(result->levels, (std::vector<int>{2147483647}));
}

// ---- mapping errors ----

struct BadCase {
    std::string text;
    std::string reason;
};

class JsonMapErrorTest : public ::testing::TestWithParam<BadCase> {};

// Wrong types and non-JSON text give nullopt with the place named, and a debug line; no throw.
TEST_P(JsonMapErrorTest, ReportsAndGivesNothing) {
    // Must exist before the mapping runs, since it collects the lines logged from then on.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(FromJson<ApiResultOb>(GetParam().text, &error).has_value());
    EXPECT_EQ(error, GetParam().reason);
    EXPECT_EQ(log.Count("json: cannot map"), 1);
    EXPECT_TRUE(log.Contains(GetParam().reason));
}

// "$" stands for the whole document, followed by ".key" and a zero-based "[index]". One bad
// element fails the entire mapping, as with $.scores[1].score, where element 0 was fine. Numbers
// are neither rounded nor wrapped: 1.5 is no integer, 2147483648 is one past the 32-bit maximum,
// and 1e300 fits a double but not the float in ratio. Null is an error inside an array, although a
// field accepts it.
INSTANTIATE_TEST_SUITE_P(
    WrongType, JsonMapErrorTest,
    ::testing::Values(
        BadCase{R"({"status": "1"})", "$.status expects a 32-bit integer, got a string"},
        BadCase{R"({"status": 1.5})", "$.status expects a 32-bit integer, got the number 1.5"},
        BadCase{R"({"status": 2147483648})", "$.status expects a 32-bit integer, got the integer 2147483648"},
        BadCase{R"({"status": -2147483649})",
                "$.status expects a 32-bit integer, got the integer -2147483649"},
        BadCase{R"({"server_time": 18446744073709551615})",
                "$.server_time expects a 64-bit integer, got the integer 18446744073709551615"},
        BadCase{R"({"ok": 1})", "$.ok expects a boolean, got the integer 1"},
        BadCase{R"({"message": 5})", "$.message expects a string, got the integer 5"},
        BadCase{R"({"balance": "12"})", "$.balance expects a number, got a string"},
        BadCase{R"({"best": {"ratio": 1e300}})",
                "$.best.ratio expects a number in range, got the number 1e+300"},
        BadCase{R"({"best": []})", "$.best expects an object, got an array"},
        BadCase{R"({"scores": {}})", "$.scores expects an array, got an object"},
        BadCase{R"({"scores": [{"name": "a"}, {"score": "x"}]})",
                "$.scores[1].score expects a 32-bit integer, got a string"},
        BadCase{R"({"levels": [1, true]})", "$.levels[1] expects a 32-bit integer, got a boolean"},
        BadCase{R"({"tags": [null]})", "$.tags[0] expects a string, got null"},
        BadCase{R"([1, 2])", "$ expects an object, got an array"},
        BadCase{R"("text")", "$ expects an object, got a string"}));

// Text that does not parse has one fixed reason without a place. That includes an extra closing
// brace after a complete object and a string holding a byte that is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(NotJson, JsonMapErrorTest,
                         ::testing::Values(BadCase{"", "not valid JSON"},
                                           BadCase{"<html>502</html>", "not valid JSON"},
                                           BadCase{R"({"status": )", "not valid JSON"},
                                           BadCase{R"({"status": 1}})", "not valid JSON"},
                                           BadCase{R"({'status': 1})", "not valid JSON"},
                                           BadCase{"{\"message\": \"\xff\"}", "not valid JSON"}));

// ---- writing ----

TEST(JsonMapTest, WritesFieldsInListedOrder) {
    // The float is written as the short 0.1 and not as the digits of its widened double,
    // 0.10000000149....
    const ScoreOb score{"Ann \"A\"", 7, 0.1f};
    EXPECT_EQ(ToJson(score), R"({"name":"Ann \"A\"","score":7,"ratio":0.1})");
}

TEST(JsonMapTest, WrittenRecordReadsBackEqual) {
    ApiResultOb original;
    original.status = 3;
    original.message = "line one\nline \"two\" ✓";
    original.ok = true;
    // Minus (2^53 + 1), the first whole number a double cannot hold. A detour through double on
    // either side would change it.
    original.serverTime = -9007199254740993;
    original.balance = 0.1;
    // A third has no exact decimal form, so equality after reading back needs enough digits to be
    // written.
    original.best = {"Best", 99, 1.0f / 3.0f};
    original.scores = {{"a", 1, 0.5f}, {"b", -2, 3e-8f}};
    original.levels = {5, 6};
    original.tags = {"", "x"};
    const auto copy = FromJson<ApiResultOb>(ToJson(original));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, original);
}

// The stray byte becomes U+FFFD, in UTF-8 the bytes EF BF BD, and the rest of the text stays. A
// zero float is written as 0.0, unlike the integer 0.
TEST(JsonMapTest, InvalidUtf8IsReplacedWhenWriting) {
    const ScoreOb score{"bad \xff byte", 0, 0};
    EXPECT_EQ(ToJson(score), "{\"name\":\"bad \xEF\xBF\xBD byte\",\"score\":0,\"ratio\":0.0}");
}

}  // namespace
}  // namespace engine
