/*
 * Turns the state of a player's base into JSON text and reads such text back. Writing takes two
 * steps: `WriteHead` leaves its object open, and `Write` appends the last keys and the closing
 * brace. Reading decodes the text once, then takes the values through small helpers that fall back
 * to a default or clamp. "currentcoin", "attack" and "username" are written here but not read
 * back.
 */
#include "base/BaseRecord.h"

#include "core/JsonEscape.h"

#include <algorithm>
#include <cstdio>

#include "core/JsonDecoder.h"
#include "engine/util/Log.h"

namespace base_record {

namespace {

// A missing key and a value that is not a number both give `fallback`, so callers cannot tell the
// two apart.
int NumberOr(const MyJson::JsonValue& object, std::string_view key, int fallback) {
    const MyJson::JsonValue* value = object.Find(key);
    if (!value) return fallback;
    const std::optional<double> number = value->AsNumber();
    return number ? MyJson::ToInt32(*number) : fallback;
}

int WarriorCount(const MyJson::JsonValue& object, std::string_view key) {
    const int stored = NumberOr(object, key, 0);
    // For example, a stored 73 becomes 50 and a stored -4 becomes 5.
    return stored == 0 ? kMinWarriors : std::clamp(stored, kMinWarriors, kMaxWarriors);
}

void ReadTowers(const MyJson::JsonValue& record, BaseState& state) {
    const MyJson::JsonValue* list = record.Find("playerbuilding");
    const MyJson::JsonArray* towers = list ? list->AsArray() : nullptr;
    if (!towers) {
        engine::Log::Debug("base: the base record has no list \"playerbuilding\"; no tower is loaded");
        return;
    }
    for (const MyJson::JsonValue& element : *towers) {
        const MyJson::JsonValue* id = element.Find("id");
        if (!id || !id->AsNumber()) {
            engine::Log::Debug("base: a tower of the base record has no numeric \"id\"; it is skipped");
            continue;
        }
        TowerRecord tower;
        tower.id = MyJson::ToInt32(*id->AsNumber());
        tower.level = std::clamp(NumberOr(element, "level", 0), 0, kMaxLevel);
        // Any nonzero number counts as destroyed: a stored 7 is kept as 1.
        tower.isDestroyed = NumberOr(element, "isDestroyed", 0) != 0 ? 1 : 0;
        // List order is kept and ids are not compared, so two elements with the same id give two
        // records.
        state.towers.push_back(tower);
    }
}

}  // namespace

// Counts lead bytes without validating the text: "é" (C3 A9) adds 1, and a four-byte character
// starting with F0 adds 2, its surrogate pair.
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string TowerElement(const TowerRecord& tower) {
    return "{\"id\":" + std::to_string(tower.id) + ",\"level\":" + std::to_string(tower.level) +
           ",\"isDestroyed\":" + std::to_string(tower.isDestroyed) + "}";
}

std::string WriteHead(const std::vector<TowerRecord>& towers, int currentcoin, int attack, int defendwarrior,
                      int attackwarrior) {
    std::string head = "{\"playerbuilding\":[";
    for (std::size_t i = 0; i < towers.size(); ++i) {
        // The comma goes before every element but the first, so an empty list gives "[]".
        if (i > 0) head += ",";
        head += TowerElement(towers[i]);
    }
    head += "],\"currentcoin\":" + std::to_string(currentcoin) + ",\"attack\":" + std::to_string(attack) +
            ",\"defendwarrior\":" + std::to_string(defendwarrior) +
            ",\"attackwarrior\":" + std::to_string(attackwarrior);
    return head;
}

// `head` is pasted in unchanged, so it must be an object still open, as `WriteHead` returns it.
// The name is escaped because a quote in it would end the JSON string early.
std::string Write(const std::string& head, int world, std::string_view username) {
    return head + ",\"world\":" + std::to_string(world) + ",\"username\":\"" +
           MyJson::EscapeString(username) + "\"}";
}

BaseState Read(std::string_view text) {
    BaseState state;
    if (text.empty()) return state;
    const MyJson::JsonValue record = MyJson::JsonDecoder::DecodeText(text);
    if (!record.IsObject()) {
        engine::Log::Debug("base: the base record is not a JSON object; it is read as empty");
        return state;
    }
    // Any JSON object counts as present, so "{}" gives a present base with no towers.
    state.present = true;
    // Without "world" the warrior counts are not read either, even if stored; all three keep their
    // defaults. Towers are read in both cases.
    if (record.Find("world")) {
        state.world = std::clamp(NumberOr(record, "world", kFirstWorld), kFirstWorld, kLastWorld);
        state.defendwarrior = WarriorCount(record, "defendwarrior");
        state.attackwarrior = WarriorCount(record, "attackwarrior");
    }
    ReadTowers(record, state);
    return state;
}

}  // namespace base_record
