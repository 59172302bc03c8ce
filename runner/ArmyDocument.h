#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runner/ArmyConfig.h"

class BaseEnemyObj;

// The saved army of the current level: {"enemys":[<fighter texts>],"allies":{"blood":…,"power":…,
// "armor":…,"originBlood":…}}, members in this order and nothing between tokens. Any thread.
struct ArmyDocument {
    // The army records in list order.
    std::vector<std::unique_ptr<BaseEnemyObj>> enemys;
    // The ally stats read back (the document's "originBlood" of the allies is not read).
    FighterStats allies;

    // The document of `army` and `allies`; "[]" for an empty army.
    [[nodiscard]] static std::string Write(std::span<const std::unique_ptr<BaseEnemyObj>> army,
                                           const BaseEnemyObj& allies);

    // The document in `text`, or std::nullopt when the text is absent or does not read whole: not an
    // object, "enemys" not an array, a record or "allies" without blood, power or armor, or a
    // typeEnemy outside the 16-bit range. A record without "originBlood" takes its blood.
    [[nodiscard]] static std::optional<ArmyDocument> Read(std::string_view text,
                                                          std::string* error = nullptr);
};
