/*
 * Splits remote JSON objects into one preference entry per level. Both store methods walk the
 * members, skip names that give no level number and write each entry at once, so a failure midway
 * leaves the earlier ones in place. Maps are stored as received and their failures are only
 * logged; armies are parsed first and their failures go back to the caller.
 */
#include "runner/RemoteLevelData.h"

#include "core/JsonDecoder.h"
#include "core/SaveKeys.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "runner/ArmyConfig.h"
#include "runner/LevelText.h"

namespace {

constexpr std::string_view kMemberPrefix = "level_";

}  // namespace

std::string RemoteLevelData::MapKey(int level) {
    return std::string(kalvo::sdk::SaveKeys::kMapLevelPrefix) + std::to_string(level);
}

std::string RemoteLevelData::ArmyKey(int level) {
    return std::string(kalvo::sdk::SaveKeys::kArmyLevelPrefix) + std::to_string(level);
}

std::optional<int> RemoteLevelData::LevelOfMember(std::string_view name) {
    // The size test turns away the bare prefix, which has no number: "level_" gives no level,
    // while "level_12" hands "12" to the parser.
    if (!name.starts_with(kMemberPrefix) || name.size() <= kMemberPrefix.size()) return std::nullopt;
    return LevelText::ParseInt32(name.substr(kMemberPrefix.size()));
}

void RemoteLevelData::StoreLevelMaps(std::string_view json) {
    if (!LevelText::IsPresent(json)) return;
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(json);
    // A null root counts as nothing to store and stays silent, unlike an array or a number, which
    // is logged below.
    if (root.IsNull()) return;
    const MyJson::JsonObject* object = root.AsObject();
    if (!object) {
        engine::Log::Debug("checkplay: level maps: the value is not an object");
        return;
    }
    for (const auto& [name, member] : *object) {
        const std::optional<int> level = LevelOfMember(name);
        // Other names are skipped before their value is looked at, so only a level member can stop
        // the reading.
        if (!level) continue;
        const std::string* map = member.AsString();
        if (!map) {
            engine::Log::Debug("checkplay: level maps: " + name + " is not a string, reading stopped");
            return;
        }
        engine::Prefs::Installed().SetString(MapKey(*level), *map);
    }
}

bool RemoteLevelData::StoreLevelArmies(std::string_view json, std::string* error) {
    if (!LevelText::IsPresent(json)) return true;
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(json);
    if (root.IsNull()) return true;
    const MyJson::JsonObject* object = root.AsObject();
    if (!object) {
        if (error) *error = "the level armies are not an object";
        return false;
    }
    for (const auto& [name, member] : *object) {
        const std::optional<int> level = LevelOfMember(name);
        if (!level) continue;
        std::string reason;
        const std::optional<ArmyConfig> army =
            ArmyConfig::FromJson(member, ArmyConfig::OtherMembers::MustBeObject, &reason);
        if (!army) {
            // The member's name goes in front of the parser's reason so that the caller can tell
            // which level ended the reading.
            if (error) *error = name + ": " + reason;
            return false;
        }
        // Writing the parsed army's own text instead of the received JSON keeps malformed armies
        // out of the store.
        engine::Prefs::Installed().SetString(ArmyKey(*level), army->CanonicalText());
    }
    return true;
}
