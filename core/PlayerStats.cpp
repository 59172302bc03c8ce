/*
 * Turns saved levels, coins and keys into the numbers and buttons of the upgrade menu, and writes
 * changes back. Three table rows describe the stats, so buying, display and event code is written
 * once and runs per row. Levels are the stored state: UpdateStatsInfo derives value and cost from
 * them, and UpdateDisplay compares cost with coins, so a level change needs those two calls in
 * that order. A coin purchase marks its stat in `currentStatUpgrade`, from which the display step
 * derives the free video offer. Outfits and weapons are separate: their saved strings are read
 * again before each unlock.
 */
#include "core/PlayerStats.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/BuildingSystem.h"
#include "battle/HeadHolderSlot.h"
#include "battle/HeroAnimator.h"
#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/JsonDecoder.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "server/LogEventApi.h"

using kalvo::sdk::AD_State;
using kalvo::sdk::AdsHelper;
using kalvo::sdk::AnalyticCommonParam;
using kalvo::sdk::PlayerPrefsUtil;
using GameObjectRef = engine::Ref<engine::GameObject>;

// What differs between the three upgradeable stats.
struct PlayerStats::StatRow {
    int id;  // the `currentStatUpgrade` value
    // A pointer to member names the field without an object, so one static table serves whichever
    // instance applies it with `this->*row.stat`.
    Stats PlayerStats::*stat;
    int valuePerLevel;
    std::string_view clickEvent;
    const kalvo::sdk::PrefsProperty<int>* spendCounter;
    std::string_view adPlacement;
    std::string_view attributionValue;
    // Runs 0, 1, 2 in Rows(), one below `id`, so the two numbers must not be swapped.
    int serverType;
    bool showOffWeapon;
    GameObjectRef UIController::*button;
    GameObjectRef UIController::*disabledButton;
    // Shown exactly when the balance covers the cost, so it stays hidden on a video offer.
    GameObjectRef UIController::*badge;
    GameObjectRef UIController::*effect;
};

namespace {

// Coins the next level costs, per level held, for every stat.
constexpr int kGoldPerLevel = 200;

// A null reference is skipped, so callers can pass button fields that were never filled in.
void SetShown(const GameObjectRef& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// The component T on the child `part` of `object`, or null when either is missing.
template <class T>
T* PartOf(const GameObjectRef& object, std::string_view part) {
    const engine::GameObject* go = object.Get();
    if (!go) return nullptr;
    const engine::Transform* child = go->transform().Find(part);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

void SetPartText(const GameObjectRef& object, std::string_view part, std::string text) {
    if (engine::Text* label = PartOf<engine::Text>(object, part)) label->SetText(std::move(text));
}

void SetPartSprite(const GameObjectRef& object, std::string_view part, const std::string& sprite) {
    if (engine::Image* icon = PartOf<engine::Image>(object, part)) icon->SetSprite(sprite);
}

// The saved level, or 1 for a value no upgrade can have produced.
int ReadLevel(const kalvo::sdk::PrefsProperty<int>& property) {
    // Level 0 would make the cost 0 * 200 = 0 and a negative level a negative cost, so upgrades
    // would be free; reading such values as 1 keeps the cost at 200 or more.
    const int level = property.Get();
    if (level >= 1) return level;
    engine::Log::Debug("playerstats: saved " + std::string(property.Key()) + " " + std::to_string(level) +
                       " is below 1, read as 1");
    return 1;
}

// The whole of `text` as a decimal integer, if it is one.
std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit and reports overflow as an error,
    // so both results are tested: "250" gives 250, while "250x", "2.5" and a number beyond int
    // give nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// `text` cut at every `separator`; the empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        // A separator at the end leaves one more empty part: with '+', "a+b" gives "a" and "b",
        // and "a+" gives "a" and "".
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

}  // namespace

std::span<const PlayerStats::StatRow> PlayerStats::Rows() {
    // The array is static, so spans and row pointers stay valid after the call, and a row has one
    // address. ShowVideoOffer relies on that when it compares rows by pointer.
    static const StatRow rows[] = {
        {kStatATK, &PlayerStats::playerATK, 10, "button_upgrade_atk_click",
         &AnalyticCommonParam::spendMoneyUpgradeAtk, "UpgradeAtk", "atk", 0, true,
         &UIController::upgradeATKbutton, &UIController::upgradeATKbuttonDisable,
         &UIController::notificationUpgradeATK, &UIController::upgradeATKFX},
        {kStatDEF, &PlayerStats::playerDEF, 10, "button_upgrade_def_click",
         &AnalyticCommonParam::spendMoneyUpgradeDef, "UpgradeDef", "def", 1, false,
         &UIController::upgradeDEFbutton, &UIController::upgradeDEFbuttonDisable,
         &UIController::notificationUpgradeDEF, &UIController::upgradeDEFFX},
        {kStatCoinHavest, &PlayerStats::playerCoinHavest, 100, "button_upgrade_coin_click",
         &AnalyticCommonParam::spendMoneyUpgradeLvMoney, "UpgradeMoneyLv", "money_level", 2, false,
         &UIController::upgradeCoinHavest, &UIController::upgradeCoinbuttonDisable,
         &UIController::notificationUpgradeCOIN, &UIController::upgradeCOINFX},
    };
    return rows;
}

const PlayerStats::StatRow* PlayerStats::RowOf(int stat) {
    for (const StatRow& row : Rows())
        if (row.id == stat) return &row;
    // kNoStat has no row and ends here; ShowVideoOffer reads this null as "no offer".
    return nullptr;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void PlayerStats::Awake() {
    Instance = this;
    FindHeadSlot();
    LoadData();
    BindUpgradeButtons();
}

void PlayerStats::Start() {
    // Cleared before UpdateDisplay, which raises it again if an offer applies.
    canWatchVideoToUpgrade = false;
    LoadItemOwned();
    LoadWeaponOwned();
    UpdateDisplay();
}

void PlayerStats::OnDestroy() {
    // A newer component may have taken over `Instance` in its Awake; destroying the older one must
    // not clear that.
    if (Instance == this) Instance = nullptr;
}

void PlayerStats::BindUpgradeButtons() {
    const UIController* ui = uIController.Get();
    if (!ui) return;
    const engine::Ref<PlayerStats> self(this);
    for (const StatRow& row : Rows()) {
        engine::GameObject* button = (ui->*row.button).Get();
        ButtonController* press = button ? button->GetComponent<ButtonController>() : nullptr;
        if (!press) {
            engine::Log::Debug("playerstats: upgrade button " + std::string(row.attributionValue) +
                               " has no press button, left unbound");
            continue;
        }
        const int stat = row.id;
        // The handler keeps a reference and the stat id and looks both up at each press, so a
        // press does nothing once the component can no longer be reached.
        press->CallFunc = [self, stat] {
            PlayerStats* stats = self.Get();
            const StatRow* target = RowOf(stat);
            if (stats && target) stats->Upgrade(*target);
        };
    }
}

HeadHolderSlot* PlayerStats::FindHeadSlot() {
    if (!headHolderSlot) headHolderSlot = scene().FindObjectOfType<HeadHolderSlot>();
    return headHolderSlot.Get();
}

// ---- save data ----------------------------------------------------------------------------------

void PlayerStats::SaveData() {
    // Diamonds, outfits and weapons are not written here, because their own methods store them
    // directly.
    PlayerPrefsUtil::ATKLevel.Set(playerATK.level);
    PlayerPrefsUtil::DEFLevel.Set(playerDEF.level);
    PlayerPrefsUtil::CoinHavestLevel.Set(playerCoinHavest.level);
    PlayerPrefsUtil::CurrentCoinPlayer.Set(currentCoins);
    PlayerPrefsUtil::CurrentKeyPlayer.Set(currentKeys);
}

void PlayerStats::LoadData() {
    playerATK.level = ReadLevel(PlayerPrefsUtil::ATKLevel);
    playerDEF.level = ReadLevel(PlayerPrefsUtil::DEFLevel);
    playerCoinHavest.level = ReadLevel(PlayerPrefsUtil::CoinHavestLevel);
    currentCoins = CoinsAtStart();
    currentKeys = PlayerPrefsUtil::CurrentKeyPlayer.Get();
    // Costs must be derived before the refresh, which compares them with the coins to choose the
    // enabled or disabled button.
    UpdateStatsInfo();
    UpdateDisplay();
}

int PlayerStats::CoinsAtStart() const {
    // The base record wins over this balance. With 900 saved and "currentcoin" at 1200, as a
    // number or as the text "1200", the result is 1200; with the text "12x" it is 900.
    const int saved = PlayerPrefsUtil::CurrentCoinPlayer.Get();
    const std::string record = PlayerPrefsUtil::DataBuildingPlayer.Get();
    if (record.empty()) return saved;
    const MyJson::JsonValue base = MyJson::JsonDecoder::DecodeText(record);
    const MyJson::JsonValue* coins = base.Find("currentcoin");
    if (coins) {
        if (const std::optional<double> number = coins->AsNumber()) return MyJson::ToInt32(*number);
        if (const std::string* text = coins->AsString())
            if (const std::optional<int> parsed = ParseWholeInt(*text)) return *parsed;
    }
    engine::Log::Debug(std::string("playerstats: base record ") +
                       (base.IsObject() ? "has no integer \"currentcoin\"" : "is not a JSON object") +
                       ", coins from the saved balance " + std::to_string(saved));
    return saved;
}

void PlayerStats::UpdateStatsInfo() {
    for (const StatRow& row : Rows()) {
        Stats& stat = this->*row.stat;
        // At level 3, attack gets value 3 * 10 = 30, coin harvest 3 * 100 = 300, and each costs 3
        // * 200 = 600. Saturation keeps a huge level from wrapping to a negative cost that any
        // balance would cover.
        stat.value = SaturatingMul(stat.level, row.valuePerLevel);
        stat.goldRequire = SaturatingMul(stat.level, kGoldPerLevel);
    }
}

// ---- wallet -------------------------------------------------------------------------------------

void PlayerStats::RewriteBaseRecord() const {
    // CoinsAtStart prefers the base record to the saved balance, so a coin change missing from the
    // record would be lost at the next start.
    if (BuildingSystem* base = BuildingSystem::Instance) base->SaveDataPlayer();
}

void PlayerStats::AddCoins(int value) {
    currentCoins = SaturatingAdd(currentCoins, value);
    AnalyticCommonParam::Add(AnalyticCommonParam::totalEarnMoney, value);
    SaveData();
    RewriteBaseRecord();
    UpdateDisplay();
}

void PlayerStats::SpendCoins(int value) {
    currentCoins = SaturatingSub(currentCoins, value);
    SaveData();
    RewriteBaseRecord();
    UpdateDisplay();
}

void PlayerStats::AddKey() {
    // Comparing before adding avoids overflow and also pulls an oversized saved count down: 2
    // becomes 3, and 7 becomes 3 as well.
    currentKeys = currentKeys >= kMaxKeys - 1 ? kMaxKeys : currentKeys + 1;
    SaveData();
    UpdateDisplay();
}

void PlayerStats::AddDiamond(int value) {
    // The saved value is the only copy of the diamond balance, so SaveData is not needed here.
    PlayerPrefsUtil::CurrentDiamond.Set(SaturatingAdd(PlayerPrefsUtil::CurrentDiamond.Get(), value));
    UpdateDisplay();
}

void PlayerStats::SpendDiamond(int value) {
    PlayerPrefsUtil::CurrentDiamond.Set(SaturatingSub(PlayerPrefsUtil::CurrentDiamond.Get(), value));
    UpdateDisplay();
}

// ---- upgrades -----------------------------------------------------------------------------------

void PlayerStats::UpgradeATK() {
    // The dereference needs no check because Rows() has an entry for each of the three constants
    // used by these handlers.
    Upgrade(*RowOf(kStatATK));
}
void PlayerStats::UpgradeDEF() {
    Upgrade(*RowOf(kStatDEF));
}
void PlayerStats::UpgradeCoinHavest() {
    Upgrade(*RowOf(kStatCoinHavest));
}

void PlayerStats::Upgrade(const StatRow& row) {
    Stats& stat = this->*row.stat;
    // With attack at level 3 and 650 coins, the cost is 600: 50 coins remain, the level becomes 4
    // and the next cost 800. As 50 is below 800 and attack was bought last, the closing refresh
    // offers the video.
    if (currentCoins >= stat.goldRequire) {
        PlayUpgradeFeedback(row);
        const int cost = stat.goldRequire;
        // This already refreshes the display, still with the old level and cost; the calls at the
        // end of the method bring the buttons up to date.
        SpendCoins(cost);
        AnalyticCommonParam::Add(*row.spendCounter, cost);
        stat.level = SaturatingAdd(stat.level, 1);
        currentStatUpgrade = row.id;
        SendUpgradeEvents(row, stat.level);
    } else if (currentStatUpgrade == row.id && canWatchVideoToUpgrade) {
        OfferUpgradeVideo(row);
    }
    SaveData();
    UpdateStatsInfo();
    UpdateDisplay();
}

void PlayerStats::PlayUpgradeFeedback(const StatRow& row) {
    kalvo::sdk::FIRhelper::logEvent(row.clickEvent);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Upgrade", 1.0f);
    if (row.showOffWeapon) {
        // The hero is taken to be the first child of the AlliesController object, so the order of
        // children matters. If a link in this chain is missing, the animation is skipped and the
        // upgrade goes on.
        const AlliesController* crowd = scene().FindObjectOfType<AlliesController>();
        const engine::Transform* hero = crowd ? crowd->transform().GetChild(0) : nullptr;
        if (HeroAnimator* animator = hero ? hero->gameObject().GetComponent<HeroAnimator>() : nullptr)
            animator->ShowOffWeapon();
    }
    if (const UIController* ui = uIController.Get()) {
        // Switching the effect off and on restarts it.
        SetShown(ui->*row.effect, false);
        SetShown(ui->*row.effect, true);
    }
}

void PlayerStats::OfferUpgradeVideo(const StatRow& row) {
    AdsHelper* ads = AdsHelper::Instance;
    if (!ads) {
        engine::Log::Debug("playerstats: no ad scheduler, free upgrade not offered");
        return;
    }
    // When this says no, the press just requests a load, and the player has to press again to see
    // the video.
    if (!ads->isGift4Show(true)) {
        ads->loadGift4ThisTurn(nullptr);
        return;
    }
    // One show grants at most one level, whatever the network reports.
    auto granted = std::make_shared<bool>(false);
    const engine::Ref<PlayerStats> self(this);
    const int stat = row.id;
    // The flag is shared through a pointer, so copies of the callback see the same one. It is set
    // before the reward is given, so a second report arriving meanwhile is dropped too.
    auto callback = [self, stat, granted](AD_State state) {
        if (state != AD_State::AD_REWARD_OK || *granted) return;
        *granted = true;
        if (PlayerStats* stats = self.Get()) stats->OnUpgradeVideoResult(stat, state);
    };
    // Showings are counted on a result of 0 alone; the upgrade itself waits for the callback.
    if (ads->showGift(std::string(row.adPlacement), std::move(callback)) == 0)
        AnalyticCommonParam::Add(AnalyticCommonParam::countGiftUpgrade, 1);
}

void PlayerStats::OnUpgradeVideoResult(int stat, AD_State state) {
    const StatRow* row = RowOf(stat);
    if (state != AD_State::AD_REWARD_OK || !row) return;
    PlayUpgradeFeedback(*row);
    Stats& upgraded = this->*row->stat;
    upgraded.level = SaturatingAdd(upgraded.level, 1);
    canWatchVideoToUpgrade = false;
    // Without this reset the refresh below would offer the video again, since the coins are
    // unchanged and the cost has just gone up. It also brings back the coin icon.
    currentStatUpgrade = kNoStat;
    SaveData();
    UpdateStatsInfo();
    UpdateDisplay();
    SendUpgradeEvents(*row, upgraded.level);
}

void PlayerStats::SendUpgradeEvents(const StatRow& row, int level) const {
    // Callers raise the level first, so the server log gets the level reached: attack going from 3
    // to 4 sends "atk" for attribution and type 0 with level 4 to the server.
    kalvo::sdk::AdjustHelper::LogEvent(kalvo::sdk::AdjustEventName::Upgrade,
                                       {{"upgrade", std::string(row.attributionValue)}});
    Myapi::LogEventApi::Instance().logUpgrade(row.serverType, level);
}

// ---- outfits and weapons ------------------------------------------------------------------------

const std::vector<std::string>& PlayerStats::LoadItemOwned() {
    itemOwned = PlayerPrefsUtil::ItemOwned.Get();
    itemsOwned = DecodeOwnedOutfits(itemOwned);
    std::unordered_set<std::string> distinct;
    for (const std::string& id : itemsOwned) {
        // A cell that starts with the pad decodes to an empty id, which must not count towards the
        // total.
        if (!id.empty()) distinct.insert(id);
    }
    // Counted by distinct ids, so a saved list with repeated cells does not end outfit rewards early.
    if (static_cast<int>(distinct.size()) >= kOutfitCount) unlockAllItems = true;
    return itemsOwned;
}

std::vector<std::string> PlayerStats::DecodeOwnedOutfits(std::string_view saved) {
    std::vector<std::string> ids;
    // Integer division leaves out an incomplete last cell. "hat+++crown+" has 12 characters and
    // gives "hat" and "crown"; an id of exactly six characters has no pad and is taken whole.
    const std::size_t cells = saved.size() / kOutfitCellWidth;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::string_view cell = saved.substr(i * kOutfitCellWidth, kOutfitCellWidth);
        ids.emplace_back(cell.substr(0, cell.find(kCellPad)));
    }
    return ids;
}

std::vector<std::string> PlayerStats::DecodeOwnedWeapons(const std::string& saved) {
    return SplitAt(saved, kWeaponSeparator);
}

const std::vector<std::string>& PlayerStats::LoadWeaponOwned() {
    weaponOwned = PlayerPrefsUtil::WeaponOwned.Get();
    listWeaponOwned = DecodeOwnedWeapons(weaponOwned);
    return listWeaponOwned;
}

bool PlayerStats::CheckItem(std::string_view name) const {
    // Searches just the list in memory, so LoadItemOwned must run first; before that each name
    // counts as not owned.
    return std::find(itemsOwned.begin(), itemsOwned.end(), name) == itemsOwned.end();
}

void PlayerStats::CostumeUnlock(const std::string& name) {
    // A longer id would be cut by the resize below, and one with a pad inside would read back
    // shortened ("a+b" as "a"), so it would never be found as owned and would be appended at each
    // unlock.
    if (name.empty() || name.size() > kOutfitCellWidth || name.find(kCellPad) != std::string::npos) {
        engine::Log::Debug("playerstats: outfit id \"" + name +
                           "\" does not fit an owned-outfit cell, not unlocked");
        return;
    }
    PlayerPrefsUtil::CurrentItemOutfit.Set(name);
    // The stored list is the truth: an unlock before the first frame must not drop saved outfits.
    LoadItemOwned();
    if (CheckItem(name)) {
        // Appending after a fragment would shift the cell borders: "hat+++cr" plus "crown+" would
        // read back as "hat" and "crcrow".
        DropPartialOutfitCell();
        std::string cell = name;
        cell.resize(kOutfitCellWidth, kCellPad);
        itemOwned += cell;
        PlayerPrefsUtil::ItemOwned.Set(itemOwned);
    }
    // Decodes the string just written, so `itemsOwned` includes the new outfit and
    // `unlockAllItems` is set if it was the last one missing.
    LoadItemOwned();
}

void PlayerStats::DropPartialOutfitCell() {
    const std::size_t tail = itemOwned.size() % kOutfitCellWidth;
    if (tail == 0) return;
    engine::Log::Debug("playerstats: owned outfits end in a partial cell \"" +
                       itemOwned.substr(itemOwned.size() - tail) + "\"; dropped before the next unlock");
    itemOwned.resize(itemOwned.size() - tail);
}

void PlayerStats::EquipCostume(const std::string& itemName, bool deSelect) {
    // Stored for a deselect as well, so the caller's `itemName` decides what the save holds after
    // the head item is removed.
    PlayerPrefsUtil::CurrentItemOutfit.Set(itemName);
    HeadHolderSlot* slot = FindHeadSlot();
    if (!slot) return;
    if (deSelect)
        slot->DeSelect();
    else
        slot->EquipItem(itemName);
}

void PlayerStats::UnlockWeapon(const std::string& weaponName) {
    // A name containing the separator would read back as two weapons.
    if (weaponName.empty() || weaponName.find(kWeaponSeparator) != std::string::npos) {
        engine::Log::Debug("playerstats: weapon name \"" + weaponName + "\" cannot be listed, not unlocked");
        return;
    }
    // Stored before the ownership check, so unlocking a weapon already owned still equips it.
    PlayerPrefsUtil::CurrentWeaponItem.Set(weaponName);
    // The stored list is the truth, as for outfits; `listWeaponOwned` stays as last loaded.
    weaponOwned = PlayerPrefsUtil::WeaponOwned.Get();
    const std::vector<std::string> owned = SplitAt(weaponOwned, kWeaponSeparator);
    if (std::find(owned.begin(), owned.end(), weaponName) != owned.end()) return;
    // The separator goes between names only: "" becomes "bow", then "bow+axe". A leading one would
    // add an empty name to the list.
    if (!weaponOwned.empty()) weaponOwned += kWeaponSeparator;
    weaponOwned += weaponName;
    PlayerPrefsUtil::WeaponOwned.Set(weaponOwned);
}

// ---- display ------------------------------------------------------------------------------------

void PlayerStats::UpdateDisplay() {
    if (currentCoins < 1) currentCoins = 0;
    UIController* ui = uIController.Get();
    if (ui) {
        ShowCounters(*ui);
        const std::string levelCaption =
            MutilLanguage::getStringWithKey("_level", StateCapText::FirstCap, "Level ");
        for (const StatRow& row : Rows())
            ShowUpgradeButtons(*ui, row, levelCaption);
    }
    // Must follow ShowUpgradeButtons, which writes the coin cost and hides the button of a stat
    // the player can't afford; the offer then overrides both. It is called without a UI too,
    // because it also updates `canWatchVideoToUpgrade`.
    ShowVideoOffer(ui);
}

void PlayerStats::UpdateCoinDisplay() {
    if (const UIController* ui = uIController.Get())
        if (engine::Text* coins = ui->coinDisplay.Get()) coins->SetText(std::to_string(currentCoins));
}

void PlayerStats::ShowCounters(UIController& ui) const {
    if (engine::Text* coins = ui.coinDisplay.Get()) coins->SetText(std::to_string(currentCoins));
    if (engine::Text* diamonds = ui.diamondDisplay.Get())
        diamonds->SetText(std::to_string(PlayerPrefsUtil::CurrentDiamond.Get()));
    ui.DisplayCurrentKey();
    // Calling front() on an empty vector is undefined behaviour, hence this test first.
    if (!ui.attackOtherPlayerBtn.empty())
        if (const engine::GameObject* attack = ui.attackOtherPlayerBtn.front().Get())
            if (engine::Text* chances = attack->GetComponentInChildren<engine::Text>(true))
                chances->SetText(std::to_string(PlayerPrefsUtil::CurrentChanceAttack.Get()));
}

void PlayerStats::ShowUpgradeButtons(const UIController& ui, const StatRow& row,
                                     const std::string& levelCaption) const {
    const Stats& stat = this->*row.stat;
    for (const GameObjectRef* button : {&(ui.*row.button), &(ui.*row.disabledButton)}) {
        SetPartText(*button, kCostTextChild, std::to_string(stat.goldRequire));
        SetPartText(*button, kLevelTextChild, levelCaption + std::to_string(stat.level));
    }
    // Must stay the same test as in Upgrade and ShowVideoOffer, where a balance equal to the cost
    // is enough; otherwise a button could show one thing and do another.
    const bool affordable = currentCoins >= stat.goldRequire;
    SetShown(ui.*row.button, affordable);
    SetShown(ui.*row.disabledButton, !affordable);
    SetShown(ui.*row.badge, affordable);
}

void PlayerStats::ShowVideoOffer(const UIController* ui) {
    const StatRow* offer = RowOf(currentStatUpgrade);
    // Coins that cover the cost withdraw the offer: at a cost of 800 it stands with 50 coins and
    // goes once the balance reaches 800.
    if (offer && currentCoins >= (this->*offer->stat).goldRequire) offer = nullptr;
    // Raised here but not lowered when the offer is withdrawn. Upgrade tests the coins first, so a
    // press then buys the level normally.
    if (offer) canWatchVideoToUpgrade = true;
    if (!ui) return;
    // Every enabled button not carrying the offer costs coins, so no stale video icon stays behind.
    for (const StatRow& row : Rows())
        SetPartSprite(ui->*row.button, kIconChild, &row == offer ? iconVideo : iconCoin);
    if (!offer) return;
    // ShowUpgradeButtons has just shown the disabled variant because the coins fall short;
    // swapping the two makes the free upgrade pressable.
    SetShown(ui->*offer->disabledButton, false);
    SetShown(ui->*offer->button, true);
    SetPartText(ui->*offer->button, kCostTextChild,
                MutilLanguage::getStringWithKey("_free", StateCapText::AllCap, "FREE"));
}
