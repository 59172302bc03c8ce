#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsHelper.h"
#include "core/Stats.h"
#include "core/UIController.h"
#include "core/WeaponInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HeadHolderSlot;

// The player's wallet and character sheet: coins, chest keys (at most 3), diamonds, the three
// upgradeable stats (attack, defence, coin harvest), the owned outfits and weapons and the equipped
// weapon. Every change is written to the save data at once; every coin change also asks the base
// screen to rewrite the base record, whose "currentcoin" is the coin balance at the next start.
// Drives the menu's three upgrade buttons, including the free upgrade for a rewarded ad.
//
// One scene component; `Instance` is the latest created. Configured fields are set before
// creation (inside a construction scope). Main thread only.
//
// Upgrade buttons (enabled and disabled variants) are content; this class fills, when present,
// their children named `kLevelTextChild` (a Text: "Level " + level), `kCostTextChild` (a Text: the
// cost, or "FREE" on the video offer) and, on the enabled variant, `kIconChild` (an Image: `iconCoin`
// or `iconVideo`). The first attack button shows the attack chances on the first Text below it.
class PlayerStats final : public engine::Component {
public:
    // `currentStatUpgrade` values: the stat last upgraded with coins.
    static constexpr int kNoStat = 0;
    static constexpr int kStatATK = 1;
    static constexpr int kStatDEF = 2;
    static constexpr int kStatCoinHavest = 3;
    // Keys a player can hold; the chest room opens with this many.
    static constexpr int kMaxKeys = 3;
    // Width of one cell of the owned-outfits string; shorter ids are padded with `kCellPad`.
    static constexpr std::size_t kOutfitCellWidth = 6;
    static constexpr char kCellPad = '+';
    // Separator of the owned-weapons string.
    static constexpr char kWeaponSeparator = '+';
    // Distinct outfits there are; owning this many turns outfit rewards into coins.
    static constexpr int kOutfitCount = 27;
    // Names of the parts of an upgrade button (see the class comment).
    static constexpr std::string_view kLevelTextChild = "Level";
    static constexpr std::string_view kCostTextChild = "Cost";
    static constexpr std::string_view kIconChild = "Icon";

    // The scene's instance while it lives (main thread).
    static inline PlayerStats* Instance = nullptr;

    int currentKeys = 0;
    int currentCoins = 0;
    // 1 once a surprise gift box was picked up in this level; the screen switcher clears it.
    int currentSurpriseGift = 0;
    // Kept for the bonus-gift screens; the economy does not use it.
    int processGift = 0;
    Stats playerATK;
    Stats playerDEF;
    // The coin part of every end-of-level reward.
    Stats playerCoinHavest;
    // Configured: the screen switcher whose HUD texts and menu buttons this component fills.
    engine::Ref<UIController> uIController;
    // The hero's head slot; looked up in the scene at creation and whenever it is missing.
    engine::Ref<HeadHolderSlot> headHolderSlot;
    // The owned-outfits string as saved, and the ids decoded from it.
    std::string itemOwned;
    std::vector<std::string> itemsOwned;
    // The owned-weapons string as saved, and the names decoded from it.
    std::string weaponOwned;
    std::vector<std::string> listWeaponOwned;
    // The equipped weapon's values, copied by the hero's equipment (so they never point at a weapon
    // object that was destroyed); an empty `weaponName` until a weapon is equipped.
    WeaponStats currentGunInfo;
    // True once every outfit is owned; from then on outfit rewards turn into coins. Never cleared.
    bool unlockAllItems = false;
    // The free-upgrade video offer is on screen.
    bool canWatchVideoToUpgrade = false;
    // kNoStat, kStatATK, kStatDEF or kStatCoinHavest.
    int currentStatUpgrade = kNoStat;
    // Configured sprite names: the enabled upgrade button's icon on the video offer / when it costs coins.
    std::string iconVideo;
    std::string iconCoin;

    // Adds `value` coins (no check; saturates at the int range), counts them as earned, saves,
    // rewrites the base record and refreshes the display. `AddCoins(0)` still saves.
    void AddCoins(int value);
    // Takes `value` coins without a check (callers check the balance first), saves, rewrites the
    // base record and refreshes the display. A negative balance shows and becomes 0 at the refresh.
    void SpendCoins(int value);
    // One more chest key: 0 → 1 → 2 → 3, and 3 stays 3. Saves and refreshes.
    void AddKey();
    // Diamonds are read and written straight through the save data (no check); both refresh.
    void AddDiamond(int value);
    void SpendDiamond(int value);

    // The press handlers of the menu's three upgrade buttons: buy a level with coins when they
    // cover the cost, else offer the free video upgrade when this stat was the last bought and the
    // offer is on screen. Always ends with save, recompute and refresh.
    void UpgradeATK();
    void UpgradeDEF();
    void UpgradeCoinHavest();
    // The free-upgrade video's outcome for `stat` (kStatATK, kStatDEF, kStatCoinHavest): on
    // `AD_REWARD_OK` raises that stat one level for free and clears the offer; other states and
    // other stats do nothing.
    void OnUpgradeVideoResult(int stat, kalvo::sdk::AD_State state);

    // Recomputes value and cost of the three stats from their levels.
    void UpdateStatsInfo();
    // Saves, in this order, the ATK, DEF and coin-harvest levels, the coins and the keys.
    void SaveData();
    // Reads levels, coins (from the base record when there is one) and keys, then recomputes and
    // refreshes. A level below 1 reads as 1; a base record that does not decode or carries no
    // usable "currentcoin" falls back to the saved coin balance (with a debug line).
    void LoadData();

    // The outfit ids of a saved owned-outfits string: whole cells only, each cut at its first pad.
    [[nodiscard]] static std::vector<std::string> DecodeOwnedOutfits(std::string_view saved);
    // The weapon names of a saved owned-weapons string, split at the separator (the empty string
    // gives one empty name).
    [[nodiscard]] static std::vector<std::string> DecodeOwnedWeapons(const std::string& saved);
    // Decodes the saved owned-outfits string into `itemOwned`/`itemsOwned` (whole cells only, each
    // cut at its first pad) and sets `unlockAllItems` once every outfit is owned. Returns `itemsOwned`.
    const std::vector<std::string>& LoadItemOwned();
    // Reads the saved owned-weapons string and splits it at the separator (the empty string gives
    // one empty name). Returns `listWeaponOwned`.
    const std::vector<std::string>& LoadWeaponOwned();
    // True when the outfit `name` is NOT owned.
    [[nodiscard]] bool CheckItem(std::string_view name) const;
    // Equips the outfit `name` as the stored outfit and adds it to the owned outfits unless it is
    // owned already; then reloads the owned list. An id that is empty, longer than a cell or holds
    // the pad character is refused with a debug line.
    void CostumeUnlock(const std::string& name);
    // Stores `itemName` as the equipped outfit and shows it on the hero's head slot (or removes the
    // head item when `deSelect`); without a head slot in the scene only the stored id changes.
    void EquipCostume(const std::string& itemName, bool deSelect);
    // Stores `weaponName` as the equipped weapon and appends it to the saved owned weapons unless it
    // is listed already. `listWeaponOwned` is not refreshed (the weapon shop reloads it). A name that
    // is empty or holds the separator is refused with a debug line.
    void UnlockWeapon(const std::string& weaponName);

    // Refreshes the HUD counters and the three upgrade buttons, and decides the video offer.
    // A coin balance below 1 becomes 0 first (in memory; saved with the next save).
    void UpdateDisplay();
    // Writes the coin balance into the HUD coin text only.
    void UpdateCoinDisplay();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct StatRow;

    [[nodiscard]] static std::span<const StatRow> Rows();
    [[nodiscard]] static const StatRow* RowOf(int stat);
    void Upgrade(const StatRow& row);
    void PlayUpgradeFeedback(const StatRow& row);
    void OfferUpgradeVideo(const StatRow& row);
    void SendUpgradeEvents(const StatRow& row, int level) const;
    void RewriteBaseRecord() const;
    [[nodiscard]] int CoinsAtStart() const;
    HeadHolderSlot* FindHeadSlot();
    // Cuts a partial cell (a damaged list) off the end of `itemOwned`, with a debug line.
    void DropPartialOutfitCell();
    void BindUpgradeButtons();
    void ShowCounters(UIController& ui) const;
    void ShowUpgradeButtons(const UIController& ui, const StatRow& row,
                            const std::string& levelCaption) const;
    void ShowVideoOffer(const UIController* ui);
};
