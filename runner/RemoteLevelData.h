#pragma once

#include <optional>
#include <string>
#include <string_view>

// The level maps and armies that arrive through remote configuration, kept in the preference store
// under "cf_map_level_<N>" and "cf_army_level_<N>" (written directly, not through PlayerPrefsUtil).
// Main thread only (the store is).
struct RemoteLevelData final {
    RemoteLevelData() = delete;

    // The store keys of level `level`.
    [[nodiscard]] static std::string MapKey(int level);
    [[nodiscard]] static std::string ArmyKey(int level);

    // The level of a member named "level_<N>" (N a decimal 32-bit integer), or std::nullopt.
    [[nodiscard]] static std::optional<int> LevelOfMember(std::string_view name);

    // Stores every member "level_<N>": "<map string>" of the value of "cf_level_maps" under MapKey(N).
    // An absent value does nothing; any failure (not an object, a value that is not a string) stops
    // quietly, keeping the members stored before it.
    static void StoreLevelMaps(std::string_view json);

    // Stores every member "level_<N>": {army configuration} of one "cf_level_army<digit>" value under
    // ArmyKey(N) in the canonical army text, replacing an earlier value. An absent or undecodable
    // value does nothing and returns true. Returns false (reason in `error`) when a level's army is
    // malformed (see ArmyConfig::FromJson with OtherMembers::MustBeObject) or the value is not an
    // object; levels stored before it stay stored.
    [[nodiscard]] static bool StoreLevelArmies(std::string_view json, std::string* error = nullptr);
};
