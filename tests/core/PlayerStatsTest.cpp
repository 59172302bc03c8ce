/*
 * Exercises the player's economy: stat levels and their prices, coins, keys and diamonds, the
 * upgrade buttons with their free-video offer, and the lists of owned outfits and weapons. Each
 * test writes save data first, then creates the component, because balances and levels are read
 * when it wakes; the HUD and the owned lists are filled at the first frame. Upgrades run through
 * the actions that the component places on the menu's buttons, and the results are read back from
 * memory, save data and button texts together. The save store, the phone services and several
 * helpers are global, so the fixture resets them around each test.
 */
#include "core/PlayerStats.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "battle/HeadHolderSlot.h"
#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"
#include "engine/media/AudioJournal.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/SimulatedAttribution.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace {

using kalvo::sdk::AD_State;
using kalvo::sdk::AnalyticCommonParam;
using kalvo::sdk::FIRhelper;
using kalvo::sdk::PlayerPrefsUtil;
using GameObjectRef = engine::Ref<engine::GameObject>;

// A fresh install on an in-memory store, simulated phone services, no string table, and a menu with
// the HUD counters and the three upgrade buttons (each with its level caption, cost text and icon).
class PlayerStatsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        services = platform::Services::InstallSimulated();
        engine::AudioJournal::Clear();
        // The language helper and the analytics helper keep global state, which would otherwise
        // carry over from the test before.
        MutilLanguage::ResetInstance();
        FIRhelper::ResetRunState();
        BuildMenu();
    }

    void TearDown() override {
        // The engine goes down first, while the store and the services are still installed, so
        // components that touch them on the way out still find them.
        EngineTest::TearDown();
        FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Prefs::Install(nullptr);
    }

    // A new economy wired to the menu; Awake runs when the scope closes, Start at the first frame.
    PlayerStats* Spawn() {
        // The fields below have to be set while the scope is open, so that Awake already sees the
        // menu and the icons.
        engine::Scene::ConstructionScope scope(*scene);
        auto* stats = Create("PlayerStats")->AddComponent<PlayerStats>();
        stats->uIController = ui;
        stats->iconCoin = "icon_coin";
        stats->iconVideo = "icon_video";
        return stats;
    }

    // Spawned and through its first frame.
    PlayerStats* SpawnStarted() {
        PlayerStats* stats = Spawn();
        StepFrames(1);
        return stats;
    }

    engine::Text* AddText(const char* name, engine::Transform* parent) {
        return Create(name, parent)->AddComponent<engine::Text>();
    }

    // The child names "Level", "Cost" and "Icon" are what the lookups below search for. Only the
    // enabled variant gets an icon and an action, so IconOf and Press must not be given a disabled
    // button.
    engine::GameObject* AddUpgradeButton(const char* name, bool enabled) {
        engine::GameObject* button = Create(name, &menu->transform());
        AddText("Level", &button->transform());
        AddText("Cost", &button->transform());
        if (enabled) {
            Create("Icon", &button->transform())->AddComponent<engine::Image>();
            button->AddComponent<ButtonController>();
        }
        return button;
    }

    void BuildMenu() {
        // Holds back Awake until the whole menu is wired.
        engine::Scene::ConstructionScope scope(*scene);
        menu = Create("UI");
        ui = menu->AddComponent<UIController>();
        ui->coinDisplay = AddText("Coins", &menu->transform());
        ui->diamondDisplay = AddText("Diamonds", &menu->transform());
        engine::GameObject* attack = Create("Attack", &menu->transform());
        // The chances text sits two levels below the attack button, so it has to be found by
        // searching the children rather than by a direct reference.
        AddText("Chances", &Create("Badge", &attack->transform())->transform());
        ui->attackOtherPlayerBtn = {attack};
        ui->upgradeATKbutton = AddUpgradeButton("ATK", true);
        ui->upgradeDEFbutton = AddUpgradeButton("DEF", true);
        ui->upgradeCoinHavest = AddUpgradeButton("COIN", true);
        ui->upgradeATKbuttonDisable = AddUpgradeButton("ATKOff", false);
        ui->upgradeDEFbuttonDisable = AddUpgradeButton("DEFOff", false);
        ui->upgradeCoinbuttonDisable = AddUpgradeButton("COINOff", false);
        ui->notificationUpgradeATK = Create("ATKBadge", &menu->transform());
        ui->notificationUpgradeDEF = Create("DEFBadge", &menu->transform());
        ui->notificationUpgradeCOIN = Create("COINBadge", &menu->transform());
        ui->upgradeATKFX = Create("ATKFX", &menu->transform());
        ui->upgradeDEFFX = Create("DEFFX", &menu->transform());
        ui->upgradeCOINFX = Create("COINFX", &menu->transform());
    }

    static std::string TextOf(const GameObjectRef& button, const char* part) {
        return button->transform().Find(part)->gameObject().GetComponent<engine::Text>()->text();
    }
    static std::string IconOf(const GameObjectRef& button) {
        return button->transform().Find("Icon")->gameObject().GetComponent<engine::Image>()->sprite();
    }
    // Runs the stored action without asking whether the button is active, so a test can press a
    // hidden button and show that the economy itself refuses.
    static void Press(const GameObjectRef& button) {
        const auto& action = button->GetComponent<ButtonController>()->CallFunc;
        // Fatal for this helper only: the action is not called, but the calling test goes on.
        ASSERT_TRUE(action) << button->name() << " has no action";
        action();
    }
    // Reads the names of the waiting analytics events in the order they were logged. The list
    // starts empty because SetUp resets the helper.
    static std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        for (const auto& event : FIRhelper::listWaitLog)
            names.push_back(event.nameevent);
        return names;
    }

    engine::GameObject* menu = nullptr;
    UIController* ui = nullptr;
    platform::SimulatedServices services;
};

// ---- stats -------------------------------------------------------------------------------------

TEST_F(PlayerStatsTest, NewStatsRecordHoldsTenOneHundred) {
    const Stats stat;
    EXPECT_EQ(stat.value, 10);
    EXPECT_EQ(stat.level, 1);
    // A bare record costs 100, while a loaded level 1 costs 200, so this default does not follow
    // the price formula.
    EXPECT_EQ(stat.goldRequire, 100);
}

// One saved level and what all three stats must make of it. Attack and defence share a value
// column, and the coin harvest has its own.
struct LevelCase {
    int savedLevel;
    int level;        // as loaded
    int attack;       // ATK and DEF value
    int coinHarvest;  // coin-harvest value
    int cost;         // every stat's goldRequire
};

class StatFormulaTest : public PlayerStatsTest, public ::testing::WithParamInterface<LevelCase> {};

// The three stats are recomputed from their saved levels alone; a level below 1 reads as 1 and a
// huge level saturates instead of overflowing.
TEST_P(StatFormulaTest, ValueAndCostFollowTheLevel) {
    const LevelCase c = GetParam();
    PlayerPrefsUtil::ATKLevel.Set(c.savedLevel);
    PlayerPrefsUtil::DEFLevel.Set(c.savedLevel);
    PlayerPrefsUtil::CoinHavestLevel.Set(c.savedLevel);
    // No frame is stepped: the levels are already loaded when Spawn returns.
    const PlayerStats* stats = Spawn();
    for (const Stats* stat : {&stats->playerATK, &stats->playerDEF}) {
        EXPECT_EQ(stat->level, c.level);
        EXPECT_EQ(stat->value, c.attack);
        EXPECT_EQ(stat->goldRequire, c.cost);
    }
    EXPECT_EQ(stats->playerCoinHavest.level, c.level);
    EXPECT_EQ(stats->playerCoinHavest.value, c.coinHarvest);
    EXPECT_EQ(stats->playerCoinHavest.goldRequire, c.cost);
}

// Attack and defence are 10 times the level, the coin harvest 100 times and the cost 200 times, so
// level 3 gives 30, 300 and 600. At level 100,000,000 the attack of 1,000,000,000 still fits an
// int, while the other two products do not and stop at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Levels, StatFormulaTest,
                         ::testing::Values(LevelCase{1, 1, 10, 100, 200}, LevelCase{3, 3, 30, 300, 600},
                                           LevelCase{5, 5, 50, 500, 1000}, LevelCase{0, 1, 10, 100, 200},
                                           LevelCase{-4, 1, 10, 100, 200},
                                           LevelCase{100'000'000, 100'000'000, 1'000'000'000, INT_MAX,
                                                     INT_MAX}));

TEST_F(PlayerStatsTest, LevelBelowOneIsReportedWhenRead) {
    PlayerPrefsUtil::DEFLevel.Set(0);
    Spawn();
    // The message carries the key and the raw stored 0, not the 1 that is used in its place.
    EXPECT_TRUE(log.Contains("DEF_Level 0 is below 1"));
}

// ---- wallet ------------------------------------------------------------------------------------

TEST_F(PlayerStatsTest, KeysGoZeroOneTwoThreeAndStayAtThree) {
    PlayerStats* stats = SpawnStarted();
    ASSERT_EQ(stats->currentKeys, 0);
    // The fourth key changes nothing, and the stored count is compared after each step, so a key
    // is saved as soon as it is added.
    for (int expected : {1, 2, 3, 3}) {
        stats->AddKey();
        EXPECT_EQ(stats->currentKeys, expected);
        EXPECT_EQ(PlayerPrefsUtil::CurrentKeyPlayer.Get(), expected);
    }
}

TEST_F(PlayerStatsTest, KeysAreReadFromTheSaveData) {
    PlayerPrefsUtil::CurrentKeyPlayer.Set(2);
    EXPECT_EQ(Spawn()->currentKeys, 2);
}

TEST_F(PlayerStatsTest, AddCoinsCountsTheEarningAndSavesEvenForZero) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(50);
    PlayerStats* stats = SpawnStarted();
    PlayerPrefsUtil::CurrentCoinPlayer.Set(7);  // a stale stored value
    stats->AddCoins(0);
    // The balance in memory is the one that counts: adding 0 still writes 50 over the stale 7.
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), 50);
    stats->AddCoins(120);
    EXPECT_EQ(stats->currentCoins, 170);
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), 170);
    // The earnings counter holds only what was added, 0 + 120, and not the starting 50.
    EXPECT_EQ(AnalyticCommonParam::totalEarnMoney.Get(), 120);
    EXPECT_EQ(ui->coinDisplay->text(), "170");
}

TEST_F(PlayerStatsTest, CoinsSaturateInsteadOfOverflowing) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(INT_MAX - 5);
    PlayerStats* stats = SpawnStarted();
    // INT_MAX - 5 + 100 does not fit an int, so the sum has to be limited before it is stored.
    stats->AddCoins(100);
    EXPECT_EQ(stats->currentCoins, INT_MAX);
}

// Spending has no floor; the balance shows as 0 and is 0 in memory after the refresh.
TEST_F(PlayerStatsTest, OverspendingShowsZeroAndTheNextSaveStoresIt) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(100);
    PlayerStats* stats = SpawnStarted();
    stats->SpendCoins(150);
    // 100 - 150 is -50, and the display refresh inside SpendCoins brings it up to 0.
    EXPECT_EQ(stats->currentCoins, 0);
    EXPECT_EQ(ui->coinDisplay->text(), "0");
    stats->SaveData();
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), 0);
}

TEST_F(PlayerStatsTest, DiamondsLiveInTheSaveDataWithoutACheck) {
    PlayerStats* stats = SpawnStarted();
    stats->AddDiamond(5);
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 5);
    EXPECT_EQ(ui->diamondDisplay->text(), "5");
    stats->SpendDiamond(8);
    // Diamonds are changed directly in the save data and have no floor: 5 - 8 is stored as -3,
    // where coins would show 0.
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), -3);
}

struct BaseRecordCase {
    // Also the suffix of the test name, so it has to be a plain identifier.
    const char* name;
    const char* record;
    int coins;      // loaded balance with 40 saved
    bool reported;  // a debug line says the record was not usable
};

class CoinsAtStartTest : public PlayerStatsTest, public ::testing::WithParamInterface<BaseRecordCase> {};

// The base record's "currentcoin" is the balance at start; a record that is empty, does not decode
// or has no usable "currentcoin" leaves the saved balance.
TEST_P(CoinsAtStartTest, TakesTheBaseRecordOrFallsBackToTheSavedBalance) {
    const BaseRecordCase c = GetParam();
    // The saved 40 differs from every balance given in the records, so a result of 40 means that
    // the fallback was taken.
    PlayerPrefsUtil::CurrentCoinPlayer.Set(40);
    PlayerPrefsUtil::DataBuildingPlayer.Set(c.record);
    EXPECT_EQ(Spawn()->currentCoins, c.coins);
    // Compares both ways: an unusable record must be reported, and a usable or empty one must not
    // be.
    EXPECT_EQ(log.Contains("playerstats: base record"), c.reported);
}

// A recorded 0 is a real balance and wins over the saved 40. A number written as text is
// converted, and 1e12 is limited to INT_MAX. Null and text that is not a number count as no
// balance at all.
INSTANTIATE_TEST_SUITE_P(
    Records, CoinsAtStartTest,
    ::testing::Values(BaseRecordCase{"Empty", "", 40, false},
                      BaseRecordCase{
                          "Full",
                          R"({"playerbuilding":[{"id":0,"level":3,"isDestroyed":0}],"currentcoin":1250,)"
                          R"("attack":5600,"defendwarrior":7,"attackwarrior":5,"world":1,"username":"Ann"})",
                          1250, false},
                      BaseRecordCase{"Zero", R"({"currentcoin":0})", 0, false},
                      BaseRecordCase{"NumberAsText", R"({"currentcoin":"300"})", 300, false},
                      BaseRecordCase{"Huge", R"({"currentcoin":1e12})", INT_MAX, false},
                      BaseRecordCase{"NotJson", "garbage", 40, true},
                      BaseRecordCase{"Truncated", R"({"currentcoin":)", 40, true},
                      BaseRecordCase{"Array", "[1,2,3]", 40, true},
                      BaseRecordCase{"NoKey", R"({"world":2})", 40, true},
                      BaseRecordCase{"Null", R"({"currentcoin":null})", 40, true},
                      BaseRecordCase{"Text", R"({"currentcoin":"lots"})", 40, true}),
    [](const ::testing::TestParamInfo<BaseRecordCase>& info) { return std::string(info.param.name); });

// ---- upgrades ----------------------------------------------------------------------------------

struct UpgradeCase {
    const char* name;
    int id;
    // Pointers to members let one test body reach a different stat and different buttons for each
    // row.
    Stats PlayerStats::*stat;
    GameObjectRef UIController::*button;
    GameObjectRef UIController::*disabled;
    GameObjectRef UIController::*badge;
    // Points at the accessor itself, so each Get reads the store as it is at that moment.
    const kalvo::sdk::PrefsProperty<int>* spendCounter;
    const kalvo::sdk::PrefsProperty<int>* savedLevel;
    const char* clickEvent;
};

class UpgradeTest : public PlayerStatsTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    // A started economy holding `coins`.
    PlayerStats* WithCoins(int coins) {
        // Has to come before the spawn, because the balance is read when the component wakes.
        PlayerPrefsUtil::CurrentCoinPlayer.Set(coins);
        return SpawnStarted();
    }
    const GameObjectRef& Button() const { return ui->*GetParam().button; }
    const GameObjectRef& Disabled() const { return ui->*GetParam().disabled; }
    const GameObjectRef& Badge() const { return ui->*GetParam().badge; }
};

// Coins exactly equal to the cost buy one level: the cost is spent and counted, the level saved,
// and the same button turns into the free-video offer since the next level is unaffordable.
TEST_P(UpgradeTest, ExactCostBuysALevelAndTheNextBecomesTheVideoOffer) {
    const UpgradeCase c = GetParam();
    // 200 is the price at level 1, so the balance ends at exactly 0.
    PlayerStats* stats = WithCoins(200);
    ASSERT_TRUE(Button()->activeSelf());
    ASSERT_TRUE(Badge()->activeSelf());

    Press(Button());

    EXPECT_EQ((stats->*c.stat).level, 2);
    // The next price is 2 × 200 = 400. With 0 coins left it cannot be paid, which is what brings
    // up the video offer.
    EXPECT_EQ((stats->*c.stat).goldRequire, 400);
    EXPECT_EQ(stats->currentCoins, 0);
    EXPECT_EQ(stats->currentStatUpgrade, c.id);
    EXPECT_EQ(c.savedLevel->Get(), 2);
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), 0);
    EXPECT_EQ(c.spendCounter->Get(), 200);
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{c.clickEvent});

    EXPECT_TRUE(stats->canWatchVideoToUpgrade);
    // The offer reuses the enabled button, so that button stays visible although the coins are
    // short. Its disabled twin is hidden but still gets the real price.
    EXPECT_TRUE(Button()->activeSelf());
    EXPECT_FALSE(Disabled()->activeSelf());
    EXPECT_FALSE(Badge()->activeSelf());
    EXPECT_EQ(IconOf(Button()), "icon_video");
    EXPECT_EQ(TextOf(Button(), "Cost"), "FREE");
    EXPECT_EQ(TextOf(Disabled(), "Cost"), "400");
    EXPECT_EQ(TextOf(Button(), "Level"), "Level 2");
}

// One coin short: nothing is bought and the disabled button shows; with no coin purchase before,
// there is no video offer.
TEST_P(UpgradeTest, OneCoinShortShowsTheDisabledButton) {
    const UpgradeCase c = GetParam();
    PlayerStats* stats = WithCoins(199);
    EXPECT_FALSE(Button()->activeSelf());
    EXPECT_TRUE(Disabled()->activeSelf());
    EXPECT_FALSE(Badge()->activeSelf());
    EXPECT_EQ(TextOf(Disabled(), "Cost"), "200");
    EXPECT_EQ(TextOf(Disabled(), "Level"), "Level 1");

    // The button is hidden here, but its action still runs, so the price check must be in the
    // purchase and not only in the display.
    Press(Button());
    EXPECT_EQ((stats->*c.stat).level, 1);
    EXPECT_EQ(stats->currentCoins, 199);
    EXPECT_FALSE(stats->canWatchVideoToUpgrade);
    EXPECT_EQ(IconOf(Button()), "icon_coin");
    // A refused press must leave no click event behind.
    EXPECT_TRUE(AnalyticsEvents().empty());
}

// With the offer up and no rewarded ad ready, a press buys nothing and counts no ad.
TEST_P(UpgradeTest, VideoOfferWithoutAReadyAdGrantsNothing) {
    const UpgradeCase c = GetParam();
    // The ad helper is present but has no rewarded ad loaded, so the press gets as far as asking
    // for one and goes no further.
    Create("Ads")->AddComponent<kalvo::sdk::AdsHelper>();
    PlayerStats* stats = WithCoins(200);
    Press(Button());
    ASSERT_TRUE(stats->canWatchVideoToUpgrade);

    Press(Button());
    // Level 2 comes from the coin purchase. The offer stays up, so the player can try again later.
    EXPECT_EQ((stats->*c.stat).level, 2);
    EXPECT_EQ(AnalyticCommonParam::countGiftUpgrade.Get(), 0);
    EXPECT_TRUE(stats->canWatchVideoToUpgrade);
}

// A rewarded video raises the level for free and clears the offer until the next coin purchase.
TEST_P(UpgradeTest, RewardedVideoGrantsAFreeLevelAndClearsTheOffer) {
    const UpgradeCase c = GetParam();
    PlayerStats* stats = WithCoins(200);
    Press(Button());
    // Hands the ad's result straight to the economy, so no ad has to be played.
    stats->OnUpgradeVideoResult(c.id, AD_State::AD_REWARD_OK);

    EXPECT_EQ((stats->*c.stat).level, 3);
    EXPECT_EQ((stats->*c.stat).goldRequire, 600);
    EXPECT_EQ(c.savedLevel->Get(), 3);
    // Still the 200 of the coin purchase: a level won by video does not count as money spent.
    EXPECT_EQ(c.spendCounter->Get(), 200);
    EXPECT_EQ(stats->currentCoins, 0);
    EXPECT_FALSE(stats->canWatchVideoToUpgrade);
    EXPECT_EQ(stats->currentStatUpgrade, PlayerStats::kNoStat);
    EXPECT_EQ(IconOf(Button()), "icon_coin");
    // The new price is 600 and there are no coins. With the offer gone too, the disabled button
    // takes over.
    EXPECT_FALSE(Button()->activeSelf());
    EXPECT_TRUE(Disabled()->activeSelf());
    // Both ways of upgrading log the same click event, so it appears twice.
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{c.clickEvent, c.clickEvent}));

    Press(Button());  // no offer any more, and no coins
    EXPECT_EQ((stats->*c.stat).level, 3);
}

// Everything in a row must belong to the same stat. Mixing two would check one stat's level
// against the other's button or save key.
INSTANTIATE_TEST_SUITE_P(
    EachStat, UpgradeTest,
    ::testing::Values(
        UpgradeCase{"ATK", PlayerStats::kStatATK, &PlayerStats::playerATK, &UIController::upgradeATKbutton,
                    &UIController::upgradeATKbuttonDisable, &UIController::notificationUpgradeATK,
                    &AnalyticCommonParam::spendMoneyUpgradeAtk, &PlayerPrefsUtil::ATKLevel,
                    "button_upgrade_atk_click"},
        UpgradeCase{"DEF", PlayerStats::kStatDEF, &PlayerStats::playerDEF, &UIController::upgradeDEFbutton,
                    &UIController::upgradeDEFbuttonDisable, &UIController::notificationUpgradeDEF,
                    &AnalyticCommonParam::spendMoneyUpgradeDef, &PlayerPrefsUtil::DEFLevel,
                    "button_upgrade_def_click"},
        UpgradeCase{"Coin", PlayerStats::kStatCoinHavest, &PlayerStats::playerCoinHavest,
                    &UIController::upgradeCoinHavest, &UIController::upgradeCoinbuttonDisable,
                    &UIController::notificationUpgradeCOIN, &AnalyticCommonParam::spendMoneyUpgradeLvMoney,
                    &PlayerPrefsUtil::CoinHavestLevel, "button_upgrade_coin_click"}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerStatsTest, AdStatesOtherThanTheRewardGrantNothing) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    PlayerStats* stats = SpawnStarted();
    // Buys level 2 with all the coins, so the offer is up and each ad result below could grant a
    // level.
    stats->UpgradeATK();
    for (AD_State state : {AD_State::AD_SHOW, AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE,
                           AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW_MISS_CB, AD_State::AD_LOAD_FAIL}) {
        stats->OnUpgradeVideoResult(PlayerStats::kStatATK, state);
        EXPECT_EQ(stats->playerATK.level, 2) << static_cast<int>(state);
    }
    // A failed, closed or missed ad does not use up the offer.
    EXPECT_TRUE(stats->canWatchVideoToUpgrade);
    // The reward itself is valid here and the offer is up, so only the unknown stat id 7 stops the
    // upgrade.
    stats->OnUpgradeVideoResult(7, AD_State::AD_REWARD_OK);  // no such stat
    EXPECT_EQ(stats->playerATK.level, 2);
}

// Buying another stat moves the offer there; the former offer's button goes back to coins.
TEST_F(PlayerStatsTest, OfferFollowsTheLastStatBoughtWithCoins) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    PlayerStats* stats = SpawnStarted();
    Press(ui->upgradeATKbutton);
    ASSERT_EQ(IconOf(ui->upgradeATKbutton), "icon_video");

    // Refills the empty wallet with exactly the price of DEF at level 1. Buying it leaves 0 coins,
    // so ATK at 400 can no longer be paid once its offer has moved away.
    stats->AddCoins(200);
    Press(ui->upgradeDEFbutton);
    EXPECT_EQ(stats->currentStatUpgrade, PlayerStats::kStatDEF);
    EXPECT_EQ(IconOf(ui->upgradeDEFbutton), "icon_video");
    EXPECT_EQ(IconOf(ui->upgradeATKbutton), "icon_coin");
    EXPECT_FALSE(ui->upgradeATKbutton->activeSelf());
    EXPECT_TRUE(ui->upgradeATKbuttonDisable->activeSelf());

    Press(ui->upgradeATKbutton);  // the offer belongs to DEF now
    EXPECT_EQ(stats->playerATK.level, 2);
}

TEST_F(PlayerStatsTest, UpgradePlaysTheUpgradeSoundAtFullVolume) {
    GameMaster::isTurnOnAudio = true;
    engine::GameObject* audioObject = Create("Audio");
    auto* source = Create("Sound", &audioObject->transform())->AddComponent<engine::AudioSource>();
    // Keeps the source silent until the upgrade, so the effect is the only sound started.
    source->playOnAwake = false;
    audioObject->AddComponent<AudioManager>()->soundSource = source;
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    PlayerStats* stats = SpawnStarted();
    stats->UpgradeCoinHavest();
    StepFrames(2);  // past the effect's start delay
    const auto started = engine::AudioJournal::WithAction("PlayOneShot");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "Upgrade");
    EXPECT_FLOAT_EQ(started[0].volume, 1.0f);
}

// The attribution event names the stat; coin and video upgrades both send it.
TEST_F(PlayerStatsTest, UpgradeSendsTheAttributionEventWithTheStat) {
    {
        // The event list is replaced inside the scope, before the helper's Awake runs.
        engine::Scene::ConstructionScope scope(*scene);
        auto* adjust = Create("Adjust")->AddComponent<kalvo::sdk::AdjustHelper>();
        adjust->listEvent.clear();
        // Each token contains the name of its entry, so the check further down tells which entry
        // was sent.
        for (const char* name : {"Show_ads", "Watch_ads", "Level_Fail", "Level_Pass", "Inapp", "Upgrade"})
            adjust->listEvent.emplace_back(name, std::string("tok_") + name, "");
    }
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    PlayerStats* stats = SpawnStarted();
    stats->UpgradeCoinHavest();
    stats->OnUpgradeVideoResult(PlayerStats::kStatCoinHavest, AD_State::AD_REWARD_OK);
    const auto& events = services.attribution->Events();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& event : events) {
        EXPECT_EQ(event.token, "tok_Upgrade");
        ASSERT_FALSE(event.partnerParameters.empty());
        // The stat is the last parameter of the event, and the coin harvest is named "money_level"
        // there.
        EXPECT_EQ(event.partnerParameters.back(),
                  (std::pair<std::string, std::string>{"upgrade", "money_level"}));
    }
}

TEST_F(PlayerStatsTest, UpgradeRestartsTheStatEffect) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    PlayerStats* stats = SpawnStarted();
    // Switched off first, so finding it active afterwards can only be the work of the upgrade.
    ui->upgradeDEFFX->SetActive(false);
    stats->UpgradeDEF();
    EXPECT_TRUE(ui->upgradeDEFFX->activeSelf());
}

TEST_F(PlayerStatsTest, ButtonsDoNothingOnceTheEconomyIsGone) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(500);
    PlayerStats* stats = SpawnStarted();
    engine::Destroy(&stats->gameObject());
    EXPECT_EQ(PlayerStats::Instance, nullptr);
    // The button outlives the economy and still holds its action, which has to cope with a null
    // Instance. The 500 coins would have paid for the level, so lack of money is not what stops
    // it.
    Press(ui->upgradeATKbutton);
    EXPECT_EQ(PlayerPrefsUtil::ATKLevel.Get(), 1);
}

// ---- display -----------------------------------------------------------------------------------

TEST_F(PlayerStatsTest, FirstFrameFillsTheHud) {
    // 650 coins cover the 200 of ATK and DEF at level 1, but not the 4 × 200 = 800 of the coin
    // harvest at level 4. One refresh therefore has to show both button states.
    PlayerPrefsUtil::CurrentCoinPlayer.Set(650);
    PlayerPrefsUtil::CurrentDiamond.Set(12);
    PlayerPrefsUtil::CurrentChanceAttack.Set(4);
    PlayerPrefsUtil::CoinHavestLevel.Set(4);
    SpawnStarted();
    EXPECT_EQ(ui->coinDisplay->text(), "650");
    EXPECT_EQ(ui->diamondDisplay->text(), "12");
    EXPECT_EQ(ui->attackOtherPlayerBtn[0]->GetComponentInChildren<engine::Text>(true)->text(), "4");
    EXPECT_EQ(TextOf(ui->upgradeCoinHavest, "Level"), "Level 4");
    EXPECT_EQ(TextOf(ui->upgradeCoinbuttonDisable, "Cost"), "800");
    EXPECT_TRUE(ui->upgradeATKbutton->activeSelf());
    EXPECT_FALSE(ui->upgradeCoinHavest->activeSelf());
    EXPECT_FALSE(ui->notificationUpgradeCOIN->activeSelf());
    EXPECT_TRUE(ui->notificationUpgradeDEF->activeSelf());
    EXPECT_EQ(IconOf(ui->upgradeATKbutton), "icon_coin");
}

TEST_F(PlayerStatsTest, CoinDisplayUpdateWritesOnlyTheCoinText) {
    PlayerStats* stats = SpawnStarted();
    stats->currentCoins = 900;
    stats->UpdateCoinDisplay();
    EXPECT_EQ(ui->coinDisplay->text(), "900");
    // 900 coins would pay for the upgrade at 200, so a full refresh would have shown this button.
    // It stays hidden because only the coin text was written.
    EXPECT_FALSE(ui->upgradeATKbutton->activeSelf());
}

TEST_F(PlayerStatsTest, WorksWithoutAMenu) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(200);
    // Created without a UI controller, so each display step of the upgrade has to do without one
    // while the purchase itself goes through.
    PlayerStats* stats = Create("Bare")->AddComponent<PlayerStats>();
    StepFrames(1);
    stats->UpgradeATK();
    EXPECT_EQ(stats->playerATK.level, 2);
    EXPECT_TRUE(stats->canWatchVideoToUpgrade);
}

TEST_F(PlayerStatsTest, InstanceIsTheLatestAndIsClearedOnDestroy) {
    PlayerStats* first = Spawn();
    EXPECT_EQ(PlayerStats::Instance, first);
    PlayerStats* second = Spawn();
    EXPECT_EQ(PlayerStats::Instance, second);
    // Destroying an older economy must not clear the pointer to the newer one. Only the object
    // that Instance points to may reset it.
    engine::Destroy(&first->gameObject());
    EXPECT_EQ(PlayerStats::Instance, second);
    engine::Destroy(&second->gameObject());
    EXPECT_EQ(PlayerStats::Instance, nullptr);
}

// ---- owned outfits -----------------------------------------------------------------------------

struct OutfitsCase {
    const char* name;
    // The raw saved string: cells of six characters placed end to end, with shorter ids filled up
    // with '+'.
    std::string saved;
    std::vector<std::string> ids;
};

class OwnedOutfitsTest : public PlayerStatsTest, public ::testing::WithParamInterface<OutfitsCase> {};

TEST_P(OwnedOutfitsTest, DecodesWholeCellsCutAtThePad) {
    PlayerPrefsUtil::ItemOwned.Set(GetParam().saved);
    PlayerStats* stats = SpawnStarted();
    EXPECT_EQ(stats->itemsOwned, GetParam().ids);
    // The raw string is kept as it was read, including an incomplete tail that the decoded list
    // leaves out.
    EXPECT_EQ(stats->itemOwned, GetParam().saved);
    EXPECT_FALSE(stats->unlockAllItems);
}

// "head1+head12head27head" has 22 characters: three cells of six, and four left over that are
// ignored. A two-digit id fills its cell, so there is no '+' between head12 and head27.
INSTANTIATE_TEST_SUITE_P(
    Strings, OwnedOutfitsTest,
    ::testing::Values(OutfitsCase{"Empty", "", {}},
                      OutfitsCase{"Three", "head1+head12head27", {"head1", "head12", "head27"}},
                      OutfitsCase{
                          "ShortTailIgnored", "head1+head12head27head", {"head1", "head12", "head27"}},
                      OutfitsCase{"OnlyATail", "head", {}},
                      OutfitsCase{"Padded", "head7+head2+", {"head7", "head2"}}),
    [](const ::testing::TestParamInfo<OutfitsCase>& info) { return std::string(info.param.name); });

// The first `count` outfit cells, head1 upward.
std::string OutfitCells(int count) {
    std::string cells;
    for (int i = 1; i <= count; ++i) {
        std::string cell = "head" + std::to_string(i);
        // Pads "head1" to "head1+" and leaves "head12" as it is. An id longer than the cell would
        // be cut here.
        cell.resize(PlayerStats::kOutfitCellWidth, '+');
        cells += cell;
    }
    return cells;
}

TEST_F(PlayerStatsTest, AllOutfitsUnlockedAtTwentySevenNotTwentySix) {
    PlayerPrefsUtil::ItemOwned.Set(OutfitCells(26));
    PlayerStats* stats = SpawnStarted();
    EXPECT_FALSE(stats->unlockAllItems);
    PlayerPrefsUtil::ItemOwned.Set(OutfitCells(27));
    // The save data was changed behind the component's back, so it has to be loaded again before
    // the flag can change.
    stats->LoadItemOwned();
    EXPECT_TRUE(stats->unlockAllItems);
    PlayerPrefsUtil::ItemOwned.Set("");
    stats->LoadItemOwned();
    EXPECT_TRUE(stats->unlockAllItems) << "never cleared";
}

TEST_F(PlayerStatsTest, RepeatedSavedCellsDoNotCountAsAllUnlocked) {
    // The string has 27 cells but only 26 different outfits, so the flag has to depend on distinct
    // ids and not on the length.
    PlayerPrefsUtil::ItemOwned.Set(OutfitCells(26) + "head1+");
    EXPECT_FALSE(SpawnStarted()->unlockAllItems);
}

TEST_F(PlayerStatsTest, CostumeUnlockPadsAppendsAndEquips) {
    PlayerStats* stats = SpawnStarted();
    // CheckItem is true while the outfit is still missing, and turns false once it is owned.
    EXPECT_TRUE(stats->CheckItem("head7"));
    stats->CostumeUnlock("head7");
    stats->CostumeUnlock("head12");
    // The '+' here is the padding of head7 and not a separator: head12 fills its cell and ends
    // without one.
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), "head7+head12");
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head12");
    EXPECT_EQ(stats->itemsOwned, (std::vector<std::string>{"head7", "head12"}));
    EXPECT_FALSE(stats->CheckItem("head7"));
    EXPECT_TRUE(stats->CheckItem("head1"));
}

// An outfit already owned is equipped again but not added twice, so 26 distinct outfits plus a
// repeat do not end outfit rewards.
TEST_F(PlayerStatsTest, CostumeUnlockDoesNotDuplicateAnOwnedOutfit) {
    PlayerPrefsUtil::ItemOwned.Set(OutfitCells(26));
    PlayerStats* stats = SpawnStarted();
    stats->CostumeUnlock("head3");
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), OutfitCells(26));
    EXPECT_EQ(stats->itemsOwned.size(), 26u);
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head3");
    EXPECT_FALSE(stats->unlockAllItems);
    // The 27th distinct outfit sets the flag during the unlock itself, with no reload in between.
    stats->CostumeUnlock("head27");
    EXPECT_TRUE(stats->unlockAllItems);
}

TEST_F(PlayerStatsTest, CostumeUnlockBeforeTheFirstFrameKeepsSavedOutfits) {
    PlayerPrefsUtil::ItemOwned.Set("head1+");
    PlayerStats* stats = Spawn();
    // The owned list is normally filled at the first frame, which has not run yet. The unlock must
    // therefore build on the saved string, or head1 would be lost.
    stats->CostumeUnlock("head2");
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), "head1+head2+");
}

// A damaged list ending in part of a cell would put every later cell off its boundary.
TEST_F(PlayerStatsTest, CostumeUnlockDropsAPartialTailBeforeAppending) {
    // Eleven characters: one whole cell and the five of "head2", which lack their padding.
    PlayerPrefsUtil::ItemOwned.Set("head1+head2");
    PlayerStats* stats = SpawnStarted();
    stats->CostumeUnlock("head3");
    stats->CostumeUnlock("head4");
    EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), "head1+head3+head4+");
    EXPECT_EQ(stats->itemsOwned, (std::vector<std::string>{"head1", "head3", "head4"}));
    // The first unlock writes the list back without the tail, so later ones find nothing more to
    // report.
    EXPECT_EQ(log.Count("partial cell \"head2\""), 1);
}

TEST_F(PlayerStatsTest, CostumeUnlockRefusesIdsThatDoNotFitACell) {
    PlayerStats* stats = SpawnStarted();
    // "head100" has seven characters and a cell holds six. "he+d1" would be cut at its '+' when
    // read back.
    for (const char* id : {"", "head100", "he+d1"}) {
        stats->CostumeUnlock(id);
        EXPECT_EQ(PlayerPrefsUtil::ItemOwned.Get(), "") << id;
    }
    // A refused id is not put on either.
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "");
    EXPECT_EQ(log.Count("does not fit an owned-outfit cell"), 3);
}

TEST_F(PlayerStatsTest, EquipCostumeStoresTheOutfitWithOrWithoutAHeadSlot) {
    PlayerStats* stats = SpawnStarted();
    stats->EquipCostume("head4", false);
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head4");
    EXPECT_EQ(stats->headHolderSlot.Get(), nullptr);

    HeadHolderSlot* slot = Create("Head")->AddComponent<HeadHolderSlot>();
    // The head slot was created after the economy started, so it is looked up when the outfit is
    // put on and remembered from then on.
    stats->EquipCostume("head5", true);
    EXPECT_EQ(PlayerPrefsUtil::CurrentItemOutfit.Get(), "head5");
    EXPECT_EQ(stats->headHolderSlot.Get(), slot);
}

// ---- owned weapons -----------------------------------------------------------------------------

TEST_F(PlayerStatsTest, EmptyWeaponStringGivesOneEmptyName) {
    EXPECT_EQ(SpawnStarted()->listWeaponOwned, std::vector<std::string>{""});
}

TEST_F(PlayerStatsTest, UnlockingWeaponsJoinsThemWithPlus) {
    PlayerStats* stats = SpawnStarted();
    stats->UnlockWeapon("Uzi");
    stats->UnlockWeapon("Laser");
    EXPECT_EQ(PlayerPrefsUtil::WeaponOwned.Get(), "Uzi+Laser");
    EXPECT_EQ(stats->weaponOwned, "Uzi+Laser");
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Laser");
    EXPECT_EQ(stats->listWeaponOwned, std::vector<std::string>{""}) << "not refreshed by an unlock";
    // LoadWeaponOwned reads the save data again, while listWeaponOwned above still holds what was
    // read at the start.
    EXPECT_EQ(stats->LoadWeaponOwned(), (std::vector<std::string>{"Uzi", "Laser"}));

    // A weapon that is already owned is selected again but not added to the list a second time.
    stats->UnlockWeapon("Uzi");
    EXPECT_EQ(PlayerPrefsUtil::WeaponOwned.Get(), "Uzi+Laser");
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Uzi");
}

TEST_F(PlayerStatsTest, UnlockWeaponRefusesNamesThatCannotBeListed) {
    PlayerStats* stats = SpawnStarted();
    stats->UnlockWeapon("");
    // '+' separates the names in the saved string, so "A+B" would come back as two weapons.
    stats->UnlockWeapon("A+B");
    EXPECT_EQ(PlayerPrefsUtil::WeaponOwned.Get(), "");
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "AK47Classic");
}

TEST_F(PlayerStatsTest, SavedWeaponsSplitAtPlus) {
    // Weapon names differ in length, so this list is split at its separators, unlike the
    // fixed-width cells of the outfits.
    PlayerPrefsUtil::WeaponOwned.Set("Uzi+Laser+Shotgun");
    EXPECT_EQ(SpawnStarted()->listWeaponOwned, (std::vector<std::string>{"Uzi", "Laser", "Shotgun"}));
}

}  // namespace
