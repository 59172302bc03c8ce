/*
 * Keeps JSON object members in insertion order and answers typed reads that fall back instead of
 * failing. One vector holds the members; past eight of them a second vector of positions acts as a
 * hash table, so code that adds a member must update both. Key lookups go through
 * JsonObject::IndexOf, and the typed getters then add a shape check and, for int and float, a
 * clamping conversion, returning the default at the first step that yields nothing.
 */
#include "core/JsonValue.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

namespace MyJson {

namespace {

// Objects up to this many members are searched linearly; a hash index is not worth its memory
// below this size (most saved records hold a handful of keys).
constexpr std::size_t kLinearLookupLimit = 8;

// Members room reserved by the first Set.
constexpr std::size_t kInitialCapacity = 4;

std::size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

}  // namespace

int ToInt32(double value) noexcept {
    // NaN fails both comparisons below and would reach the cast, which is undefined for values an
    // int cannot hold.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT_MAX;
    // The cast truncates, so -2147483648.5 still fits and becomes INT_MIN; -2147483649.0 is the
    // first value that does not.
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}

float ToFloat(double value) noexcept {
    if (value > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (value < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(value);
}

void JsonObject::Set(std::string key, JsonValue value) {
    if (auto existing = IndexOf(key)) {
        // Key and position stay the same, so the index needs no update.
        members[*existing].second = std::move(value);
        return;
    }
    // Most objects are small records; one allocation covers them.
    if (members.empty()) members.reserve(kInitialCapacity);
    members.emplace_back(std::move(key), std::move(value));
    if (members.size() <= kLinearLookupLimit) return;
    // Keep the table at most half full so probe runs stay short.
    if (members.size() * 2 > slots.size()) {
        // The ninth member arrives here with no table (18 > 0) and gets 64 slots; the next rebuild
        // comes with member 33 (66 > 64).
        RebuildIndex();
    } else {
        AddToIndex(members.size() - 1);
    }
}

const JsonValue* JsonObject::Find(std::string_view key) const {
    auto index = IndexOf(key);
    return index ? &members[*index].second : nullptr;
}

std::optional<std::size_t> JsonObject::IndexOf(std::string_view key) const {
    if (slots.empty()) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == key) return i;
        }
        return std::nullopt;
    }
    const std::size_t mask = slots.size() - 1;
    // The capacity is a power of two, so the mask wraps the probe. The loop ends only on a match
    // or an empty slot, and the half-full limit guarantees an empty one.
    for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots[slot];
        if (entry == 0) return std::nullopt;
        if (members[entry - 1].first == key) return entry - 1;
    }
}

void JsonObject::RebuildIndex() {
    std::size_t capacity = 16;
    // At least four slots per member, so the count can double before the next rebuild.
    while (capacity < members.size() * 4)
        capacity *= 2;
    slots.assign(capacity, 0);
    for (std::size_t i = 0; i < members.size(); ++i)
        AddToIndex(i);
}

// Stores the position without looking for the key, so the member must already be in the vector and
// not yet in the table.
void JsonObject::AddToIndex(std::size_t memberIndex) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = HashKey(members[memberIndex].first) & mask;
    while (slots[slot] != 0)
        slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(memberIndex + 1);
}

bool operator==(const JsonObject& a, const JsonObject& b) {
    return a.members == b.members;
}

std::optional<double> JsonValue::AsNumber() const {
    if (const double* number = std::get_if<double>(&data)) return *number;
    return std::nullopt;
}

std::optional<bool> JsonValue::AsBool() const {
    if (const bool* flag = std::get_if<bool>(&data)) return *flag;
    return std::nullopt;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    const JsonObject* object = AsObject();
    return object ? object->Find(key) : nullptr;
}

const JsonValue* JsonValue::At(std::size_t index) const {
    const JsonArray* array = AsArray();
    return array && index < array->size() ? &(*array)[index] : nullptr;
}

int JsonValue::GetInt(std::string_view key, int def) const {
    const JsonValue* member = Find(key);
    auto number = member ? member->AsNumber() : std::nullopt;
    return number ? ToInt32(*number) : def;
}

double JsonValue::GetDouble(std::string_view key, double def) const {
    const JsonValue* member = Find(key);
    auto number = member ? member->AsNumber() : std::nullopt;
    return number ? *number : def;
}

float JsonValue::GetFloat(std::string_view key, float def) const {
    const JsonValue* member = Find(key);
    auto number = member ? member->AsNumber() : std::nullopt;
    return number ? ToFloat(*number) : def;
}

std::string JsonValue::GetString(std::string_view key, std::string_view def) const {
    const JsonValue* member = Find(key);
    const std::string* text = member ? member->AsString() : nullptr;
    return text ? *text : std::string(def);
}

bool JsonValue::GetBool(std::string_view key, bool def) const {
    const JsonValue* member = Find(key);
    auto flag = member ? member->AsBool() : std::nullopt;
    return flag ? *flag : def;
}

}  // namespace MyJson
