#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Resources.h"

namespace kalvo::sdk {

// The country flags shown beside the player and the opponents: images "Flags/" + country code,
// and the list of supported codes that bots draw from. One per run, created on first use.
// Creation is guarded by a lock; everything else runs on the main thread.
class FlagManager final {
public:
    // The single instance; the first call fills the supported list. Any thread.
    [[nodiscard]] static FlagManager& Instance();

    FlagManager(const FlagManager&) = delete;
    FlagManager& operator=(const FlagManager&) = delete;

    // The supported country codes, in their fixed order (Japan's is "ja").
    std::vector<std::string> listFlagSuport;

    // One supported code, uniformly at random from the engine's generator (bots).
    [[nodiscard]] std::string getRanDomFlagSuport() const;
    // The flag image of `countryCode`, else that of `defaultcode`, else none.
    [[nodiscard]] std::optional<engine::Sprite> getFlagTexture(std::string_view countryCode,
                                                               std::string_view defaultcode) const;
    // The same lookup, as a sprite for the interface.
    [[nodiscard]] std::optional<engine::Sprite> getFlagSprite(std::string_view countryCode,
                                                              std::string_view defaultcode) const;
    // True when `contrycode` is one of the supported codes (exact match).
    [[nodiscard]] bool hasFlag(std::string_view contrycode) const;

private:
    FlagManager() = default;

    // Guards the creation of the instance.
    static std::mutex obSynch;
};

}  // namespace kalvo::sdk
