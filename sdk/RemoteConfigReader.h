#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RemoteConfigService.h"

namespace kalvo::sdk {

// What ends the reading of a launch: the remote key whose value was wrong (none when all went well).
using ReadError = std::optional<std::string>;
// The activated value of a remote key.
using RemoteLookup = std::function<platform::RemoteValue(std::string_view key)>;

// The readers that run, in this order, after a fetch has been activated. Each reader of a text
// gets the key's value (empty when the key is absent) and reports an error or none.
struct RemoteReaders {
    std::function<ReadError(std::string_view)> adsConfiguration;  // "ads_region_android"
    std::function<ReadError(std::string_view)> promo;             // "cf_my_game_promo_android"
    std::function<ReadError(std::string_view)> updateGame;        // "cf_game_update_android"
    // Run after "cf_use_unity_main_cb" and "cf_PFS_And_High" are stored.
    std::function<void()> mainCallbackSwitch;
    std::function<void()> frameRate;
};

// The remote reading of one launch, all inside one guard: "mysdk: parserConfig0", the ads
// configuration, the promotion list, the update prompt, the tuning values (parserOtherConfig), then
// "mysdk: parserConfig1". The first error writes "mysdk: ex=" + its key and skips everything after
// it; values stored before it stay. Main thread (the preference store).
ReadError parserConfig(const RemoteLookup& lookup, const RemoteReaders& readers);

// The tuning values, with the level maps and armies, in their fixed order (31 keys). A remote
// value counts only when its text has at least one character; numbers are stored as the low 32
// bits of their 64-bit form. An army value that does not hold a well-formed army is an error.
ReadError parserOtherConfig(const RemoteLookup& lookup, const RemoteReaders& readers);

}  // namespace kalvo::sdk
