/*
 * Checks the typed accessors over the key-value save store: which key each one uses, its default,
 * and that values pass through unchanged. Two tables of save keys drive the same pair of tests,
 * one test per row, and the single tests pin values, spellings and behaviour that a table sweep
 * cannot. The accessors work on whichever store is currently installed, so the fixture installs a
 * new one in memory before each test and removes it afterwards. One test uses a real file, to show
 * that values outlast the store object that wrote them.
 */
#include "core/PlayerPrefsUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/data/Prefs.h"

namespace kalvo::sdk {
namespace {

// Every test starts on a fresh in-memory store, as a fresh install does.
class PlayerPrefsUtilTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::Install(engine::Prefs::OpenInMemory()); }
    void TearDown() override { engine::Prefs::Install(nullptr); }

    // Direct access to the installed store, past the accessors, so a test can check one side
    // against the other.
    static engine::Prefs& Store() { return engine::Prefs::Installed(); }
};

// One row of a save-key table, checked through the accessor bound to that row.
class SaveEntryTest : public PlayerPrefsUtilTest, public ::testing::WithParamInterface<SaveEntry> {};

// The row's name becomes the suffix of the test name, so within a table it must be unique and made
// of letters, digits and underscores, as GoogleTest requires.
std::string RowName(const ::testing::TestParamInfo<SaveEntry>& info) {
    return std::string(info.param.name);
}

// A fresh store reads the row's default; the read writes nothing.
TEST_P(SaveEntryTest, FreshStoreReadsTheDefault) {
    const SaveEntry& row = GetParam();
    // The row holds its type as a runtime value, while PropertyOf needs it as a template argument,
    // so each type has its own branch.
    switch (row.type) {
        case SaveType::Int:
            EXPECT_EQ(PropertyOf<int>(row).Get(), row.intDefault);
            break;
        case SaveType::Float:
            EXPECT_EQ(PropertyOf<float>(row).Get(), row.floatDefault);
            break;
        case SaveType::String:
            EXPECT_EQ(PropertyOf<std::string>(row).Get(), row.stringDefault);
            break;
    }
    EXPECT_FALSE(Store().HasKey(row.key));
}

// A write lands under the row's key with the row's type, unchanged; a direct write reads back
// through the accessor. No prefix, no transformation.
TEST_P(SaveEntryTest, WritesAndReadsTheKeyUnchanged) {
    const SaveEntry& row = GetParam();
    switch (row.type) {
        case SaveType::Int: {
            const auto property = PropertyOf<int>(row);
            property.Set(-123456);
            // The fallback 777 differs from the written value, so a write that landed under
            // another key would show up as 777.
            EXPECT_EQ(Store().GetInt(row.key, 777), -123456);
            Store().SetInt(row.key, 42);
            EXPECT_EQ(property.Get(), 42);
            break;
        }
        case SaveType::Float: {
            const auto property = PropertyOf<float>(row);
            property.Set(-2.75f);
            EXPECT_EQ(Store().GetFloat(row.key, 777.0f), -2.75f);
            Store().SetFloat(row.key, 0.1f);
            // 0.1 has no exact binary form, so the exact comparison also shows that the store
            // keeps the float without rounding it.
            EXPECT_EQ(property.Get(), 0.1f);
            break;
        }
        case SaveType::String: {
            const auto property = PropertyOf<std::string>(row);
            // Quotes, a comma and a line break would expose a store that escapes or splits its
            // text.
            property.Set("a \"quoted\" text,\nwith a line");
            EXPECT_EQ(Store().GetString(row.key, "unset"), "a \"quoted\" text,\nwith a line");
            Store().SetString(row.key, "");
            EXPECT_EQ(property.Get(), "");
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Properties, SaveEntryTest, ::testing::ValuesIn(kSaveProperties), RowName);
INSTANTIATE_TEST_SUITE_P(DirectKeys, SaveEntryTest, ::testing::ValuesIn(kDirectSaveKeys), RowName);

TEST_F(PlayerPrefsUtilTest, FreshInstallReadsTheStartingState) {
    // These values are written out here because the sweep above compares an accessor with its own
    // row, and so still passes when a default in the table is changed.
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -2);
    EXPECT_EQ(PlayerPrefsUtil::FirstTimeOpenBuilding.Get(), -1);
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), -1);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), -1);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "AK47Classic");
    EXPECT_EQ(PlayerPrefsUtil::CurrentBonusGift.Get(), "head1");
    EXPECT_EQ(PlayerPrefsUtil::MusicSetting.Get(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1.Get(), 0.8f);
    EXPECT_EQ(SaveKeys::ConfigVibrate.Get(), 1);
    EXPECT_EQ(SaveKeys::LevelShowRecommentRemoveAds.Get(), 3);
}

TEST_F(PlayerPrefsUtilTest, OutOfRangeValuesAreReturnedAsStored) {
    // This layer neither floors nor caps. Limits such as the three-key maximum are kept by the
    // code that does the adding.
    PlayerPrefsUtil::CurrentCoinPlayer.Set(-500);
    PlayerPrefsUtil::CurrentKeyPlayer.Set(99);
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), -500);
    EXPECT_EQ(PlayerPrefsUtil::CurrentKeyPlayer.Get(), 99);
}

TEST_F(PlayerPrefsUtilTest, KeysAreCaseAndBlankSensitive) {
    // Near misses of the real keys, in letter case, in the blank or in word order. The accessors
    // must not see them and keep returning their defaults.
    Store().SetInt("event halloween", 1);
    Store().SetInt("EventHalloween", 1);
    Store().SetInt("mem_castlecurlv", 5);
    Store().SetInt("memGunBoss", 5);
    EXPECT_EQ(PlayerPrefsUtil::HalloweenEventStatus.Get(), 0);
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), -1);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), -1);

    // The exact spellings. The accessor memGunBoss reads "memBossGun", and the starter pack flag
    // has its own spelling, "is_show_staterpack". Existing saves use these strings, so tidying one
    // up would lose the stored value.
    Store().SetInt("Event Halloween", 1);
    Store().SetInt("mem_CastleCurlv", 5);
    Store().SetInt("memBossGun", 5);
    Store().SetInt("is_show_staterpack", 1);
    EXPECT_EQ(PlayerPrefsUtil::HalloweenEventStatus.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), 5);
    EXPECT_EQ(PlayerPrefsUtil::memGunBoss.Get(), 5);
    EXPECT_EQ(PlayerPrefsUtil::isShowStarterPack.Get(), 1);
}

// A caller that increments reads, adds and writes; each step is visible at once.
TEST_F(PlayerPrefsUtilTest, ReadAddWriteIsVisibleToTheNextRead) {
    for (int i = 0; i < 3; ++i)
        PlayerPrefsUtil::OpenAppCount.Set(PlayerPrefsUtil::OpenAppCount.Get() + 1);
    EXPECT_EQ(PlayerPrefsUtil::OpenAppCount.Get(), 3);
}

// The facade keeps no store of its own: a newly installed store is used from the next access.
TEST_F(PlayerPrefsUtilTest, FollowsTheInstalledStore) {
    PlayerPrefsUtil::Level.Set(9);
    engine::Prefs::Install(engine::Prefs::OpenInMemory());
    // The 9 stayed behind in the replaced store, so the default 1 shows.
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 1);
    PlayerPrefsUtil::Level.Set(4);
    EXPECT_EQ(Store().GetInt("play_level"), 4);
}

TEST_F(PlayerPrefsUtilTest, InstanceIsTheSameObjectEveryTime) {
    EXPECT_EQ(&PlayerPrefsUtil::Instance(), &PlayerPrefsUtil::Instance());
}

// A value written in one run is read in the next, through a real store file.
TEST_F(PlayerPrefsUtilTest, ValuesSurviveARestart) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("crowdrun-saves-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left. The directory is then absent,
    // so OpenFile has to create it.
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.db";

    engine::Prefs::Install(engine::Prefs::OpenFile(file));
    PlayerPrefsUtil::Level.Set(12);
    PlayerPrefsUtil::maxMoveWhen1.Set(1.25f);
    PlayerPrefsUtil::DataBuildingPlayer.Set("{\"world\":2}");
    // Drops the first store before the file is opened again, as the end of a run would, so the
    // values below have to come from the file.
    engine::Prefs::Install(nullptr);

    engine::Prefs::Install(engine::Prefs::OpenFile(file));
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 12);
    // 1.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(PlayerPrefsUtil::maxMoveWhen1.Get(), 1.25f);
    EXPECT_EQ(PlayerPrefsUtil::DataBuildingPlayer.Get(), "{\"world\":2}");
    engine::Prefs::Install(nullptr);
    // The EXPECT checks above do not end the test when they fail, so the directory is removed in
    // that case too.
    fs::remove_all(dir);
}

TEST(SaveKeysTest, WeaponAdsKeyAppendsTheDecimalId) {
    // The id follows the name with no separator, and a negative id keeps its sign, as in
    // "Shotgun-3".
    EXPECT_EQ(SaveKeys::WeaponAdsKey("AK47Classic", 12), "AK47Classic12");
    EXPECT_EQ(SaveKeys::WeaponAdsKey("Shotgun", 0), "Shotgun0");
    EXPECT_EQ(SaveKeys::WeaponAdsKey("Shotgun", -3), "Shotgun-3");
}

}  // namespace
}  // namespace kalvo::sdk
