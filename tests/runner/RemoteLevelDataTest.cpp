/*
 * Checks how level maps and armies given as JSON text become strings in the preferences store,
 * using an in-memory store that is installed for each test. The level number is parsed from a
 * member's name and then forms the key, so level_021 is stored under cf_map_level_21. Members are
 * stored as they are read, which is why levels ahead of a bad one remain while those after it are
 * missing.
 */
#include "runner/RemoteLevelData.h"

#include <gtest/gtest.h>

#include "engine/data/Prefs.h"

namespace {

class RemoteLevelDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::Install(engine::Prefs::OpenInMemory()); }
    // Takes the store away again, so Store() is for use within a test body.
    void TearDown() override { engine::Prefs::Install(nullptr); }
    static engine::Prefs& Store() { return engine::Prefs::Installed(); }
};

TEST_F(RemoteLevelDataTest, MemberNames) {
    EXPECT_EQ(RemoteLevelData::LevelOfMember("level_21"), 21);
    EXPECT_EQ(RemoteLevelData::LevelOfMember("level_021"), 21);
    EXPECT_EQ(RemoteLevelData::LevelOfMember("level_"), std::nullopt);
    EXPECT_EQ(RemoteLevelData::LevelOfMember("level_x"), std::nullopt);
    EXPECT_EQ(RemoteLevelData::LevelOfMember("Level_3"), std::nullopt);
    EXPECT_EQ(RemoteLevelData::MapKey(21), "cf_map_level_21");
    EXPECT_EQ(RemoteLevelData::ArmyKey(12), "cf_army_level_12");
}

TEST_F(RemoteLevelDataTest, StoresMapsUntilAFailure) {
    // The names "bonus" and "level_x" give no level and are passed over without ending the
    // reading. The number at level_23 does end it, so level_24 is lost although it is well formed.
    RemoteLevelData::StoreLevelMaps(
        R"({"level_021":"1003,2005,0,1007","bonus":"x","level_x":"1","level_22":"2001,1000","level_23":5,"level_24":"1,2"})");
    EXPECT_EQ(Store().GetString("cf_map_level_21"), "1003,2005,0,1007");
    EXPECT_EQ(Store().GetString("cf_map_level_22"), "2001,1000");
    EXPECT_FALSE(Store().HasKey("cf_map_level_24")) << "a member that is not a string ends the reading";
    // An array at the top level stores nothing, even though it contains a level's name.
    RemoteLevelData::StoreLevelMaps(R"(["level_25"])");
    RemoteLevelData::StoreLevelMaps("{}");
    EXPECT_FALSE(Store().HasKey("cf_map_level_25"));
}

TEST_F(RemoteLevelDataTest, StoresArmiesInCanonicalForm) {
    EXPECT_TRUE(RemoteLevelData::StoreLevelArmies(
        R"({"level_30":{"boss":{"armor":3, "power":50, "blood":200},"allies":{"blood":12,"power":11,"armor":2}}})"));
    EXPECT_EQ(Store().GetString("cf_army_level_30"),
              R"({"boss":{"blood":200,"power":50,"armor":3},"allies":{"blood":12,"power":11,"armor":2}})");
}

TEST_F(RemoteLevelDataTest, TheHigherDigitWinsForTheSameLevel) {
    const char* digit2 = R"({"level_30":{"enemys":{"count":5,"blood":1,"power":1,"armor":1}}})";
    const char* digit7 = R"({"level_30":{"enemys":{"count":9,"blood":2,"power":2,"armor":2}}})";
    EXPECT_TRUE(RemoteLevelData::StoreLevelArmies(digit2));
    // Both calls write the same key and the later one replaces the earlier, so the higher digit
    // wins because it is stored last.
    EXPECT_TRUE(RemoteLevelData::StoreLevelArmies(digit7));
    EXPECT_EQ(Store().GetString("cf_army_level_30"),
              R"({"enemys":{"count":9,"blood":2,"power":2,"armor":2}})");
}

TEST_F(RemoteLevelDataTest, AMalformedArmyIsAnErrorAndKeepsEarlierLevels) {
    std::string error;
    // The boss of level_2 has no armor.
    EXPECT_FALSE(RemoteLevelData::StoreLevelArmies(
        R"({"level_1":{"boss":{"blood":1,"power":1,"armor":1}},"level_2":{"boss":{"blood":1,"power":1}},)"
        R"("level_3":{"boss":{"blood":1,"power":1,"armor":1}}})",
        &error));
    EXPECT_NE(error.find("level_2"), std::string::npos) << error;
    EXPECT_TRUE(Store().HasKey("cf_army_level_1"));
    EXPECT_FALSE(Store().HasKey("cf_army_level_2"));
    EXPECT_FALSE(Store().HasKey("cf_army_level_3"));
    // A member other than the known groups makes the army an error too.
    EXPECT_FALSE(RemoteLevelData::StoreLevelArmies(
        R"({"level_4":{"note":1,"boss":{"blood":1,"power":1,"armor":1}}})"));
    EXPECT_FALSE(RemoteLevelData::StoreLevelArmies(
        R"({"level_5":{"enemys":{"count":40000,"blood":1,"power":1,"armor":1}}})"));
    EXPECT_FALSE(Store().HasKey("cf_army_level_5"));
    EXPECT_TRUE(RemoteLevelData::StoreLevelArmies("{}")) << "absent";
}

}  // namespace
