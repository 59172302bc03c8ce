#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JsonValue.h"

class BaseEnemyObj;

// Blood, power and armor of one kind of fighter, as an army text gives them.
struct FighterStats {
    float blood = 0.0f;
    float power = 0.0f;
    float armor = 0.0f;
};

// One army configuration: the blocks "enemys" (a troop), "boss" and "allies" (the stats of every
// ally), in the order in which they stand in the text. It is the form of the army text resources
// "LevelConfig/Level<N>" and of the stored remote armies "cf_army_level_<N>". Value type; any thread.
class ArmyConfig final {
public:
    enum class BlockKind { Enemys, Boss, Allies };

    struct Block {
        BlockKind kind = BlockKind::Enemys;
        // Troop size ("enemys" only), a 16-bit value; below 1 means no troop.
        int count = 0;
        FighterStats stats;
    };

    // How members other than the three blocks are treated.
    enum class OtherMembers {
        Ignore,        // an army text being applied: anything else is skipped
        MustBeObject,  // a remote army being stored: a member that is not an object is an error
    };

    // The configuration of a decoded JSON value, or std::nullopt when it is malformed: not an
    // object, a block that is not an object or lacks one of its numbers, a value that is not a
    // number, or a "count" outside the 16-bit range. `error` (when given) receives the reason.
    [[nodiscard]] static std::optional<ArmyConfig> FromJson(const MyJson::JsonValue& value,
                                                            OtherMembers others = OtherMembers::Ignore,
                                                            std::string* error = nullptr);
    // FromJson of a text; std::nullopt as well for an absent text (see LevelText::IsPresent).
    [[nodiscard]] static std::optional<ArmyConfig> FromText(std::string_view text,
                                                            std::string* error = nullptr);

    // The canonical text: "{" + the blocks in order, joined by "," + "}", no blanks, members in the
    // fixed order count, blood, power, armor (count only for "enemys"); numbers in the G7 form.
    [[nodiscard]] std::string CanonicalText() const;

    // Appends the troop ("count" records of typeEnemy 0) and the boss (one record of typeEnemy 1) to
    // `army` in block order, each with originBlood = blood, and sets blood, power and armor of
    // `allies` from an "allies" block (its originBlood is left as it is).
    void ApplyTo(std::vector<std::unique_ptr<BaseEnemyObj>>& army, BaseEnemyObj& allies) const;

    std::vector<Block> blocks;
};
