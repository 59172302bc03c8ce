#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

// One mapped field of a record class: its JSON key and the member it fills.
template <class Record, class Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
JsonField(std::string_view, Member Record::*) -> JsonField<Record, Member>;

// A record class lists its fields in a static tuple, in the order ToJson writes them:
//   struct ApiResultOb {
//       int status = 0;
//       std::string message;
//       static constexpr auto jsonFields =
//           std::make_tuple(JsonField{"status", &ApiResultOb::status}, JsonField{"message",
//           &ApiResultOb::message});
//   };
// Field types: bool, int, std::int64_t, float, double, std::string, other records, std::vector of those.
template <class T>
concept JsonRecord = requires {
    std::tuple_size<std::remove_cvref_t<decltype(T::jsonFields)>>::value;
};

namespace json_detail {

using Json = nlohmann::json;
// Written objects keep their keys in the listed order.
using OrderedJson = nlohmann::ordered_json;

// Where a value sits in the document, built only as a chain of stack frames and spelled out
// ("$.data[2].score") only when a mapping error is reported.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
};

// Records the first mapping error as "<path> expects <expected>, got <what j is>"; returns false.
bool Mismatch(const Path& path, std::string_view expected, const Json& j, std::string& error);

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
bool Read(const Json& j, T& out, const Path& path, std::string& error);

template <class T>
bool ReadInteger(const Json& j, T& out, const Path& path, std::string& error) {
    using Limits = std::numeric_limits<T>;
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                          : j.is_number_integer() && j.get<std::int64_t>() >= Limits::min() &&
                                j.get<std::int64_t>() <= Limits::max();
    if (!fits) return Mismatch(path, sizeof(T) == 4 ? "a 32-bit integer" : "a 64-bit integer", j, error);
    out = static_cast<T>(j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>())
                                                : j.get<std::int64_t>());
    return true;
}

template <class T>
bool ReadFloating(const Json& j, T& out, const Path& path, std::string& error) {
    if (!j.is_number()) return Mismatch(path, "a number", j, error);
    const double value = j.get<double>();
    if (value < -std::numeric_limits<T>::max() || value > std::numeric_limits<T>::max()) {
        return Mismatch(path, "a number in range", j, error);
    }
    out = static_cast<T>(value);
    return true;
}

template <class Record, class Member>
bool ReadField(const Json& object, Record& out, const JsonField<Record, Member>& field, const Path& path,
               std::string& error) {
    const auto it = object.find(field.name);
    // A missing key, or an explicit null, leaves the field's default.
    if (it == object.end() || it->is_null()) return true;
    return Read(*it, out.*field.member, Path{&path, field.name}, error);
}

template <class T>
bool Read(const Json& j, T& out, const Path& path, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Mismatch(path, "a boolean", j, error);
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
        return ReadInteger(j, out, path, error);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ReadFloating(j, out, path, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Mismatch(path, "a string", j, error);
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Mismatch(path, "an array", j, error);
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            if (!Read(j[i], item, Path{&path, {}, i, true}, error)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (JsonRecord<T>) {
        if (!j.is_object()) return Mismatch(path, "an object", j, error);
        return std::apply(
            [&](const auto&... field) { return (ReadField(j, out, field, path, error) && ...); },
            T::jsonFields);
    } else {
        static_assert(!sizeof(T), "JsonMap: unsupported field type");
    }
}

// The double nearest to the shortest decimal form of `value`, so 0.1f is written as 0.1 rather
// than 0.10000000149011612 and still reads back as the same float.
double WidenFloat(float value);

template <class T>
OrderedJson Write(const T& value) {
    if constexpr (IsVector<T>::value) {
        OrderedJson items = OrderedJson::array();
        for (const auto& item : value)
            items.push_back(Write<typename T::value_type>(item));
        return items;
    } else if constexpr (JsonRecord<T>) {
        OrderedJson object = OrderedJson::object();
        std::apply(
            [&](const auto&... field) {
                ((object[std::string(field.name)] = Write(value.*field.member)), ...);
            },
            T::jsonFields);
        return object;
    } else if constexpr (std::is_same_v<T, float>) {
        return OrderedJson(WidenFloat(value));
    } else {
        return OrderedJson(value);
    }
}

// Parses without exceptions; false (and a reason) when `text` is not JSON.
bool Parse(std::string_view text, Json& out, std::string& error);
// Writes the debug line for a failed mapping of `text`.
void Report(std::string_view text, const std::string& error);
std::string Dump(const OrderedJson& j);

}  // namespace json_detail

// Maps JSON `text` onto a fresh T: a missing (or null) key keeps the field's default, an extra key
// is ignored. Invalid JSON, a value of the wrong type or an integer out of range gives nullopt, a
// debug line naming the place ("$.items[2].score expects a 32-bit integer, got a string") and that
// reason in `*error` when given. Never throws.
template <class T>
[[nodiscard]] std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    std::string reason;
    json_detail::Json document;
    T value{};
    if (json_detail::Parse(text, document, reason) && json_detail::Read(document, value, {}, reason)) {
        return value;
    }
    json_detail::Report(text, reason);
    if (error) *error = reason;
    return std::nullopt;
}

// `value` as compact JSON, fields in their listed order; invalid UTF-8 in strings becomes U+FFFD.
template <class T>
[[nodiscard]] std::string ToJson(const T& value) {
    return json_detail::Dump(json_detail::Write(value));
}

}  // namespace engine
