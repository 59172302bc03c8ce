#pragma once

#include <string>
#include <string_view>

#include "core/PrefsProperty.h"
#include "core/SaveKeys.h"

namespace kalvo::sdk {

// The typed save data of the game: 56 properties, each bound to one fixed key, type and default of
// `kSaveProperties`. Reads go to the installed preference store each time and return the default
// while the key has never been written; writes go to the store at once. There is no cache, no
// validation and no clamping: a property holds whatever its last writer stored.
//   PlayerPrefsUtil::Level.Set(PlayerPrefsUtil::Level.Get() + 1);
// Main thread only.
class PlayerPrefsUtil final {
public:
    // The single facade object, created on first use; it lives for the run. It keeps no store of
    // its own: each access forwards to `engine::Prefs::Installed()`, so tests may install a fresh
    // store at any time.
    [[nodiscard]] static PlayerPrefsUtil& Instance();

    PlayerPrefsUtil(const PlayerPrefsUtil&) = delete;
    PlayerPrefsUtil& operator=(const PlayerPrefsUtil&) = delete;

    // Current level number, 1-based.
    static constexpr PrefsProperty<int> Level = BindSaveEntry<int>(kSaveProperties, "Level");
    // Generated display name "UID_" + 9 digits, made once at the first start.
    static constexpr PrefsProperty<std::string> DefaultName =
        BindSaveEntry<std::string>(kSaveProperties, "DefaultName");
    // Boss weapon kept for the current boss level (-1 none).
    static constexpr PrefsProperty<int> memGunBoss = BindSaveEntry<int>(kSaveProperties, "memGunBoss");
    // Level generator counter for hard-3 end modules.
    static constexpr PrefsProperty<int> Count4Hard3 = BindSaveEntry<int>(kSaveProperties, "Count4Hard3");
    // Level generator counter for inserting turns.
    static constexpr PrefsProperty<int> CountForHasTurnRun =
        BindSaveEntry<int>(kSaveProperties, "CountForHasTurnRun");
    // Level generator counter for hard-4 end modules.
    static constexpr PrefsProperty<int> Count4Hard4 = BindSaveEntry<int>(kSaveProperties, "Count4Hard4");
    // Counter for placing key and gift pickups.
    static constexpr PrefsProperty<int> countKeyGift = BindSaveEntry<int>(kSaveProperties, "countKeyGift");
    // Percent chance of a key-or-gift pickup.
    static constexpr PrefsProperty<int> PerGetKeyAndGift =
        BindSaveEntry<int>(kSaveProperties, "PerGetKeyAndGift");
    // Percent chance of the only-key-or-gift case.
    static constexpr PrefsProperty<int> PerGetOnlyKeyOrGift =
        BindSaveEntry<int>(kSaveProperties, "PerGetOnlyKeyOrGift");
    // Enemy power level of the generated army.
    static constexpr PrefsProperty<int> enemyLvPower = BindSaveEntry<int>(kSaveProperties, "enemyLvPower");
    // Step of the enemy power level.
    static constexpr PrefsProperty<int> enemyLvPowerDeltaic =
        BindSaveEntry<int>(kSaveProperties, "enemyLvPowerDeltaic");
    // Weapon index of the bonus-level boss.
    static constexpr PrefsProperty<int> currentMemBossGun =
        BindSaveEntry<int>(kSaveProperties, "currentMemBossGun");
    // Starter pack bought (1).
    static constexpr PrefsProperty<int> IsOwnedStarterPack =
        BindSaveEntry<int>(kSaveProperties, "IsOwnedStarterPack");
    // Enemy armour level of the generated army.
    static constexpr PrefsProperty<int> enemyLvArmor = BindSaveEntry<int>(kSaveProperties, "enemyLvArmor");
    // Step of the enemy armour level.
    static constexpr PrefsProperty<int> enemyLvArmorDeltaic =
        BindSaveEntry<int>(kSaveProperties, "enemyLvArmorDeltaic");
    // Crowd steering mode.
    static constexpr PrefsProperty<int> IsMoveFollowATouch =
        BindSaveEntry<int>(kSaveProperties, "IsMoveFollowATouch");
    // Sideways step of steering mode 1.
    static constexpr PrefsProperty<float> maxMoveWhen1 =
        BindSaveEntry<float>(kSaveProperties, "maxMoveWhen1");
    // Battle formula variant.
    static constexpr PrefsProperty<int> TypeBattleFight =
        BindSaveEntry<int>(kSaveProperties, "TypeBattleFight");
    // Cap of the enemy-to-ally strength ratio on (1).
    static constexpr PrefsProperty<int> IsUpInfoAlly = BindSaveEntry<int>(kSaveProperties, "IsUpInfoAlly");
    // Seasonal scenery switch; its key is `Utilities::HALLOWEEN_EVENT_STATUS`.
    static constexpr PrefsProperty<int> HalloweenEventStatus =
        BindSaveEntry<int>(kSaveProperties, "HalloweenEventStatus");
    // Retry of a lost level (1).
    static constexpr PrefsProperty<int> IsSecondPlay = BindSaveEntry<int>(kSaveProperties, "IsSecondPlay");
    // Bonus-level hint already shown (1).
    static constexpr PrefsProperty<int> FirstPlayBonusLevel =
        BindSaveEntry<int>(kSaveProperties, "FirstPlayBonusLevel");
    // Offer the base attack after this level (1).
    static constexpr PrefsProperty<int> OpenFightAfterGame =
        BindSaveEntry<int>(kSaveProperties, "OpenFightAfterGame");
    // Base tutorial progress (-1 never offered, 0 after the first offer, higher values set by the base
    // screens).
    static constexpr PrefsProperty<int> FirstTimeOpenBuilding =
        BindSaveEntry<int>(kSaveProperties, "FirstTimeOpenBuilding");
    // Remote value kept for the rating popup; no flow reads it.
    static constexpr PrefsProperty<int> isShowBtnCloseRatePn =
        BindSaveEntry<int>(kSaveProperties, "isShowBtnCloseRatePn");
    // First level that asks for a store review.
    static constexpr PrefsProperty<int> levelShowRating1 =
        BindSaveEntry<int>(kSaveProperties, "levelShowRating1");
    // Second level that asks for a store review.
    static constexpr PrefsProperty<int> levelShowRating2 =
        BindSaveEntry<int>(kSaveProperties, "levelShowRating2");
    // Crowd minimum sideways speed.
    static constexpr PrefsProperty<int> minVelocityHoz =
        BindSaveEntry<int>(kSaveProperties, "minVelocityHoz");
    // Crowd maximum sideways speed.
    static constexpr PrefsProperty<int> maxVelocityHoz =
        BindSaveEntry<int>(kSaveProperties, "maxVelocityHoz");
    // Touch sensitivity, pixels per world unit.
    static constexpr PrefsProperty<int> sensitivity = BindSaveEntry<int>(kSaveProperties, "sensitivity");
    // Bonus map state: -2 none, -1 choose the next, 0 or more the bonus map being played.
    static constexpr PrefsProperty<int> memIdxbonusMap =
        BindSaveEntry<int>(kSaveProperties, "memIdxbonusMap");
    // Alternation counter of the bonus map choice.
    static constexpr PrefsProperty<int> NormalLevelBonusCount =
        BindSaveEntry<int>(kSaveProperties, "NormalLevelBonusCount");
    // The base record (its format belongs to the base record).
    static constexpr PrefsProperty<std::string> DataBuildingPlayer =
        BindSaveEntry<std::string>(kSaveProperties, "DataBuildingPlayer");
    // Generated map of the current level (its format belongs to the level data).
    static constexpr PrefsProperty<std::string> MemMapgen =
        BindSaveEntry<std::string>(kSaveProperties, "MemMapgen");
    // Castle chosen for the current level (-1 none).
    static constexpr PrefsProperty<int> memCastleCurr = BindSaveEntry<int>(kSaveProperties, "memCastleCurr");
    // Saved enemy army of the current level (its format belongs to the level data).
    static constexpr PrefsProperty<std::string> memdataenemy =
        BindSaveEntry<std::string>(kSaveProperties, "memdataenemy");
    // ATK stat level.
    static constexpr PrefsProperty<int> ATKLevel = BindSaveEntry<int>(kSaveProperties, "ATKLevel");
    // DEF stat level.
    static constexpr PrefsProperty<int> DEFLevel = BindSaveEntry<int>(kSaveProperties, "DEFLevel");
    // Coin-harvest stat level.
    static constexpr PrefsProperty<int> CoinHavestLevel =
        BindSaveEntry<int>(kSaveProperties, "CoinHavestLevel");
    // Coin balance.
    static constexpr PrefsProperty<int> CurrentCoinPlayer =
        BindSaveEntry<int>(kSaveProperties, "CurrentCoinPlayer");
    // Diamond balance.
    static constexpr PrefsProperty<int> CurrentDiamond =
        BindSaveEntry<int>(kSaveProperties, "CurrentDiamond");
    // Chest keys, 0 to 3.
    static constexpr PrefsProperty<int> CurrentKeyPlayer =
        BindSaveEntry<int>(kSaveProperties, "CurrentKeyPlayer");
    // Attack chances on other players' bases.
    static constexpr PrefsProperty<int> CurrentChanceAttack =
        BindSaveEntry<int>(kSaveProperties, "CurrentChanceAttack");
    // World number of the player's base.
    static constexpr PrefsProperty<int> CurrentWorld = BindSaveEntry<int>(kSaveProperties, "CurrentWorld");
    // Display name sent to the game server.
    static constexpr PrefsProperty<std::string> PlayerName =
        BindSaveEntry<std::string>(kSaveProperties, "PlayerName");
    // Name of the equipped weapon.
    static constexpr PrefsProperty<std::string> CurrentWeaponItem =
        BindSaveEntry<std::string>(kSaveProperties, "CurrentWeaponItem");
    // Bonus-gift progress in percent.
    static constexpr PrefsProperty<int> ProcessGiftBonus =
        BindSaveEntry<int>(kSaveProperties, "ProcessGiftBonus");
    // Owned outfits (its format belongs to the player economy).
    static constexpr PrefsProperty<std::string> ItemOwned =
        BindSaveEntry<std::string>(kSaveProperties, "ItemOwned");
    // Owned weapons (its format belongs to the player economy).
    static constexpr PrefsProperty<std::string> WeaponOwned =
        BindSaveEntry<std::string>(kSaveProperties, "WeaponOwned");
    // Id of the equipped outfit.
    static constexpr PrefsProperty<std::string> CurrentItemOutfit =
        BindSaveEntry<std::string>(kSaveProperties, "CurrentItemOutfit");
    // Outfit promised by the bonus-gift progress.
    static constexpr PrefsProperty<std::string> CurrentBonusGift =
        BindSaveEntry<std::string>(kSaveProperties, "CurrentBonusGift");
    // Sound muted (1) or on (0).
    static constexpr PrefsProperty<int> MusicSetting = BindSaveEntry<int>(kSaveProperties, "MusicSetting");
    // Remove-ads offer already opened on this level (1).
    static constexpr PrefsProperty<int> isShowMecommentRemoveAds =
        BindSaveEntry<int>(kSaveProperties, "isShowMecommentRemoveAds");
    // Store review asked in the current cycle (1).
    static constexpr PrefsProperty<int> isShowRate = BindSaveEntry<int>(kSaveProperties, "isShowRate");
    // Number of starts of the game.
    static constexpr PrefsProperty<int> OpenAppCount = BindSaveEntry<int>(kSaveProperties, "OpenAppCount");
    // Starter-pack offer opened by itself once (1).
    static constexpr PrefsProperty<int> isShowStarterPack =
        BindSaveEntry<int>(kSaveProperties, "isShowStarterPack");

private:
    template <typename T>
    friend class PrefsProperty;

    PlayerPrefsUtil() = default;

    // The installed store's value under `key`, with `def` passed through unchanged.
    [[nodiscard]] int getInt(std::string_view key, int def) const;
    void setInt(std::string_view key, int value);
    [[nodiscard]] float getFloat(std::string_view key, float def) const;
    void setFloat(std::string_view key, float value);
    [[nodiscard]] std::string getString(std::string_view key, std::string_view def) const;
    void setString(std::string_view key, std::string_view value);
};

}  // namespace kalvo::sdk
