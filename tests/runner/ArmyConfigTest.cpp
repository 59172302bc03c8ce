/*
 * Checks how a JSON army description is parsed, applied to battle records and written back, and
 * how a saved army document is written and read. Text goes through FromText or FromJson, which
 * give an absent result for input they reject; an accepted configuration is then applied to an
 * enemy list and one allies record, or turned into canonical text. The document tests run the
 * other way too, comparing written text character by character. An optional or a list size is
 * asserted before the contents are used.
 */
#include "runner/ArmyConfig.h"

#include <gtest/gtest.h>

#include "battle/BaseEnemyObj.h"
#include "core/JsonDecoder.h"
#include "runner/ArmyDocument.h"

namespace {

struct Army {
    std::vector<std::unique_ptr<BaseEnemyObj>> enemys;
    BaseEnemyObj allies;
};

// The allies start with four different values, so a stat that ApplyTo leaves alone can be told
// from one it writes. A rejected text is only a non-fatal failure here: nothing is applied, the
// enemy list stays empty, and the caller's own size check then reports it.
void Apply(const std::string& text, Army& army) {
    army.allies.blood = 7;
    army.allies.power = 8;
    army.allies.armor = 9;
    army.allies.originBlood = 6;
    const std::optional<ArmyConfig> config = ArmyConfig::FromText(text);
    EXPECT_TRUE(config) << text;
    if (config) config->ApplyTo(army.enemys, army.allies);
}

TEST(ArmyConfigTest, TroopThenBossInTextOrder) {
    Army army;
    Apply(
        R"({"enemys":{"count":3,"blood":12.5,"power":4,"armor":1},"boss":{"blood":200,"power":50,"armor":3}})",
        army);
    // Three troops from count plus one boss make 4. This has to be an ASSERT because the lines
    // below index up to enemys[3].
    ASSERT_EQ(army.enemys.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(army.enemys[i]->typeEnemy, 0);
        EXPECT_FLOAT_EQ(army.enemys[i]->blood, 12.5f);
        // The configuration has no originBlood member: each new enemy takes its starting value
        // from blood.
        EXPECT_FLOAT_EQ(army.enemys[i]->originBlood, 12.5f);
        EXPECT_FLOAT_EQ(army.enemys[i]->power, 4.0f);
    }
    EXPECT_EQ(army.enemys[3]->typeEnemy, 1);
    EXPECT_FLOAT_EQ(army.enemys[3]->originBlood, 200.0f);
    EXPECT_FLOAT_EQ(army.allies.blood, 7.0f) << "no allies block: the stats stay";

    // The same two blocks the other way round put the boss at index 0, so the order of the blocks
    // in the text decides the order of the records.
    Army bossFirst;
    Apply(R"({"boss":{"blood":200,"power":50,"armor":3},"enemys":{"count":1,"blood":1,"power":1,"armor":1}})",
          bossFirst);
    ASSERT_EQ(bossFirst.enemys.size(), 2u);
    EXPECT_EQ(bossFirst.enemys[0]->typeEnemy, 1);
}

TEST(ArmyConfigTest, CountZeroAddsNoTroopButTheBossStays) {
    Army army;
    Apply(R"({"enemys":{"count":0,"blood":1,"power":1,"armor":1},"boss":{"blood":9,"power":9,"armor":9}})",
          army);
    // A count of 0 is a valid value, unlike a missing count, and it does not stop the blocks after
    // it from being applied.
    ASSERT_EQ(army.enemys.size(), 1u);
    EXPECT_EQ(army.enemys[0]->typeEnemy, 1);
}

TEST(ArmyConfigTest, AlliesSetThreeStatsAndKeepOriginBlood) {
    Army army;
    // The member "other" is neither a known block nor an object, yet FromText accepts the text.
    Apply(R"({"allies":{"blood":21,"power":22,"armor":2.5},"other":5})", army);
    EXPECT_TRUE(army.enemys.empty());
    EXPECT_FLOAT_EQ(army.allies.blood, 21.0f);
    EXPECT_FLOAT_EQ(army.allies.power, 22.0f);
    EXPECT_FLOAT_EQ(army.allies.armor, 2.5f);
    // 6 is the value Apply preset; unlike an enemy's, the allies' originBlood does not follow the
    // new blood of 21.
    EXPECT_FLOAT_EQ(army.allies.originBlood, 6.0f);
}

TEST(ArmyConfigTest, MalformedConfigurations) {
    // One bad block rejects the whole configuration: in the sixth text the allies block is
    // complete, but the result is still absent. The second count, -40000, lies below the signed
    // 16-bit minimum of -32768.
    const char* bad[] = {
        R"({"enemys":{"count":70000,"blood":1,"power":1,"armor":1}})",  // count beyond 16 bits
        R"({"enemys":{"count":-40000,"blood":1,"power":1,"armor":1}})",
        R"({"enemys":{"blood":1,"power":1,"armor":1}})",                 // no count
        R"({"boss":{"blood":1,"power":1}})",                             // no armor
        R"({"allies":{"blood":"1","power":1,"armor":1}})",               // not a number
        R"({"boss":[1,2,3],"allies":{"blood":1,"power":1,"armor":1}})",  // block not an object
        R"([{"boss":{"blood":1,"power":1,"armor":1}}])",                 // not an object
    };
    for (const char* text : bad)
        EXPECT_FALSE(ArmyConfig::FromText(text)) << text;
    EXPECT_FALSE(ArmyConfig::FromText(R"({"a":1})")) << "absent: 7 characters";
}

TEST(ArmyConfigTest, OtherMembersMustBeObjectsWhenStoring) {
    // Both calls get the same decoded value, so only the policy for other members can change the
    // outcome. The number under "note" is what MustBeObject refuses.
    const MyJson::JsonValue value =
        MyJson::JsonDecoder::DecodeText(R"({"note":3,"boss":{"blood":1,"power":1,"armor":1}})");
    EXPECT_TRUE(ArmyConfig::FromJson(value, ArmyConfig::OtherMembers::Ignore));
    EXPECT_FALSE(ArmyConfig::FromJson(value, ArmyConfig::OtherMembers::MustBeObject));
}

TEST(ArmyConfigTest, CanonicalTextKeepsBlockOrderAndFixesMemberOrder) {
    const std::optional<ArmyConfig> config = ArmyConfig::FromText(
        R"({ "allies" : {"armor":1,"power":0.8,"blood":12.5}, "enemys":{"armor":2,"power":3,"blood":4,"count":5.0} })");
    ASSERT_TRUE(config);
    // The allies block stays first as in the input, while members are put in the order count,
    // blood, power, armor. Spaces go, and 5.0 is written as 5.
    EXPECT_EQ(
        config->CanonicalText(),
        R"({"allies":{"blood":12.5,"power":0.8,"armor":1},"enemys":{"count":5,"blood":4,"power":3,"armor":2}})");
    EXPECT_EQ(ArmyConfig{}.CanonicalText(), "{}");
}

TEST(ArmyDocumentTest, WritesTheSavedArmy) {
    std::vector<std::unique_ptr<BaseEnemyObj>> army;
    army.push_back(std::make_unique<BaseEnemyObj>());
    army[0]->typeEnemy = 1;
    army[0]->blood = -0.75f;
    army[0]->power = 3;
    // The values exercise number formatting: a negative fraction, a whole number without a decimal
    // point, seven digits kept, and 1e8 in exponent form with a capital E and a two-digit
    // exponent.
    army[0]->armor = 0.3333333f;
    army[0]->originBlood = 1e8f;
    BaseEnemyObj allies;
    allies.blood = 12.5f;
    allies.power = 240;
    allies.armor = 0.8f;
    allies.originBlood = 10;
    EXPECT_EQ(ArmyDocument::Write(army, allies),
              R"({"enemys":[{"typeEnemy":1,"blood":-0.75,"power":3,"armor":0.3333333,"originBlood":1E+08}],)"
              R"("allies":{"blood":12.5,"power":240,"armor":0.8,"originBlood":10}})");
    // An army without enemies still writes the enemys key with an empty array.
    EXPECT_EQ(ArmyDocument::Write({}, allies),
              R"({"enemys":[],"allies":{"blood":12.5,"power":240,"armor":0.8,"originBlood":10}})");
}

TEST(ArmyDocumentTest, ReadsBackWithOriginBloodDefaultingToBlood) {
    const std::optional<ArmyDocument> document = ArmyDocument::Read(
        R"({"enemys":[{"typeEnemy":0,"blood":5,"power":2,"armor":1,"originBlood":11},{"typeEnemy":1,"blood":7,"power":3,"armor":2}],)"
        R"("allies":{"blood":10,"power":9,"armor":1,"originBlood":99}})");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->enemys.size(), 2u);
    EXPECT_FLOAT_EQ(document->enemys[0]->originBlood, 11.0f);
    EXPECT_FLOAT_EQ(document->enemys[0]->blood, 5.0f);
    EXPECT_EQ(document->enemys[1]->typeEnemy, 1);
    // The second enemy has no originBlood and gets its blood of 7, while the first keeps its
    // explicit 11 beside a blood of 5.
    EXPECT_FLOAT_EQ(document->enemys[1]->originBlood, 7.0f);
    EXPECT_FLOAT_EQ(document->allies.blood, 10.0f);
    EXPECT_FLOAT_EQ(document->allies.power, 9.0f);
}

TEST(ArmyDocumentTest, UnreadableDocumentsAreAbsent) {
    // In order: an enemy without blood, a typeEnemy too large for 16 bits, enemys as an object
    // instead of an array, allies without armor, no allies at all, and text that is not JSON.
    const char* bad[] = {
        R"({"enemys":[{"typeEnemy":0,"power":2,"armor":1}],"allies":{"blood":1,"power":1,"armor":1}})",
        R"({"enemys":[{"typeEnemy":99999,"blood":1,"power":2,"armor":1}],"allies":{"blood":1,"power":1,"armor":1}})",
        R"({"enemys":{},"allies":{"blood":1,"power":1,"armor":1}})",
        R"({"enemys":[],"allies":{"blood":1,"power":1}})",
        R"({"enemys":[]}              )",
        "not a json document at all",
    };
    for (const char* text : bad)
        EXPECT_FALSE(ArmyDocument::Read(text)) << text;
}

}  // namespace
