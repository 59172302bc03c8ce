#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace MyJson {

class JsonValue;

// A JSON list: values in text order.
using JsonArray = std::vector<JsonValue>;

// Saturating conversion used wherever a JSON number becomes an int: NaN gives 0, values beyond the
// int32 range give INT32_MIN / INT32_MAX, anything else is truncated toward zero.
[[nodiscard]] int ToInt32(double value) noexcept;

// Saturating conversion of a JSON number to float: values beyond the float range give -FLT_MAX /
// FLT_MAX (never infinity), NaN stays NaN.
[[nodiscard]] float ToFloat(double value) noexcept;

// A JSON object: members iterate in the order in which each key first occurred; setting a key that
// is already present replaces its value in place. Lookup is linear for small objects and goes
// through a hash index of member positions once the object grows. Value semantics; not thread-safe
// for writes, any number of concurrent readers.
class JsonObject final {
public:
    using Member = std::pair<std::string, JsonValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    JsonObject() = default;

    // Inserts `key` at the end, or replaces the value of an existing `key` keeping its position.
    void Set(std::string key, JsonValue value);

    // The member's value, or nullptr when `key` is absent. Valid until the object is changed.
    [[nodiscard]] const JsonValue* Find(std::string_view key) const;
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const;
    // Members in first-occurrence order.
    [[nodiscard]] const_iterator begin() const;
    [[nodiscard]] const_iterator end() const;

    // Same members in the same order.
    friend bool operator==(const JsonObject& a, const JsonObject& b);

private:
    [[nodiscard]] std::optional<std::size_t> IndexOf(std::string_view key) const;
    void RebuildIndex();
    void AddToIndex(std::size_t memberIndex);

    std::vector<Member> members;
    // Open-addressing table of member positions + 1 (0 marks an empty slot); empty while the object
    // is small enough for a linear scan.
    std::vector<std::uint32_t> slots;
};

// One decoded JSON value: null, bool, number (double), string (UTF-8), array or object.
// Value semantics, cheap to move. Read accessors never throw: a query for another shape gives
// nullptr, std::nullopt or the caller's default.
class JsonValue final {
public:
    // Null.
    JsonValue() = default;
    explicit JsonValue(std::nullptr_t) {}
    explicit JsonValue(bool value) : data(value) {}
    explicit JsonValue(double value) : data(value) {}
    explicit JsonValue(std::string value) : data(std::move(value)) {}
    explicit JsonValue(std::string_view value) : data(std::string(value)) {}
    explicit JsonValue(const char* value) : data(std::string(value)) {}
    explicit JsonValue(JsonArray value) : data(std::move(value)) {}
    explicit JsonValue(JsonObject value) : data(std::move(value)) {}

    [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(data); }
    [[nodiscard]] bool IsBool() const { return std::holds_alternative<bool>(data); }
    [[nodiscard]] bool IsNumber() const { return std::holds_alternative<double>(data); }
    [[nodiscard]] bool IsString() const { return std::holds_alternative<std::string>(data); }
    [[nodiscard]] bool IsArray() const { return std::holds_alternative<JsonArray>(data); }
    [[nodiscard]] bool IsObject() const { return std::holds_alternative<JsonObject>(data); }

    // The object, or nullptr when this value has another shape. Valid while this value lives unchanged.
    [[nodiscard]] const JsonObject* AsObject() const { return std::get_if<JsonObject>(&data); }
    // The array, or nullptr when this value has another shape.
    [[nodiscard]] const JsonArray* AsArray() const { return std::get_if<JsonArray>(&data); }
    // The string (UTF-8), or nullptr when this value has another shape.
    [[nodiscard]] const std::string* AsString() const { return std::get_if<std::string>(&data); }
    // The number, or std::nullopt when this value has another shape. Decoded numbers are finite.
    [[nodiscard]] std::optional<double> AsNumber() const;
    // The boolean, or std::nullopt when this value has another shape.
    [[nodiscard]] std::optional<bool> AsBool() const;

    // The member `key` of an object; nullptr when absent or when this value is not an object.
    [[nodiscard]] const JsonValue* Find(std::string_view key) const;
    // The element `index` of an array; nullptr when out of range or when this value is not an array.
    [[nodiscard]] const JsonValue* At(std::size_t index) const;

    // Member getters: the member's value when this is an object holding `key` with the matching
    // shape (a number for GetInt/GetDouble/GetFloat), else `def`. No conversion between shapes.
    // GetInt saturates through ToInt32, GetFloat through ToFloat.
    [[nodiscard]] int GetInt(std::string_view key, int def) const;
    [[nodiscard]] double GetDouble(std::string_view key, double def) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool def) const;

    // Same shape and same content (object members compared in order).
    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.data == b.data; }

private:
    std::variant<std::monostate, bool, double, std::string, JsonArray, JsonObject> data;
};

// Defined once JsonValue is complete: the member pairs hold one.
inline std::size_t JsonObject::size() const {
    return members.size();
}
inline bool JsonObject::empty() const {
    return members.empty();
}
inline JsonObject::const_iterator JsonObject::begin() const {
    return members.begin();
}
inline JsonObject::const_iterator JsonObject::end() const {
    return members.end();
}

}  // namespace MyJson
