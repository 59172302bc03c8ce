// The base record: written as the server and the next start read it, read safely whatever it holds.
#include <gtest/gtest.h>

#include "base/BaseRecord.h"
#include "core/JsonDecoder.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// Written exactly as the game saves it, with the same key order and no spaces, because one test
// compares the saved text with it character by character.
constexpr const char* kExample =
    R"({"playerbuilding":[{"id":0,"level":3,"isDestroyed":0},{"id":1,"level":2,"isDestroyed":0},)"
    R"({"id":2,"level":2,"isDestroyed":1},{"id":3,"level":1,"isDestroyed":0},{"id":4,"level":1,"isDestroyed":0}],)"
    R"("currentcoin":1250,"attack":5600,"defendwarrior":7,"attackwarrior":5,"world":1,"username":"Ann"})";

class BaseRecordTest : public BaseTest {};

TEST_F(BaseRecordTest, TheStoredRecordIsLoadedAndWrittenBackToTheLetter) {
    // Stored before Build, which is when the record is loaded.
    PlayerPrefsUtil::DataBuildingPlayer.Set(kExample);
    // The saved username comes from this preference, so it has to match the name in the example
    // for the texts to be equal.
    PlayerPrefsUtil::PlayerName.Set("Ann");
    Build();
    EXPECT_EQ(coins(), 1250);  // the economy starts from the record's coins
    EXPECT_EQ(tower(2).isDestroyed, 1);
    EXPECT_EQ(base().defendWarrior, 7);
    system().SaveDataPlayer();
    EXPECT_EQ(PlayerPrefsUtil::DataBuildingPlayer.Get(), kExample);
    EXPECT_TRUE(log.Contains(std::string("buildingPlayer: ") + kExample));
}

TEST_F(BaseRecordTest, EveryCoinChangeRewritesTheRecordSoARestartReadsItsCoins) {
    Build();
    // No save is called here: the coin change alone must have rewritten the record.
    game.stats->AddCoins(700);
    const MyJson::JsonValue record =
        MyJson::JsonDecoder::DecodeText(PlayerPrefsUtil::DataBuildingPlayer.Get());
    // The fallback of -1 makes a missing field fail, where a fallback of 0 could look like a real
    // value.
    EXPECT_EQ(record.GetInt("currentcoin", -1), 700);
    EXPECT_EQ(record.GetInt("world", -1), 1);
    // The live value is wiped first, so the 700 checked below can only come from what was stored.
    game.stats->currentCoins = 0;
    game.stats->LoadData();  // as at the next start
    EXPECT_EQ(coins(), 700);
}

TEST_F(BaseRecordTest, NamesAreEscapedSoTheyComeBackAsTheyWere) {
    Build();
    // The names cover a quote, a backslash, a line break, a two-byte UTF-8 letter and control
    // characters. The last one would end its string early and add its own world and currentcoin
    // fields if its quotes were written unescaped; the checks below then would not find world 1
    // and 40 coins.
    for (const std::string name : {"A\"B", "C:\\x", "a\nb", "Zo\xC3\xAB", "tab\tand\x01",
                                   "x\",\"world\":3,\"currentcoin\":999999,\"y\":\""}) {
        PlayerPrefsUtil::PlayerName.Set(name);
        SetCoins(40);
        system().SaveDataPlayer();
        const std::string text = PlayerPrefsUtil::DataBuildingPlayer.Get();
        const MyJson::JsonValue record = MyJson::JsonDecoder::DecodeText(text);
        ASSERT_TRUE(record.IsObject()) << text;
        const MyJson::JsonValue* stored = record.Find("username");
        ASSERT_TRUE(stored && stored->AsString()) << text;
        EXPECT_EQ(*stored->AsString(), name);
        EXPECT_EQ(record.GetInt("world", -1), 1) << text;
        EXPECT_EQ(record.GetInt("currentcoin", -1), 40) << text;
        // The game's own reader must accept the text as well, with all five towers intact.
        EXPECT_EQ(base_record::Read(text).towers.size(), 5u);
    }
}

TEST_F(BaseRecordTest, DamagedRecordsReadSafely) {
    struct Case {
        const char* text;
        bool present;
        int world, defend, attack;
        std::vector<std::vector<int>> towers;  // id, level, destroyed
    };
    // Text that is not a complete JSON object counts as absent and gives the defaults: world 1 and
    // 5 warriors each way. In an object, numbers are brought into range: world 4 becomes 3 and 0
    // becomes 1, 51 warriors become 50 and -3 become 5, tower level 99 becomes 10 and -5 becomes
    // 0, destroyed 2 becomes 1. Tower elements without a numeric id are skipped, and the ones
    // after them are still read.
    const std::vector<Case> cases = {
        {"", false, 1, 5, 5, {}},
        {"[1,2]", false, 1, 5, 5, {}},
        {"\"text\"", false, 1, 5, 5, {}},
        {"{\"playerbuilding\":[{\"id\":0,", false, 1, 5, 5, {}},
        {R"({"playerbuilding":[{"id":0,"level":2,"isDestroyed":0}],"defendwarrior":9})",
         true,
         1,
         5,
         5,
         {{0, 2, 0}}},
        {R"({"world":4,"defendwarrior":0,"attackwarrior":-3})", true, 3, 5, 5, {}},
        {R"({"world":0,"defendwarrior":51,"attackwarrior":12})", true, 1, 50, 12, {}},
        {R"({"world":2,"playerbuilding":[{"id":1,"level":99,"isDestroyed":2},{"level":3},7,{"id":"2"},{"id":4,"level":-5}]})",
         true,
         2,
         5,
         5,
         {{1, 10, 1}, {4, 0, 0}}},
    };
    for (const Case& c : cases) {
        const base_record::BaseState state = base_record::Read(c.text);
        EXPECT_EQ(state.present, c.present) << c.text;
        EXPECT_EQ(state.world, c.world) << c.text;
        EXPECT_EQ(state.defendwarrior, c.defend) << c.text;
        EXPECT_EQ(state.attackwarrior, c.attack) << c.text;
        // Towers are flattened to plain number lists so that one comparison checks their count,
        // order and values.
        std::vector<std::vector<int>> towers;
        for (const auto& tower : state.towers)
            towers.push_back({tower.id, tower.level, tower.isDestroyed});
        EXPECT_EQ(towers, c.towers) << c.text;
    }
}

TEST_F(BaseRecordTest, LoadingRaisesLevelZeroAndRecomputesTowersTheRecordLacks) {
    // Tower 0 is listed at level 0, id 9 belongs to no tower of the base, and towers 1 to 4 are
    // not listed at all.
    PlayerPrefsUtil::DataBuildingPlayer.Set(
        R"({"playerbuilding":[{"id":0,"level":0,"isDestroyed":0},{"id":9,"level":5,"isDestroyed":0}],"world":2,"defendwarrior":0,"attackwarrior":6})");
    Build();
    // A listed level of 0 is raised to 1 and gets the first model; the unlisted tower below stays
    // at 0.
    EXPECT_EQ(tower(0).level, 1);
    EXPECT_EQ(tower(0).currentBuilding->name(), "MainTower1");
    // The warrior tower has no element: it keeps its template level, costs its level's price and
    // shows no model.
    EXPECT_EQ(tower(1).level, 0);
    EXPECT_EQ(tower(1).coinRequireToUpgrade, 1000);
    EXPECT_FALSE(tower(1).currentBuilding);
    // The stored 0 is below the minimum and becomes 5, while the 6 for attack is in range and
    // kept.
    EXPECT_EQ(base().defendWarrior, 5);
    EXPECT_EQ(base().attackWarrior, 6);
}

TEST_F(BaseRecordTest, AnEmptyRecordKeepsTheTemplateAndTheFirstSaveWritesIt) {
    Build();
    // With no record at all, level 0 is not raised, unlike a tower that a record lists at level 0.
    EXPECT_EQ(tower(0).level, 0);
    EXPECT_FALSE(tower(0).currentBuilding);
    EXPECT_EQ(tower(0).coinRequireToUpgrade, 1000);
    system().SaveDataPlayer();
    // The first save writes every tower and field even when nothing has changed, with an empty
    // username because no name is stored.
    EXPECT_EQ(
        PlayerPrefsUtil::DataBuildingPlayer.Get(),
        R"({"playerbuilding":[{"id":0,"level":0,"isDestroyed":0},{"id":1,"level":0,"isDestroyed":0},)"
        R"({"id":2,"level":0,"isDestroyed":0},{"id":3,"level":0,"isDestroyed":0},{"id":4,"level":0,"isDestroyed":0}],)"
        R"("currentcoin":0,"attack":0,"defendwarrior":5,"attackwarrior":5,"world":1,"username":""})");
}

TEST_F(BaseRecordTest, AStoredWorldBeyondTheLastLoadsTheLastWorldsBase) {
    // This is the separate world preference, not the record's world field, and it needs the same
    // upper limit.
    PlayerPrefsUtil::CurrentWorld.Set(4);
    Build();
    // Checked before base(), which dereferences this reference.
    ASSERT_TRUE(game.base->playerBuilding);
    EXPECT_EQ(base().gameObject().name(), "World3");
}

TEST_F(BaseRecordTest, EveryCutOfARecordReadsWithinBounds) {
    const std::string example = kExample;
    // The limit is inclusive, so the cuts run from the empty text to the whole record. Every cut
    // in between leaves the object unclosed, and whatever the reader returns must still lie within
    // its limits.
    for (std::size_t size = 0; size <= example.size(); ++size) {
        const base_record::BaseState state = base_record::Read(example.substr(0, size));
        EXPECT_GE(state.world, base_record::kFirstWorld);
        EXPECT_LE(state.world, base_record::kLastWorld);
        EXPECT_GE(state.defendwarrior, base_record::kMinWarriors);
        EXPECT_LE(state.attackwarrior, base_record::kMaxWarriors);
        for (const auto& tower : state.towers) {
            EXPECT_GE(tower.level, 0);
            EXPECT_LE(tower.level, base_record::kMaxLevel);
            EXPECT_TRUE(tower.isDestroyed == 0 || tower.isDestroyed == 1);
        }
    }
}

}  // namespace
}  // namespace base_test
