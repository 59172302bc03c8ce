#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The base record: the JSON text of the player's base, as stored under "data_building_player" and
// uploaded to the game server. Plain functions over text, so any text (a damaged store, a server's
// copy) can be read without a scene.
namespace base_record {

// Worlds of the game, tower levels and the bounds of the warriors bought.
inline constexpr int kFirstWorld = 1;
inline constexpr int kLastWorld = 3;
inline constexpr int kMaxLevel = 10;
// A base always keeps its first five warriors of each kind; a group stands in a 50-place formation.
inline constexpr int kMinWarriors = 5;
inline constexpr int kMaxWarriors = 50;

// One tower's element of the record: {"id":type,"level":level,"isDestroyed":flag}.
struct TowerRecord {
    int id = 0;
    int level = 0;
    int isDestroyed = 0;
};

// What `Read` takes from a record, already made safe to load: worlds within 1..3, levels within
// 0..10 (a stored 0 is kept; the loader raises it to 1), destroyed flags 0 or 1, warrior counts
// within 5..50 (0 or missing gives 5).
struct BaseState {
    // The text was a JSON object; an empty or damaged record reads as "nothing stored".
    bool present = false;
    std::vector<TowerRecord> towers;
    int world = kFirstWorld;
    int defendwarrior = kMinWarriors;
    int attackwarrior = kMinWarriors;
};

// Length of UTF-8 `text` in UTF-16 units (how names are measured): a character beyond U+FFFF counts
// twice.
[[nodiscard]] std::size_t Utf16Length(std::string_view text);

// The element of one tower, keys in order, no spaces: {"id":2,"level":4,"isDestroyed":0}.
[[nodiscard]] std::string TowerElement(const TowerRecord& tower);

// The record's text from its opening brace up to the "attackwarrior" value (no closing brace).
[[nodiscard]] std::string WriteHead(const std::vector<TowerRecord>& towers, int currentcoin, int attack,
                                    int defendwarrior, int attackwarrior);

// The whole record: the head, then "world" and "username" (escaped) and the closing brace.
[[nodiscard]] std::string Write(const std::string& head, int world, std::string_view username);

// Reads a stored record. Any text is safe: what is not a JSON object reads as not present (with a
// debug line when it was not empty); elements of "playerbuilding" that are not objects with a
// numeric "id" are skipped; out-of-range numbers are clamped as `BaseState` says.
[[nodiscard]] BaseState Read(std::string_view text);

}  // namespace base_record
