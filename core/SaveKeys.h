#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/PrefsProperty.h"

namespace kalvo::sdk {

// The value type a save key holds in the preference store.
enum class SaveType { Int, Float, String };

// One row of a save-key table: a name for code, the store key (used unchanged: case, blanks and
// spelling matter), the value type and the default a read returns until the first write. Only the
// default of the row's own type is meaningful.
struct SaveEntry {
    std::string_view name;
    std::string_view key;
    SaveType type = SaveType::Int;
    int intDefault = 0;
    float floatDefault = 0.0f;
    std::string_view stringDefault;
};

[[nodiscard]] constexpr SaveEntry IntEntry(std::string_view name, std::string_view key, int def) {
    return {name, key, SaveType::Int, def, 0.0f, {}};
}
[[nodiscard]] constexpr SaveEntry FloatEntry(std::string_view name, std::string_view key, float def) {
    return {name, key, SaveType::Float, 0, def, {}};
}
[[nodiscard]] constexpr SaveEntry StringEntry(std::string_view name, std::string_view key,
                                              std::string_view def) {
    return {name, key, SaveType::String, 0, 0.0f, def};
}

// Every property of `PlayerPrefsUtil`, in declaration order. The accessors are bound to these rows
// by name at compile time, so this table is the one place where a key, type or default is written.
inline constexpr std::array<SaveEntry, 56> kSaveProperties{{
    IntEntry("Level", "play_level", 1),
    StringEntry("DefaultName", "default_name", ""),
    IntEntry("memGunBoss", "memBossGun", -1),
    IntEntry("Count4Hard3", "Count4Hard3", 0),
    IntEntry("CountForHasTurnRun", "CountForHasTurnRun", 0),
    IntEntry("Count4Hard4", "Count4Hard4", 0),
    IntEntry("countKeyGift", "countKeyGift", 0),
    IntEntry("PerGetKeyAndGift", "PerGetKeyAndGift", 30),
    IntEntry("PerGetOnlyKeyOrGift", "PerGetOnlyKeyOrGift", 10),
    IntEntry("enemyLvPower", "enemyLvPower", 1),
    IntEntry("enemyLvPowerDeltaic", "enemyLvPowerDeltaic", 0),
    IntEntry("currentMemBossGun", "currentMemBossGun", 1),
    IntEntry("IsOwnedStarterPack", "IsOwnedStarterPack", 0),
    IntEntry("enemyLvArmor", "enemyLvArmor", 1),
    IntEntry("enemyLvArmorDeltaic", "enemyLvArmorDeltaic", 0),
    IntEntry("IsMoveFollowATouch", "IsMoveFollowATouch", 0),
    FloatEntry("maxMoveWhen1", "maxMoveWhen1", 0.8f),
    IntEntry("TypeBattleFight", "cf_TypeBattleFight", 1),
    IntEntry("IsUpInfoAlly", "cf_IsUpInfoAlly", 1),
    IntEntry("HalloweenEventStatus", "Event Halloween", 0),
    IntEntry("IsSecondPlay", "play_second", 0),
    IntEntry("FirstPlayBonusLevel", "first_play_bonus_level", 0),
    IntEntry("OpenFightAfterGame", "open_fight_after_game", 0),
    IntEntry("FirstTimeOpenBuilding", "first_open_building", -1),
    IntEntry("isShowBtnCloseRatePn", "isShowBtnCloseRatePn", 1),
    IntEntry("levelShowRating1", "levelShowRating1", 2),
    IntEntry("levelShowRating2", "levelShowRating2", 10),
    IntEntry("minVelocityHoz", "cf_minVelocityHoz", 10),
    IntEntry("maxVelocityHoz", "cf_maxVelocityHoz", 16),
    IntEntry("sensitivity", "cf_sensitivity", 45),
    IntEntry("memIdxbonusMap", "play_level_bonus", -2),
    IntEntry("NormalLevelBonusCount", "normal_level_bonus_count", 0),
    StringEntry("DataBuildingPlayer", "data_building_player", ""),
    StringEntry("MemMapgen", "mem_map_genlv", ""),
    IntEntry("memCastleCurr", "mem_CastleCurlv", -1),
    StringEntry("memdataenemy", "mem_data_enemylv", ""),
    IntEntry("ATKLevel", "ATK_Level", 1),
    IntEntry("DEFLevel", "DEF_Level", 1),
    IntEntry("CoinHavestLevel", "CoinHavestLevel", 1),
    IntEntry("CurrentCoinPlayer", "Current_Coin_Player", 0),
    IntEntry("CurrentDiamond", "current_diamond", 0),
    IntEntry("CurrentKeyPlayer", "CurrentKeyPlayer", 0),
    IntEntry("CurrentChanceAttack", "CurrentChanceAttack", 0),
    IntEntry("CurrentWorld", "current_world", 1),
    StringEntry("PlayerName", "player_name", ""),
    StringEntry("CurrentWeaponItem", "current_weapon_item", "AK47Classic"),
    IntEntry("ProcessGiftBonus", "ProcessGiftBonus", 0),
    StringEntry("ItemOwned", "ItemOwned", ""),
    StringEntry("WeaponOwned", "WeaponOwned", ""),
    StringEntry("CurrentItemOutfit", "CurrentItemOutfit", ""),
    StringEntry("CurrentBonusGift", "CurrentBonusGift", "head1"),
    IntEntry("MusicSetting", "MusicSetting", 0),
    IntEntry("isShowMecommentRemoveAds", "is_recom_rmads", 0),
    IntEntry("isShowRate", "is_show_rate", 0),
    IntEntry("OpenAppCount", "open_app_count", 0),
    IntEntry("isShowStarterPack", "is_show_staterpack", 0),
}};

// Keys that game code reads and writes without a property (same store, same rule: the default
// applies until the first write). The names are ours; the keys are used unchanged.
inline constexpr std::array kDirectSaveKeys{
    IntEntry("ConfigVibrate", "key_config_vibrate", 1),
    IntEntry("LevelShowRecommentRemoveAds", "level_show_recomment_removeads", 3),
    IntEntry("IsGotoBattleFight", "is_goto_battle_fight", 1),
    IntEntry("MemCurrTypeLogin", "mem_curr_type_login", 0),
    IntEntry("MemLoginGameUser", "mem_login_game_user", 0),
    StringEntry("GameUserId", "GameUserId", ""),
    StringEntry("GameUserName", "GameUserName", ""),
    StringEntry("FBUserId", "FBUserId", ""),
    StringEntry("FBUserName", "FBUserName", ""),
    IntEntry("MemSendGcmOk", "mem_send_gcm_ok", 0),
    StringEntry("MemDataLog", "mem_data_log", ""),
    IntEntry("MemCountLog", "mem_count_log", 0),
    IntEntry("IsCheckInstall", "key_is_check_install", 0),
    IntEntry("CountAuthenGame", "count_authen_game", 0),
    IntEntry("GameCfIsPlayChallege", "game_cf_isPlayChallege", 1),
};

namespace save_keys_detail {

template <typename T>
inline constexpr SaveType kTypeOf = std::is_same_v<T, int>     ? SaveType::Int
                                    : std::is_same_v<T, float> ? SaveType::Float
                                                               : SaveType::String;

// Deliberately not constexpr: reaching a call of it during constant evaluation stops the build.
void NoSaveEntryOfThatNameAndType();

template <typename T>
[[nodiscard]] constexpr typename PrefsProperty<T>::Default DefaultOf(const SaveEntry& entry) {
    if constexpr (std::is_same_v<T, int>) {
        return entry.intDefault;
    } else if constexpr (std::is_same_v<T, float>) {
        return entry.floatDefault;
    } else {
        return entry.stringDefault;
    }
}

[[nodiscard]] consteval bool AllDistinct(std::span<const SaveEntry> a, std::span<const SaveEntry> b) {
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = i + 1; j < a.size(); ++j) {
            if (a[i].name == a[j].name || a[i].key == a[j].key) return false;
        }
        for (const SaveEntry& other : b) {
            if (a[i].key == other.key) return false;
        }
    }
    return true;
}

}  // namespace save_keys_detail

// The accessor of a row, for any row (tests and tools walk the tables with it).
template <typename T>
[[nodiscard]] constexpr PrefsProperty<T> PropertyOf(const SaveEntry& entry) {
    return PrefsProperty<T>(entry.key, save_keys_detail::DefaultOf<T>(entry));
}

// The accessor of the row named `name` in `table`; the build fails when no row has that name and
// type T, so an accessor can never drift from its row.
template <typename T, size_t N>
[[nodiscard]] consteval PrefsProperty<T> BindSaveEntry(const std::array<SaveEntry, N>& table,
                                                       std::string_view name) {
    for (const SaveEntry& entry : table) {
        if (entry.name == name && entry.type == save_keys_detail::kTypeOf<T>) return PropertyOf<T>(entry);
    }
    save_keys_detail::NoSaveEntryOfThatNameAndType();
    return PrefsProperty<T>({}, {});
}

static_assert(save_keys_detail::AllDistinct(kSaveProperties, kDirectSaveKeys) &&
                  save_keys_detail::AllDistinct(kDirectSaveKeys, {}),
              "every save key and every name appears once");

// Typed accessors of the directly used keys.
namespace SaveKeys {
// Vibration on (1) or off (0).
inline constexpr PrefsProperty<int> ConfigVibrate = BindSaveEntry<int>(kDirectSaveKeys, "ConfigVibrate");
// Level at which the remove-ads offer opens next.
inline constexpr PrefsProperty<int> LevelShowRecommentRemoveAds =
    BindSaveEntry<int>(kDirectSaveKeys, "LevelShowRecommentRemoveAds");
// The fight notice after a level is allowed (1).
inline constexpr PrefsProperty<int> IsGotoBattleFight =
    BindSaveEntry<int>(kDirectSaveKeys, "IsGotoBattleFight");
// Login type of the last successful server login: 0 device, 1 games-services account, 3 the other social
// account.
inline constexpr PrefsProperty<int> MemCurrTypeLogin =
    BindSaveEntry<int>(kDirectSaveKeys, "MemCurrTypeLogin");
// 1 once games-services sign-in has succeeded.
inline constexpr PrefsProperty<int> MemLoginGameUser =
    BindSaveEntry<int>(kDirectSaveKeys, "MemLoginGameUser");
// Games-services account id.
inline constexpr PrefsProperty<std::string> GameUserId =
    BindSaveEntry<std::string>(kDirectSaveKeys, "GameUserId");
// Games-services account name.
inline constexpr PrefsProperty<std::string> GameUserName =
    BindSaveEntry<std::string>(kDirectSaveKeys, "GameUserName");
// The other social account's id.
inline constexpr PrefsProperty<std::string> FBUserId =
    BindSaveEntry<std::string>(kDirectSaveKeys, "FBUserId");
// The other social account's name.
inline constexpr PrefsProperty<std::string> FBUserName =
    BindSaveEntry<std::string>(kDirectSaveKeys, "FBUserName");
// The push token reached the game server (1).
inline constexpr PrefsProperty<int> MemSendGcmOk = BindSaveEntry<int>(kDirectSaveKeys, "MemSendGcmOk");
// Saved queue of the server event log.
inline constexpr PrefsProperty<std::string> MemDataLog =
    BindSaveEntry<std::string>(kDirectSaveKeys, "MemDataLog");
// Event-log counter read by the queue reload.
inline constexpr PrefsProperty<int> MemCountLog = BindSaveEntry<int>(kDirectSaveKeys, "MemCountLog");
// Install-tracking attempts; 10 after success.
inline constexpr PrefsProperty<int> IsCheckInstall = BindSaveEntry<int>(kDirectSaveKeys, "IsCheckInstall");
// Sign-in attempts started from the base screen.
inline constexpr PrefsProperty<int> CountAuthenGame = BindSaveEntry<int>(kDirectSaveKeys, "CountAuthenGame");
// The `GameConfig` setting `isPlayChallege`.
inline constexpr PrefsProperty<int> GameCfIsPlayChallege =
    BindSaveEntry<int>(kDirectSaveKeys, "GameCfIsPlayChallege");

// Prefixes of the remote level maps and armies kept in the store; the rest of the key names the level.
inline constexpr std::string_view kMapLevelPrefix = "cf_map_level_";
inline constexpr std::string_view kArmyLevelPrefix = "cf_army_level_";

// The key of the rewarded ads still needed to unlock a weapon: its name followed by the decimal id
// of its shop-item object ("AK47Classic" and 12 give "AK47Classic12"). Its default is the item's
// configured ad count, so it has no row here.
[[nodiscard]] std::string WeaponAdsKey(std::string_view weaponName, int shopItemId);

}  // namespace SaveKeys

}  // namespace kalvo::sdk
