/*
 * Non-template half of the JSON mapping: parsing, error text, float widening and final output.
 * FromJson calls Parse before the templates read the document, and Report once either step fails.
 * The functions share no state; the failure reason travels in the caller's string.
 */
#include "engine/data/JsonMap.h"

#include <charconv>
#include <cmath>

#include "engine/util/Log.h"

namespace engine::json_detail {
namespace {

// How much of a failed document the debug line quotes.
constexpr size_t kQuotedChars = 80;

// Recurses to the root first, so key "items", index 0, key "id" gives $.items[0].id.
std::string Spell(const Path& path) {
    if (!path.parent) return "$";
    std::string parent = Spell(*path.parent);
    if (path.isIndex) return parent + "[" + std::to_string(path.index) + "]";
    return parent + "." + std::string(path.key);
}

std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "the integer " + j.dump();
        default:
            return "a binary value";
    }
}

}  // namespace

// The constant false lets a reader record the error and fail in one return statement.
bool Mismatch(const Path& path, std::string_view expected, const Json& j, std::string& error) {
    error = Spell(path) + " expects " + std::string(expected) + ", got " + KindOf(j);
    return false;
}

bool Parse(std::string_view text, Json& out, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!out.is_discarded()) return true;
    error = "not valid JSON";
    return false;
}

void Report(std::string_view text, const std::string& error) {
    std::string quoted(text.substr(0, kQuotedChars));
    if (text.size() > kQuotedChars) quoted += "…";
    Log::Debug("json: cannot map \"" + quoted + "\": " + error);
}

double WidenFloat(float value) {
    // NaN and infinity pass through; the JSON writer prints them as null.
    if (!std::isfinite(value)) return value;
    // The shortest form of a float, such as -1.1754944e-38, fits easily.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double wide = value;
    std::from_chars(digits, written.ptr, wide);
    return wide;
}

std::string Dump(const OrderedJson& j) {
    // An indent of -1 keeps the output on one line; replace stops dump from throwing on invalid
    // UTF-8.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace engine::json_detail
