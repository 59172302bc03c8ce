/*
 * Repairs decoded server records in place, so that later code finds numbers and texts within known
 * ranges. The list overloads of Sanitize pass each element to the overload of its type, which runs
 * the field helpers over the record. No record is rejected as a whole: a number moves to its
 * nearest bound, a bad country code is emptied, and an unknown tower is removed from its list.
 */
#include "server/ApiRecords.h"

#include <algorithm>
#include <limits>

#include "engine/util/Log.h"

namespace Myapi {
namespace {

// The worlds a base can be in.
constexpr int kMinWorld = 1;
constexpr int kMaxWorld = 3;
// Tower types of a base.
constexpr int kMaxTowerId = 4;
// A tower's highest level (also the most it can lose).
constexpr int kMaxTowerLevel = 10;
// The most defenders a base holds, so a raid report cannot wipe out more than that.
constexpr int kMaxDefenders = 50;

// Logs only when the value changes: level 14 becomes 10, and the world 0 left by a missing key
// becomes 1. The low bound must not exceed the high one, as std::clamp requires.
void Clamp(int& value, int low, int high, const char* name) {
    const int kept = std::clamp(value, low, high);
    if (kept == value) return;
    engine::Log::Debug("mysdk: api answer " + std::string(name) + "=" + std::to_string(value) +
                       " out of range, " + std::to_string(kept) + " used");
    value = kept;
}

void AtLeastZero(int& value, const char* name) {
    Clamp(value, 0, std::numeric_limits<int>::max(), name);
}

// "US" becomes "us", "USA" becomes empty with a log line, and an empty code stays empty silently.
void CountryCode(std::string& code) {
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const bool valid = lower.size() == 2 &&
                       std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!valid && !code.empty()) engine::Log::Debug("mysdk: api answer countrycode \"" + code + "\" ignored");
    code = valid ? lower : std::string();
}

void Towers(std::vector<BaseBuildingOb>& towers) {
    // An id is not clamped, since moving 7 to 4 would turn one tower into another.
    std::erase_if(towers, [](const BaseBuildingOb& tower) {
        const bool unknown = tower.id < 0 || tower.id > kMaxTowerId;
        if (unknown)
            engine::Log::Debug("mysdk: api answer tower id=" + std::to_string(tower.id) + " dropped");
        return unknown;
    });
    for (BaseBuildingOb& tower : towers) {
        Clamp(tower.level, 0, kMaxTowerLevel, "level");
        Clamp(tower.levellost, 0, kMaxTowerLevel, "levellost");
    }
}

}  // namespace

void Sanitize(LoginResultOb& record) {
    AtLeastZero(record.currentcoin, "currentcoin");
    AtLeastZero(record.coinlost, "coinlost");
    AtLeastZero(record.attack, "attack");
    Clamp(record.defendwarriorlost, 0, kMaxDefenders, "defendwarriorlost");
    Clamp(record.world, kMinWorld, kMaxWorld, "world");
    Towers(record.playerbuilding);
}

void Sanitize(EnemyObject& record) {
    // The cast picks the base overload; without it this function would call itself endlessly.
    Sanitize(static_cast<LoginResultOb&>(record));
    Clamp(record.defendwarrior, 0, kMaxDefenders, "defendwarrior");
    CountryCode(record.countrycode);
}

void Sanitize(GetOtherResultOb& record) {
    for (EnemyObject& player : record.players)
        Sanitize(player);
}

void Sanitize(EnemyRevengerObj& record) {
    AtLeastZero(record.attack, "attack");
    AtLeastZero(record.coin, "coin");
    Clamp(record.world, kMinWorld, kMaxWorld, "world");
    Clamp(record.defendwarrior, 0, kMaxDefenders, "defendwarrior");
    CountryCode(record.countrycode);
    Towers(record.playerbuilding);
}

void Sanitize(GetListRevengeResult& record) {
    for (EnemyRevengerObj& raider : record.listattack)
        Sanitize(raider);
}

}  // namespace Myapi
