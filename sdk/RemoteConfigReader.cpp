/*
 * Walks the remote keys in a fixed order and passes each value on: three texts to the callbacks in
 * RemoteReaders, numbers to the preference store, armies and maps to LevelController. parserConfig
 * is the entry and runs parserOtherConfig last, so an error in one of the texts leaves the tuning
 * values untouched. An error travels up as the name of its key and ends the pass. An absent number
 * leaves the stored one as it was.
 */
#include "sdk/RemoteConfigReader.h"

#include <algorithm>
#include <array>

#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "runner/LevelController.h"
#include "sdk/RemoteNumber.h"

namespace kalvo::sdk {
namespace {

// A tuning value stored as an int, clamped to [min, max] when a range is given.
struct IntRow {
    std::string_view remoteKey;
    // The name in the preference store, which may differ from the remote one; the game's settings
    // are read under this name.
    std::string_view storedKey;
    // Both ends are inclusive, and the first must not exceed the second, as std::clamp requires.
    std::optional<std::pair<int, int>> range;
};

constexpr std::string_view kIdfaLevelKey = "lv_show_request_idfa";
constexpr int kIdfaLevelDefault = 2;

// The rows between the main-callback switch and the armies, in reading order.
const std::array<IntRow, 7> kSettingsRows{{
    {"level_show_recomment_removeads", "level_show_recomment_removeads", std::nullopt},
    {"per_get_key_gift", PlayerPrefsUtil::PerGetKeyAndGift.Key(), std::nullopt},
    {"per_get_only_key_or_gift", PlayerPrefsUtil::PerGetOnlyKeyOrGift.Key(), std::nullopt},
    {"IsShowBtnCloseRatePn", PlayerPrefsUtil::isShowBtnCloseRatePn.Key(), std::nullopt},
    {"LvShowRate1", PlayerPrefsUtil::levelShowRating1.Key(), std::nullopt},
    {"LvShowRate2", PlayerPrefsUtil::levelShowRating2.Key(), std::nullopt},
    {"cf_type_battle", PlayerPrefsUtil::TypeBattleFight.Key(), std::nullopt},
}};

// The rows after the maps, up to the last one, in reading order.
const std::array<IntRow, 6> kSteeringRows{{
    {"cf_up_info_ally", PlayerPrefsUtil::IsUpInfoAlly.Key(), std::nullopt},
    {"cf_bonus_gold_first", "Bonus_Gold_First", std::nullopt},
    {"cf_sensitivity_Android", PlayerPrefsUtil::sensitivity.Key(), std::pair{30, 80}},
    {"cf_min_velocity_hoz_Android", PlayerPrefsUtil::minVelocityHoz.Key(), std::pair{5, 12}},
    {"cf_max_velocity_hoz_Android", PlayerPrefsUtil::maxVelocityHoz.Key(), std::pair{12, 20}},
    {"cf_move_hoz_Android", PlayerPrefsUtil::IsMoveFollowATouch.Key(), std::nullopt},
}};

constexpr std::string_view kMaxMoveKey = "cf_max_dx_move1_Android";
constexpr std::string_view kBattleFightKey = "cf_show_battle_fight";
constexpr int kMaxMoveMin = 25;
constexpr int kMaxMoveMax = 200;

// Stores the row's value when present; true when it was.
bool StoreInt(const RemoteLookup& lookup, const IntRow& row) {
    const platform::RemoteValue value = lookup(row.remoteKey);
    // Presence is judged by the text, not the number, so a remote "0" is stored like any other
    // value.
    if (value.text.empty()) return false;
    engine::Prefs& prefs = engine::Prefs::Installed();
    const int stored = LowBits(value.longValue);
    prefs.SetInt(row.storedKey, stored);
    // Stored first, then corrected in the store when outside the range.
    if (row.range) {
        // With the range 30 to 80, a remote 95 is written as 95 and then as 80, while 50 is
        // written once.
        const int clamped = std::clamp(stored, row.range->first, row.range->second);
        if (clamped != stored) prefs.SetInt(row.storedKey, clamped);
    }
    return true;
}

bool StoreSameKey(const RemoteLookup& lookup, std::string_view key) {
    return StoreInt(lookup, {key, key, std::nullopt});
}

void StoreMaxMove(const RemoteLookup& lookup) {
    const platform::RemoteValue value = lookup(kMaxMoveKey);
    if (value.text.empty()) return;
    // The remote number is in hundredths and is limited before the division: 250 becomes 200 and
    // is stored as 2.0, 10 becomes 25 and is stored as 0.25.
    const int stored = std::clamp(LowBits(value.longValue), kMaxMoveMin, kMaxMoveMax);
    PlayerPrefsUtil::maxMoveWhen1.Set(static_cast<float>(stored) / 100.0f);
}

ReadError StoreArmies(const RemoteLookup& lookup) {
    // Tries the ten keys from cf_level_army0 to cf_level_army9. A gap is skipped, so army 3 is
    // read even when army 2 is absent, but the first malformed army ends the loop.
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string key = std::string("cf_level_army") + digit;
        const platform::RemoteValue value = lookup(key);
        if (value.text.empty()) continue;
        std::string reason;
        if (!LevelController::parInfoArmy(value.text, &reason)) {
            engine::Log::Debug("mysdk: " + key + ": " + reason);
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace

ReadError parserOtherConfig(const RemoteLookup& lookup, const RemoteReaders& readers) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    // A stored level of 0 or less shuts out the remote value for good as far as this function
    // goes. With nothing stored the default of 2 applies, so the remote value is read.
    if (prefs.GetInt(kIdfaLevelKey, kIdfaLevelDefault) > 0)
        StoreInt(lookup, {"level_show_request_IDFA_iOS", kIdfaLevelKey, std::nullopt});
    StoreSameKey(lookup, "cf_ver_os_show_idfa");
    StoreSameKey(lookup, "cf_ver_game_show_idfa");
    // StoreSameKey stands first so that the value is stored whether or not a callback is set. The
    // callback then runs only for a value that was present, and finds it already in the store.
    if (StoreSameKey(lookup, "cf_use_unity_main_cb") && readers.mainCallbackSwitch)
        readers.mainCallbackSwitch();
    if (StoreSameKey(lookup, "cf_PFS_And_High") && readers.frameRate) readers.frameRate();
    for (const IntRow& row : kSettingsRows)
        StoreInt(lookup, row);
    // Leaving here skips the maps, the steering rows, the maximum move and the battle switch,
    // which keep their earlier values.
    if (ReadError error = StoreArmies(lookup)) return error;
    if (const platform::RemoteValue maps = lookup("cf_level_maps"); !maps.text.empty())
        LevelController::parLevelMaps(maps.text);
    for (const IntRow& row : kSteeringRows)
        StoreInt(lookup, row);
    StoreMaxMove(lookup);
    StoreInt(lookup, {kBattleFightKey, "is_goto_battle_fight", std::nullopt});
    return std::nullopt;
}

ReadError parserConfig(const RemoteLookup& lookup, const RemoteReaders& readers) {
    engine::Log::Debug("mysdk: parserConfig0");
    // Gathers the steps in one lambda so that an error from any of them reaches the single log
    // line below.
    const auto readAll = [&]() -> ReadError {
        // Points at the functions inside `readers` instead of copying them; the array's order is
        // the reading order.
        const std::pair<std::string_view, const std::function<ReadError(std::string_view)>*> textReaders[] = {
            {"ads_region_android", &readers.adsConfiguration},
            {"cf_my_game_promo_android", &readers.promo},
            {"cf_game_update_android", &readers.updateGame},
        };
        for (const auto& [key, reader] : textReaders) {
            // Held in a named string because the reader receives only a view of it. An empty text
            // is still passed on; only an unset reader is skipped.
            const std::string text = lookup(key).text;
            if (*reader)
                if (ReadError error = (*reader)(text)) return error;
        }
        return parserOtherConfig(lookup, readers);
    };
    if (ReadError error = readAll()) {
        engine::Log::Debug("mysdk: ex=" + *error);
        return error;
    }
    engine::Log::Debug("mysdk: parserConfig1");
    return std::nullopt;
}

}  // namespace kalvo::sdk
