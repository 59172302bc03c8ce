#include "sdk/RemoteConfigReader.h"

#include <map>
#include <string>
#include <vector>

#include "core/PlayerPrefsUtil.h"
#include "platform/SimulatedRemoteConfig.h"
#include "runner/RemoteLevelData.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

// A remote configuration held in a map; every lookup is recorded in order.
class RemoteConfigReaderTest : public sdk_test::SdkTest {
protected:
    RemoteLookup Lookup() {
        return [this](std::string_view key) {
            // Recorded before the search, so keys without a value show up in asked as well.
            asked.emplace_back(key);
            const auto found = values.find(std::string(key));
            // A default RemoteValue plays the part of a key that the remote side has not set.
            if (found == values.end()) return platform::RemoteValue{};
            return platform::RemoteValue{found->second,
                                         platform::SimulatedRemoteConfig::LongOf(found->second)};
        };
    }
    // Readers that record that they ran and fail when told to.
    RemoteReaders Doubles() {
        // The returned lambdas hold a pointer to the fixture, so they must not outlive the test.
        // They look at failing when they run, which lets a test change it between calls.
        RemoteReaders readers;
        const auto reader = [this](std::string name) {
            return [this, name](std::string_view text) -> ReadError {
                // Noted before the failure check, so a failing reader still appears as the last
                // entry in ran.
                ran.push_back(name + "=" + std::string(text));
                if (failing == name) return name;
                return std::nullopt;
            };
        };
        readers.adsConfiguration = reader("ads");
        readers.promo = reader("promo");
        readers.updateGame = reader("update");
        // The hooks take no text and return no error, so unlike the readers they cannot end the
        // reading.
        readers.mainCallbackSwitch = [this] { ran.emplace_back("mainCallback"); };
        readers.frameRate = [this] { ran.emplace_back("frameRate"); };
        return readers;
    }

    std::map<std::string, std::string> values;
    // Grows over all calls within one test, so a check of its exact content or size needs a single
    // parse before it.
    std::vector<std::string> asked;
    std::vector<std::string> ran;
    std::string failing;
};

TEST_F(RemoteConfigReaderTest, ThirtyFourKeysAreReadInTheirFixedOrderInsideOneGuard) {
    EXPECT_EQ(parserConfig(Lookup(), Doubles()), std::nullopt);
    // The three reader keys come first, followed by the 31 settings of parserOtherConfig. The
    // armies are asked for from digit 0 to 9, and the maps after them. The IDFA level is in the
    // list because nothing is saved yet; a saved 0 would leave it out.
    const std::vector<std::string> expected{"ads_region_android",
                                            "cf_my_game_promo_android",
                                            "cf_game_update_android",
                                            "level_show_request_IDFA_iOS",
                                            "cf_ver_os_show_idfa",
                                            "cf_ver_game_show_idfa",
                                            "cf_use_unity_main_cb",
                                            "cf_PFS_And_High",
                                            "level_show_recomment_removeads",
                                            "per_get_key_gift",
                                            "per_get_only_key_or_gift",
                                            "IsShowBtnCloseRatePn",
                                            "LvShowRate1",
                                            "LvShowRate2",
                                            "cf_type_battle",
                                            "cf_level_army0",
                                            "cf_level_army1",
                                            "cf_level_army2",
                                            "cf_level_army3",
                                            "cf_level_army4",
                                            "cf_level_army5",
                                            "cf_level_army6",
                                            "cf_level_army7",
                                            "cf_level_army8",
                                            "cf_level_army9",
                                            "cf_level_maps",
                                            "cf_up_info_ally",
                                            "cf_bonus_gold_first",
                                            "cf_sensitivity_Android",
                                            "cf_min_velocity_hoz_Android",
                                            "cf_max_velocity_hoz_Android",
                                            "cf_move_hoz_Android",
                                            "cf_max_dx_move1_Android",
                                            "cf_show_battle_fight"};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(ran, (std::vector<std::string>{"ads=", "promo=", "update="}))
        << "absent values reach the readers as empty texts; the hooks run only for stored values";
    EXPECT_TRUE(log.Contains("mysdk: parserConfig0"));
    EXPECT_TRUE(log.Contains("mysdk: parserConfig1"));
}

TEST_F(RemoteConfigReaderTest, AnErrorInAnyReaderSkipsTheLaterOnesAndKeepsWhatWasStored) {
    values = {{"ads_region_android", "A"},
              {"cf_my_game_promo_android", "P"},
              {"cf_game_update_android", "U"},
              {"cf_ver_os_show_idfa", "14"},
              {"cf_sensitivity_Android", "50"}};
    // Each round makes a different reader fail, moving the stopping point one step further along.
    for (const std::string reader : {"ads", "promo", "update"}) {
        // Without this, a value stored in one round could hide or fake the result of the next.
        prefs().DeleteAll();
        ran.clear();
        log.Clear();
        failing = reader;
        EXPECT_EQ(parserConfig(Lookup(), Doubles()), reader);
        // Compares just the beginning, because an entry also carries the text, as in "ads=A".
        EXPECT_EQ(ran.back().substr(0, reader.size()), reader) << "nothing after the failing reader";
        EXPECT_FALSE(prefs().HasKey("cf_ver_os_show_idfa"));
        EXPECT_TRUE(log.Contains("mysdk: ex=" + reader));
        EXPECT_FALSE(log.Contains("mysdk: parserConfig1"));
    }
    // The last round fails in the third reader, so all three have run by then, each with the text
    // of its own key.
    EXPECT_EQ(ran, (std::vector<std::string>{"ads=A", "promo=P", "update=U"}));
}

TEST_F(RemoteConfigReaderTest, ABadArmyEndsTheReadingAfterTheValuesBeforeIt) {
    // The army under digit 3 has a boss without power and armor, which makes it unreadable. The
    // battle type and the army under digit 2 come earlier in the order, so they stay stored; there
    // is no rollback.
    values = {{"cf_type_battle", "2"},
              {"cf_level_army2", R"({"level_30":{"boss":{"blood":5,"power":1,"armor":1}}})"},
              {"cf_level_army3", R"({"level_31":{"boss":{"blood":5}}})"},
              {"cf_sensitivity_Android", "50"}};
    EXPECT_EQ(parserConfig(Lookup(), Doubles()), "cf_level_army3");
    EXPECT_EQ(PlayerPrefsUtil::TypeBattleFight.Get(), 2);
    EXPECT_TRUE(prefs().HasKey(RemoteLevelData::ArmyKey(30)));
    // 45 is the value read when nothing is stored. The remote 50 lies within the accepted range
    // and would have shown up if the reading had gone on.
    EXPECT_EQ(PlayerPrefsUtil::sensitivity.Get(), 45) << "read after the armies: untouched";
    EXPECT_EQ(asked.back(), "cf_level_army3");
    EXPECT_TRUE(log.Contains("mysdk: ex=cf_level_army3"));
}

TEST_F(RemoteConfigReaderTest, TheHigherArmyDigitWinsAndMapsAreStored) {
    values = {{"cf_level_army2", R"({"level_30":{"boss":{"blood":5,"power":1,"armor":1}}})"},
              {"cf_level_army7", R"({"level_30":{"boss":{"blood":7,"power":1,"armor":1}}})"},
              {"cf_level_maps", R"({"level_21":"1003,2005,0,4000,2002,1007"})"}};
    EXPECT_EQ(parserConfig(Lookup(), Doubles()), std::nullopt);
    // Both armies describe level 30 and share one preference key. Digit 7 is read after digit 2,
    // so its blood of 7 replaces the 5.
    EXPECT_NE(prefs().GetString(RemoteLevelData::ArmyKey(30)).find("\"blood\":7"), std::string::npos);
    EXPECT_EQ(prefs().GetString(RemoteLevelData::MapKey(21)), "1003,2005,0,4000,2002,1007");
}

struct TuningCase {
    std::string remoteKey;
    std::string text;
    std::string storedKey;
    int stored;
};

class TuningRowTest : public RemoteConfigReaderTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(TuningRowTest, StoresItsValue) {
    const TuningCase& row = GetParam();
    values = {{row.remoteKey, row.text}};
    // Goes past the three readers, so a row depends on nothing but its own remote key.
    EXPECT_EQ(parserOtherConfig(Lookup(), Doubles()), std::nullopt);
    // -12345 is no row's real result, so getting it back means that nothing was stored.
    EXPECT_EQ(prefs().GetInt(row.storedKey, -12345), row.stored);
}

// The remote and the stored key often differ, so a row pins down both names. Sensitivity is held
// between 30 and 80: 200 becomes 80 and 10 becomes 30. The minimum velocity 3 is raised to 5, and
// the maximum 25 is lowered to 20 while 15 passes. 4294967336 is 2 to the power 32 plus 40, and
// keeping the low 32 bits leaves 40. An empty text stores nothing, but "lots" is a value without a
// number and stores 0.
INSTANTIATE_TEST_SUITE_P(
    AllRows, TuningRowTest,
    ::testing::Values(TuningCase{"level_show_request_IDFA_iOS", "5", "lv_show_request_idfa", 5},
                      TuningCase{"cf_ver_os_show_idfa", "14", "cf_ver_os_show_idfa", 14},
                      TuningCase{"cf_ver_game_show_idfa", "3", "cf_ver_game_show_idfa", 3},
                      TuningCase{"cf_use_unity_main_cb", "0", "cf_use_unity_main_cb", 0},
                      TuningCase{"cf_PFS_And_High", "60", "cf_PFS_And_High", 60},
                      TuningCase{"level_show_recomment_removeads", "9", "level_show_recomment_removeads", 9},
                      TuningCase{"per_get_key_gift", "33", "PerGetKeyAndGift", 33},
                      TuningCase{"per_get_only_key_or_gift", "12", "PerGetOnlyKeyOrGift", 12},
                      TuningCase{"IsShowBtnCloseRatePn", "0", "isShowBtnCloseRatePn", 0},
                      TuningCase{"LvShowRate1", "4", "levelShowRating1", 4},
                      TuningCase{"LvShowRate2", "12", "levelShowRating2", 12},
                      TuningCase{"cf_type_battle", "2", "cf_TypeBattleFight", 2},
                      TuningCase{"cf_up_info_ally", "0", "cf_IsUpInfoAlly", 0},
                      TuningCase{"cf_bonus_gold_first", "500", "Bonus_Gold_First", 500},
                      TuningCase{"cf_sensitivity_Android", "200", "cf_sensitivity", 80},
                      TuningCase{"cf_sensitivity_Android", "10", "cf_sensitivity", 30},
                      TuningCase{"cf_min_velocity_hoz_Android", "3", "cf_minVelocityHoz", 5},
                      TuningCase{"cf_max_velocity_hoz_Android", "25", "cf_maxVelocityHoz", 20},
                      TuningCase{"cf_max_velocity_hoz_Android", "15", "cf_maxVelocityHoz", 15},
                      TuningCase{"cf_move_hoz_Android", "1", "IsMoveFollowATouch", 1},
                      TuningCase{"cf_show_battle_fight", "1", "is_goto_battle_fight", 1},
                      TuningCase{"cf_bonus_gold_first", "4294967336", "Bonus_Gold_First", 40},
                      TuningCase{"cf_sensitivity_Android", "", "cf_sensitivity", -12345},
                      TuningCase{"cf_bonus_gold_first", "lots", "Bonus_Gold_First", 0}));

TEST_F(RemoteConfigReaderTest, TheMoveStepIsClampedThenScaledToAFraction) {
    // The whole number is limited to 25 to 200 and then divided by 100: 10 becomes 25 and so 0.25,
    // 300 becomes 200 and so 2.0, and 80 gives 0.8. Scaling before the limit would let nearly any
    // value end up at the lower bound.
    for (const auto& [text, expected] :
         {std::pair{"10", 0.25f}, std::pair{"300", 2.0f}, std::pair{"80", 0.8f}}) {
        values = {{"cf_max_dx_move1_Android", text}};
        EXPECT_EQ(parserOtherConfig(Lookup(), Doubles()), std::nullopt);
        EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1.Get(), expected) << text;
    }
}

TEST_F(RemoteConfigReaderTest, TheIdfaLevelIsReadOnlyWhileItsSavedValueIsAboveZero) {
    values = {{"level_show_request_IDFA_iOS", "7"}};
    // A saved 0 switches this setting off for good as far as the remote side goes: the 7 is
    // neither read nor stored.
    prefs().SetInt("lv_show_request_idfa", 0);
    EXPECT_EQ(parserOtherConfig(Lookup(), Doubles()), std::nullopt);
    // The fallback of 2 tells a stored 0 apart from a key that is missing.
    EXPECT_EQ(prefs().GetInt("lv_show_request_idfa", 2), 0);
    // One fewer than the 31 keys that parserOtherConfig otherwise asks for.
    EXPECT_EQ(asked.size(), 30u);
}

TEST_F(RemoteConfigReaderTest, TheSwitchAndFrameRateHooksRunAfterTheirValuesAreStored) {
    values = {{"cf_use_unity_main_cb", "0"}, {"cf_PFS_And_High", "30"}};
    RemoteReaders readers = Doubles();
    readers.frameRate = [this] {
        ran.push_back("frameRate at " + std::to_string(prefs().GetInt("cf_PFS_And_High", 40)));
    };
    EXPECT_EQ(parserOtherConfig(Lookup(), readers), std::nullopt);
    // The hooks follow the order of their keys, and a switch value of 0 still runs its hook, since
    // what counts is that a value was set.
    EXPECT_EQ(ran, (std::vector<std::string>{"mainCallback", "frameRate at 30"}));
}

}  // namespace
}  // namespace kalvo::sdk
