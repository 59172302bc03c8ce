/*
 * Converts an army description between JSON, a list of typed blocks and live fighter records.
 * Reading checks each recognised block completely and gives up on the first error, so a caller
 * gets either a whole configuration or none. Block order is kept from the parsed object through to
 * the canonical text and to the records appended to an army. Applying a configuration creates new
 * enemy records but only overwrites stats on the ally object it is given.
 */
#include "runner/ArmyConfig.h"

#include <array>
#include <span>

#include "battle/BaseEnemyObj.h"
#include "core/JsonDecoder.h"
#include "runner/LevelText.h"

namespace {

// Reads the number members `names` of a block object into `out`, in order; false names the first
// missing or non-number member in `error`.
bool ReadNumbers(const MyJson::JsonValue& block, std::span<const std::string_view> names,
                 std::span<double> out, std::string_view blockName, std::string* error) {
    // `out` must have at least as many slots as there are names. On failure the earlier slots are
    // already filled, so callers discard the array.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MyJson::JsonValue* member = block.Find(names[i]);
        const std::optional<double> number = member ? member->AsNumber() : std::nullopt;
        if (!number) {
            if (error)
                *error = std::string(blockName) + " lacks the number \"" + std::string(names[i]) + "\"";
            return false;
        }
        out[i] = *number;
    }
    return true;
}

std::optional<ArmyConfig::Block> ReadBlock(ArmyConfig::BlockKind kind, std::string_view name,
                                           const MyJson::JsonValue& value, std::string* error) {
    if (!value.IsObject()) {
        if (error) *error = std::string(name) + " is not an object";
        return std::nullopt;
    }
    ArmyConfig::Block block;
    block.kind = kind;
    // Four slots fit the longest block; boss and allies use the first three, which is why the
    // stats start at index 1 for a troop and at index 0 otherwise.
    std::array<double, 4> numbers{};
    if (kind == ArmyConfig::BlockKind::Enemys) {
        static constexpr std::array<std::string_view, 4> kNames{"count", "blood", "power", "armor"};
        if (!ReadNumbers(value, kNames, numbers, name, error)) return std::nullopt;
        // Only the upper and lower 16-bit limits are enforced here. Zero or a negative count is
        // kept and later yields no records.
        const std::optional<int> count = LevelText::ToInt16(numbers[0]);
        if (!count) {
            if (error)
                *error = "enemys count " + LevelText::Number(static_cast<float>(numbers[0])) +
                         " is outside the 16-bit range";
            return std::nullopt;
        }
        block.count = *count;
        block.stats = {MyJson::ToFloat(numbers[1]), MyJson::ToFloat(numbers[2]), MyJson::ToFloat(numbers[3])};
    } else {
        static constexpr std::array<std::string_view, 3> kNames{"blood", "power", "armor"};
        if (!ReadNumbers(value, kNames, numbers, name, error)) return std::nullopt;
        block.stats = {MyJson::ToFloat(numbers[0]), MyJson::ToFloat(numbers[1]), MyJson::ToFloat(numbers[2])};
    }
    return block;
}

// Leaves out the braces so that a troop can put its count in front of the same three members.
std::string StatsText(const FighterStats& stats) {
    return "\"blood\":" + LevelText::Number(stats.blood) + ",\"power\":" + LevelText::Number(stats.power) +
           ",\"armor\":" + LevelText::Number(stats.armor);
}

std::unique_ptr<BaseEnemyObj> MakeRecord(int typeEnemy, const FighterStats& stats) {
    auto record = std::make_unique<BaseEnemyObj>();
    record->typeEnemy = typeEnemy;
    record->blood = stats.blood;
    record->power = stats.power;
    record->armor = stats.armor;
    // The starting blood is recorded next to the current blood, so both are equal in a new record.
    record->originBlood = stats.blood;
    return record;
}

}  // namespace

std::optional<ArmyConfig> ArmyConfig::FromJson(const MyJson::JsonValue& value, OtherMembers others,
                                               std::string* error) {
    const MyJson::JsonObject* object = value.AsObject();
    if (!object) {
        if (error) *error = "the army is not an object";
        return std::nullopt;
    }
    ArmyConfig config;
    // Walks the object in its own order instead of looking the three names up, because that order
    // becomes the order of `blocks`.
    for (const auto& [name, member] : *object) {
        std::optional<BlockKind> kind;
        if (name == "enemys") kind = BlockKind::Enemys;
        if (name == "boss") kind = BlockKind::Boss;
        if (name == "allies") kind = BlockKind::Allies;
        if (!kind) {
            // In the strict mode an unknown member is still skipped once it proves to be an
            // object; only its type is checked.
            if (others == OtherMembers::MustBeObject && !member.IsObject()) {
                if (error) *error = "member " + name + " is not an object";
                return std::nullopt;
            }
            continue;
        }
        std::optional<Block> block = ReadBlock(*kind, name, member, error);
        // One bad block rejects the whole army, even if earlier blocks were read; `error` already
        // holds the reason from ReadBlock.
        if (!block) return std::nullopt;
        config.blocks.push_back(*block);
    }
    return config;
}

std::optional<ArmyConfig> ArmyConfig::FromText(std::string_view text, std::string* error) {
    // Checked before decoding, so that an absent text is reported as "absent" and not as a
    // malformed army.
    if (!LevelText::IsPresent(text)) {
        if (error) *error = "absent";
        return std::nullopt;
    }
    return FromJson(MyJson::JsonDecoder::DecodeText(text), OtherMembers::Ignore, error);
}

// A single boss with blood 100, power 20 and armor 3 gives
// {"boss":{"blood":100,"power":20,"armor":3}}. No blocks give {}.
std::string ArmyConfig::CanonicalText() const {
    std::string text = "{";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (i > 0) text += ',';
        switch (block.kind) {
            case BlockKind::Enemys:
                text += "\"enemys\":{\"count\":" + std::to_string(block.count) + "," +
                        StatsText(block.stats) + "}";
                break;
            case BlockKind::Boss:
                text += "\"boss\":{" + StatsText(block.stats) + "}";
                break;
            case BlockKind::Allies:
                text += "\"allies\":{" + StatsText(block.stats) + "}";
                break;
        }
    }
    return text + "}";
}

// Existing records in `army` stay; a caller that wants only this configuration must pass an empty
// list. A troop of 3 followed by a boss appends types 0, 0, 0, 1. If there were two allies blocks,
// the later one would win.
void ArmyConfig::ApplyTo(std::vector<std::unique_ptr<BaseEnemyObj>>& army, BaseEnemyObj& allies) const {
    for (const Block& block : blocks) {
        switch (block.kind) {
            case BlockKind::Enemys:
                for (int i = 0; i < block.count; ++i)
                    army.push_back(MakeRecord(0, block.stats));
                break;
            case BlockKind::Boss:
                army.push_back(MakeRecord(1, block.stats));
                break;
            case BlockKind::Allies:
                allies.blood = block.stats.blood;
                allies.power = block.stats.power;
                allies.armor = block.stats.armor;
                break;
        }
    }
}
