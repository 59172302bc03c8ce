/*
 * Tests the level builder's rules on a small set of templates with short names, apart from the
 * shipped content. Maps and armies are each looked up in a fixed order, from saved text through
 * remote text to generation, with fixed maps and resource army texts in between, and the tests
 * fill or spoil one source to see which comes next. State is shared through the player preferences
 * and the builder's current lists, so the order of setting, clearing and loading matters within a
 * test. Random choices are scripted by pushing the numbers to be drawn.
 */
#include "runner/LevelController.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "engine/data/Resources.h"
#include "engine/util/Random.h"
#include "runner/LevelText.h"
#include "tests/support/RunnerFixture.h"

namespace {

// A resource folder that holds no army texts, so that a level's army is generated.
const std::filesystem::path kNoResources = "/nonexistent/crowdrun-resources";

using kalvo::sdk::PlayerPrefsUtil;

class LevelControllerTest : public testing_support::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        builder = SmallBuilder();
        // The builder takes ownership in the next line. The raw pointer is kept to script numbers,
        // and is valid only while the builder keeps this source.
        random = new engine::ScriptedRandom();
        builder->SetMapRandom(std::unique_ptr<engine::RandomSource>(random));
    }

    LevelController* builder = nullptr;
    engine::ScriptedRandom* random = nullptr;  // owned by the builder
};

TEST_F(LevelControllerTest, AwakeNumbersListsAndSortsEndModules) {
    EXPECT_EQ(LevelController::Instance, builder);
    // The templates know their place in their list once the builder is set up. The saved map codes
    // depend on these numbers.
    EXPECT_EQ(J2->idxinList, 2);
    EXPECT_EQ(M3->idxinList, 3);
    EXPECT_EQ(S0->idxinList, 0);
    EXPECT_EQ(T[3]->idxinList, 3);
    const auto paths = [](const LevelController::ModuleList& list) {
        std::vector<std::string> out;
        for (const auto& m : list)
            out.push_back(m->pathRes);
        return out;
    };
    // One list mixes jumps, plain modules and speed modules, in that order. Turns are in none of
    // the four, so a map does not end on one through these lists.
    EXPECT_EQ(paths(builder->listEndHard1), (std::vector<std::string>{"T/J0", "T/M0", "T/M1", "T/S0"}));
    EXPECT_EQ(paths(builder->listEndHard2), (std::vector<std::string>{"T/J1", "T/M2"}));
    EXPECT_EQ(paths(builder->listEndHard3), (std::vector<std::string>{"T/J2"}));
    EXPECT_EQ(paths(builder->listEndHard4), (std::vector<std::string>{"T/M3"}));
    ASSERT_TRUE(builder->alliesInfo);
    // Here -1 means that no castle is chosen yet, as 0 is a valid index.
    EXPECT_EQ(builder->idxCastleCurr, -1);
}

// One row of the module-code table: the code and the template it decodes to ("" for none).
struct CodeCase {
    int code;
    const char* path;
};

class ModuleCodeTest : public LevelControllerTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ModuleCodeTest, DecodesToItsList) {
    const ItemMapModel* module = builder->ModuleOfCode(GetParam().code);
    // A null module is compared as an empty path, so one column of the table covers both found and
    // unknown codes.
    EXPECT_EQ(module ? module->pathRes : std::string(), GetParam().path);
}

// The thousands pick the list and the rest the index: 4003 is index 3 of the turns, and 1003 is
// unknown because there are three jumps. Codes from -999 to 999 give the start module, and the
// negative codes beyond that give none.
INSTANTIATE_TEST_SUITE_P(Codes, ModuleCodeTest,
                         ::testing::Values(CodeCase{-999, "T/Start"}, CodeCase{-5, "T/Start"},
                                           CodeCase{0, "T/Start"}, CodeCase{999, "T/Start"},
                                           CodeCase{1000, "T/J0"}, CodeCase{1002, "T/J2"}, CodeCase{1003, ""},
                                           CodeCase{1999, ""}, CodeCase{2001, "T/M1"}, CodeCase{2003, "T/M3"},
                                           CodeCase{3000, "T/S0"}, CodeCase{3001, ""}, CodeCase{4000, "T/T0"},
                                           CodeCase{4003, "T/T3"}, CodeCase{4004, ""}, CodeCase{5000, ""},
                                           CodeCase{-1000, ""}, CodeCase{-2001, ""}));

TEST_F(LevelControllerTest, MapStringRoundTrip) {
    // Mixes the kinds and puts the start module in the middle, so that an error in order or in a
    // single list shows up in the text.
    builder->listCurr = {J1, T[2], M0, T[3], J0, start, M2, M1};
    builder->idxCastleCurr = 3;
    builder->SaveListCurr();
    // T/J1 becomes 1000 + 1, T/T2 becomes 4000 + 2, and the start module is written as 0. The
    // castle is saved by the same call under its own key.
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "1001,4002,2000,4003,1000,0,2002,2001");
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), 3);
    // Reading appends, so without this the list would hold the eight modules twice.
    builder->listCurr.clear();
    ASSERT_TRUE(builder->addMappFromString(PlayerPrefsUtil::MemMapgen.Get()));
    EXPECT_EQ(Paths(*builder),
              (std::vector<std::string>{"T/J1", "T/T2", "T/M0", "T/T3", "T/J0", "T/Start", "T/M2", "T/M1"}));
}

TEST_F(LevelControllerTest, AddingAppendsAndSkipsUnknownCodes) {
    builder->listCurr = {M0};
    // The first three codes are readable numbers without a module and are skipped one by one. Then
    // 0 and -5 both give the start module, and 3000 gives T/S0, all behind the T/M0 that was
    // there.
    ASSERT_TRUE(builder->addMappFromString("5000,-1000,1999,0,-5,3000"));
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/M0", "T/Start", "T/Start", "T/S0"}));
}

TEST_F(LevelControllerTest, AnOverlongMapStringIsCutToTheLongestMap) {
    std::string map = "2000";
    // Builds a text of 250 codes, the first one included.
    for (std::size_t i = 1; i < LevelController::kMaxMapModules + 50; ++i)
        map += ",2001";
    builder->listCurr = {M0};
    ASSERT_TRUE(builder->addMappFromString(map));
    // The list already held one module and still ends at 200, so the limit applies to the whole
    // list, not to each string.
    EXPECT_EQ(builder->listCurr.size(), LevelController::kMaxMapModules);
    EXPECT_TRUE(log.Contains("checkplay: map string of 250 modules is cut to 200"));
    EXPECT_FALSE(builder->addMappFromString("2000,2001")) << "a full map takes nothing more";
    EXPECT_EQ(builder->listCurr.size(), LevelController::kMaxMapModules);
}

TEST_F(LevelControllerTest, UnreadableMapStringsAppendNothing) {
    builder->listCurr = {M0};
    // One token that is no number rejects the whole text, including the readable codes before it.
    // An unknown number is only skipped.
    EXPECT_FALSE(builder->addMappFromString("1000,2000,zz,3000"));
    // With each code skipped there is nothing to add, and that counts as a failure too, so a
    // caller can turn to the next source.
    EXPECT_FALSE(builder->addMappFromString("5000,6000,7000"));
    // This text has ten characters and is refused for its length, although 1000 alone names a
    // module.
    EXPECT_FALSE(builder->addMappFromString("1000,20001"));
    EXPECT_EQ(builder->listCurr.size(), 1u);
    builder->SaveListCurr();
    builder->listCurr.clear();
    PlayerPrefsUtil::MemMapgen.Set("kept");
    builder->SaveListCurr();
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "kept") << "an empty map writes nothing";
}

// A fixed map can be looked up again from the level number, so it is not written to the
// preferences, unlike generated and remote maps.
TEST_F(LevelControllerTest, FixedLevelTakesItsFixedMapUnsaved) {
    PlayerPrefsUtil::Level.Set(2);
    builder->LoadMapifHasGen(2);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/F2"}));
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "");
    EXPECT_EQ(builder->idxCastleCurr, 0);
}

TEST_F(LevelControllerTest, SavedMapOfElevenCharactersIsUsedTenIsAbsent) {
    PlayerPrefsUtil::Level.Set(5);
    // Eleven characters, the shortest text accepted as a map. The saved castle index 2 comes back
    // with it, where level 5 by itself would give 1.
    PlayerPrefsUtil::MemMapgen.Set("1000,2000,0");
    PlayerPrefsUtil::memCastleCurr.Set(2);
    builder->LoadMapifHasGen(5);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/J0", "T/M0", "T/Start"}));
    EXPECT_EQ(builder->idxCastleCurr, 2);
    EXPECT_EQ(random->IntsLeft(), 0u);

    builder->listCurr.clear();
    // Ten characters count as no map at all, so a new one is generated and saved over this text.
    PlayerPrefsUtil::MemMapgen.Set("1000,20001");
    builder->LoadMapifHasGen(5);
    EXPECT_GE(builder->listCurr.size(), 2u) << "generated instead";
    EXPECT_NE(PlayerPrefsUtil::MemMapgen.Get(), "1000,20001");
}

TEST_F(LevelControllerTest, UnreadableSavedMapFallsThroughToGeneration) {
    PlayerPrefsUtil::Level.Set(5);
    // The first text fails on a token that is no number, the second on having only unknown codes.
    // Both must end in a playable map instead of an empty level.
    for (const char* saved : {"1000,2000,x,0", "5000,5001,5002"}) {
        builder->listCurr.clear();
        PlayerPrefsUtil::MemMapgen.Set(saved);
        builder->LoadMapifHasGen(5);
        ASSERT_FALSE(builder->listCurr.empty());
        // The prefix shows that the last module comes from the small template set.
        EXPECT_EQ(builder->listCurr.back()->pathRes.substr(0, 2), "T/");
        EXPECT_NE(PlayerPrefsUtil::MemMapgen.Get(), saved) << "the generated map replaced it";
        EXPECT_TRUE(log.Contains("checkplay: map string")) << saved;
    }
}

TEST_F(LevelControllerTest, RemoteMapIsTakenWhenTheLevelIsBuiltAfresh) {
    PlayerPrefsUtil::Level.Set(12);
    engine::Prefs::Installed().SetString("cf_map_level_12", "2002,4000,2001,4001,1000");
    builder->LoadMapifHasGen(12);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/M2", "T/T0", "T/M1", "T/T1", "T/J0"}));
    // The remote map is saved when it is taken, which is what makes it hold for later loads of the
    // same level. The castle is chosen and saved with it: level 12 gives index 3.
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "2002,4000,2001,4001,1000");
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), 3);

    // The remote text changes while the level is in play. The current list is cleared, so the
    // modules found afterwards come from the saved map.
    engine::Prefs::Installed().SetString("cf_map_level_12", "1000,1000,1000,1000");
    builder->listCurr.clear();
    builder->LoadMapifHasGen(12);
    EXPECT_EQ(Paths(*builder).front(), "T/M2") << "the saved map holds until the level ends";
}

TEST_F(LevelControllerTest, BrokenRemoteMapIsGeneratedInstead) {
    PlayerPrefsUtil::Level.Set(12);
    // One bad token spoils the remote text as it does a saved one, so the modules before it are
    // not used as a shorter map.
    engine::Prefs::Installed().SetString("cf_map_level_12", "2002,4000,oops,1000");
    builder->LoadMapifHasGen(12);
    ASSERT_FALSE(builder->listCurr.empty());
    EXPECT_NE(PlayerPrefsUtil::MemMapgen.Get(), "2002,4000");
    EXPECT_TRUE(log.Contains("generated first-play map"));
}

TEST_F(LevelControllerTest, RetryOfAFixedLevelIsGenerated) {
    PlayerPrefsUtil::Level.Set(1);
    // The retry mark makes the builder pass over the fixed map of level 1, and the map it
    // generates is saved.
    PlayerPrefsUtil::IsSecondPlay.Set(1);
    builder->LoadMapifHasGen(1);
    ASSERT_FALSE(builder->listCurr.empty());
    EXPECT_NE(builder->listCurr.front().Get(), F[0]);
    EXPECT_TRUE(LevelText::IsPresent(PlayerPrefsUtil::MemMapgen.Get()));
    EXPECT_TRUE(log.Contains("generated retry map"));
}

TEST_F(LevelControllerTest, CastleChoice) {
    // Up to level 15 the castle changes after each third level: index 0 for levels 1 to 3, 1 for 4
    // to 6, and 4 for 13 to 15.
    const std::pair<int, int> fixedChoices[] = {{1, 0}, {3, 0}, {4, 1}, {6, 1}, {13, 4}, {15, 4}};
    for (const auto& [level, castle] : fixedChoices) {
        PlayerPrefsUtil::Level.Set(level);
        builder->GenCastle();
        EXPECT_EQ(builder->idxCastleCurr, castle) << "level " << level;
    }
    EXPECT_EQ(random->IntsLeft(), 0u);
    PlayerPrefsUtil::Level.Set(16);
    // From level 16 on the castle is drawn, and the scripted 2 must be both used up and taken as
    // the index.
    random->PushInt(2);
    builder->GenCastle();
    EXPECT_EQ(builder->idxCastleCurr, 2);
    EXPECT_EQ(random->IntsLeft(), 0u);
}

TEST_F(LevelControllerTest, DueBonusMapsAlternate) {
    // Setting -1 makes a new bonus choice due. The first one draws an index, saves it and moves
    // the count from 0 to 1.
    PlayerPrefsUtil::memIdxbonusMap.Set(-1);
    random->PushInt(2);
    builder->GenBonusMap();
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/B2"}));
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), 2);
    EXPECT_EQ(PlayerPrefsUtil::NormalLevelBonusCount.Get(), 1);
    // The saved index 2 is now in range, so the same map is used again. The list still holds one
    // module, so a bonus map replaces the list instead of being appended.
    builder->GenBonusMap();
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/B2"})) << "the bonus in play is kept";

    PlayerPrefsUtil::memIdxbonusMap.Set(-1);
    // The count of 1 leads to the other kind of bonus, T/B4, and goes back to 0. No number is
    // scripted for this choice.
    builder->GenBonusMap();
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/B4"}));
    EXPECT_EQ(PlayerPrefsUtil::NormalLevelBonusCount.Get(), 0);
    EXPECT_EQ(random->IntsLeft(), 0u);
}

TEST_F(LevelControllerTest, ASavedBonusIndexBeyondTheListIsChosenAgain) {
    // An index of 9 can be left over from a longer list. It is treated as no choice, so a new one
    // is drawn and saved, and the list is not read out of range.
    PlayerPrefsUtil::memIdxbonusMap.Set(9);
    random->PushInt(1);
    builder->GenBonusMap();
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/B1"}));
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), 1);
}

TEST_F(LevelControllerTest, ArmyFromTheSavedDocumentIsNotRewritten) {
    const std::string saved =
        R"({"enemys":[{"typeEnemy":0,"blood":3.5,"power":2,"armor":1,"originBlood":11}],"allies":{"blood":9,"power":8,"armor":7,"originBlood":1}})";
    // The saved army wins over the remote one set in the next line, as a level in play must keep
    // its state. Blood 3.5 against an original 11 is an enemy already hurt, and both values must
    // come back as they were.
    PlayerPrefsUtil::memdataenemy.Set(saved);
    engine::Prefs::Installed().SetString("cf_army_level_5", R"({"boss":{"blood":1,"power":1,"armor":1}})");
    builder->LoadArmyIfHasGen(5);
    ASSERT_EQ(builder->ListEnemys.size(), 1u);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 3.5f);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->originBlood, 11.0f);
    EXPECT_FLOAT_EQ(builder->alliesInfo->armor, 7.0f);
    // Compares the exact text: loading a saved army must not write it again, even in another form.
    EXPECT_EQ(PlayerPrefsUtil::memdataenemy.Get(), saved);
}

TEST_F(LevelControllerTest, ArmySourcesInOrder) {
    // Nothing is saved yet, so the remote text is used. It describes a boss, which becomes one
    // enemy.
    engine::Prefs::Installed().SetString(
        "cf_army_level_5",
        R"({"boss":{"blood":300,"power":30,"armor":3},"allies":{"blood":21,"power":22,"armor":2}})");
    builder->LoadArmyIfHasGen(5);
    ASSERT_EQ(builder->ListEnemys.size(), 1u);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 300.0f);
    EXPECT_FLOAT_EQ(builder->alliesInfo->power, 22.0f);
    // The army is saved in its full form: the boss gets type 1 and its original blood is filled
    // from its blood of 300. From here on this text is the source for the level.
    EXPECT_EQ(
        PlayerPrefsUtil::memdataenemy.Get(),
        R"({"enemys":[{"typeEnemy":1,"blood":300,"power":30,"armor":3,"originBlood":300}],"allies":{"blood":21,"power":22,"armor":2,"originBlood":0}})");

    engine::Prefs::Installed().SetString("cf_army_level_5", R"({"boss":{"blood":1,"power":1,"armor":1}})");
    builder->LoadArmyIfHasGen(5);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 300.0f)
        << "a remote change does not reach a level in play";

    // With the saved army cleared and no remote text for level 12, the resource file is next in
    // line.
    PlayerPrefsUtil::memdataenemy.Set("");
    builder->LoadArmyIfHasGen(12);  // content/resources/LevelConfig/Level12.txt
    ASSERT_EQ(builder->ListEnemys.size(), 1u);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 230.0f);
    EXPECT_NE(PlayerPrefsUtil::memdataenemy.Get().find("230"), std::string::npos);

    PlayerPrefsUtil::memdataenemy.Set("");
    // Pointing the resources at a missing folder takes away the last configured source, so the
    // army has to be generated.
    engine::Resources::SetRoot(kNoResources);
    builder->LoadArmyIfHasGen(7);  // nothing configured: 12 troops of (1 + 10)
    ASSERT_EQ(builder->ListEnemys.size(), 12u);
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 11.0f);
    EXPECT_TRUE(LevelText::IsPresent(PlayerPrefsUtil::memdataenemy.Get()));
}

TEST_F(LevelControllerTest, UnreadableArmyTextsFallThrough) {
    // Both texts are valid JSON, so it is their content that gets them refused: enemy and ally
    // values are missing in the first, and the second asks for 99999 enemies. Each failure is
    // logged, and the search goes on.
    PlayerPrefsUtil::memdataenemy.Set(R"({"enemys":[{"blood":1}],"allies":{}})");
    engine::Prefs::Installed().SetString("cf_army_level_7",
                                         R"({"enemys":{"count":99999,"blood":1,"power":1,"armor":1}})");
    engine::Resources::SetRoot(kNoResources);  // no army text either
    builder->LoadArmyIfHasGen(7);
    EXPECT_EQ(builder->ListEnemys.size(), 12u) << "generated";
    EXPECT_TRUE(log.Contains("saved army unreadable"));
    EXPECT_TRUE(log.Contains("remote army unreadable"));
}

TEST_F(LevelControllerTest, TryLevelBuildsMapAndArmyThenLays) {
    PlayerPrefsUtil::Level.Set(2);
    builder->TryLevel(2, true);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/F2"}));
    EXPECT_EQ(builder->ListEnemys.size(), 6u) << "LevelConfig/Level2";
    EXPECT_TRUE(builder->currBattle);
    EXPECT_GT(builder->mapLength, 100.0f);

    // A bonus is made due between the two calls, and the scripted 0 picks the first bonus map. It
    // takes the place of the normal map without the list being cleared here.
    PlayerPrefsUtil::memIdxbonusMap.Set(-1);
    random->PushInt(0);
    builder->TryLevel(4, false);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/B0"}));
    EXPECT_EQ(builder->ListEnemys.size(), 6u) << "the army stays for a bonus map";
}

TEST_F(LevelControllerTest, DeveloperJumpResetsTheLevelState) {
    // Developer settings that ask for a jump to level 2. The values set below are leftovers of
    // level 9 that would each change the build if they stayed.
    builder->statusTestLevel = 1;
    builder->levelTest = 2;
    PlayerPrefsUtil::Level.Set(9);
    PlayerPrefsUtil::memIdxbonusMap.Set(3);
    PlayerPrefsUtil::IsSecondPlay.Set(1);
    PlayerPrefsUtil::MemMapgen.Set("1000,1000,1000");
    builder->TryLevel(9, true);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 2);
    // The jump writes -2, not the -1 that makes a bonus map due, so level 2 gets its normal map.
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -2);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 0);
    EXPECT_EQ(builder->stateEndGame4Next, 1);
    // The fixed map shows that neither the retry mark nor the saved map of three jumps was
    // followed.
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/F2"}));

    builder->listCurr.clear();
    PlayerPrefsUtil::Level.Set(5);
    // The second argument is false for a later build, and the developer settings are still in
    // place, so this checks that they are passed over.
    builder->TryLevel(5, false);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 5) << "status 1 jumps at the first build only";
}

TEST_F(LevelControllerTest, FirstFrameBuildsTheSavedLevel) {
    PlayerPrefsUtil::Level.Set(1);
    // No loading call is made here: the frame itself has to read the stored level and build both
    // the map and the army.
    StepFrames(1);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/F1"}));
    EXPECT_EQ(builder->ListEnemys.size(), 5u) << "LevelConfig/Level1";
}

TEST_F(LevelControllerTest, DeveloperModulesAreLaidWithTheArmyOfLevelTwo) {
    // In this mode the given modules are the map. They include a single turn, which the direction
    // check at the end relies on.
    builder->testing = true;
    builder->testingModules = {M0, T[2], M2};
    // A high level, so that a map or army taken from the stored level would differ from the
    // expected one.
    PlayerPrefsUtil::Level.Set(40);
    StepFrames(1);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/M0", "T/T2", "T/M2"}));
    // The configured text of level 2 would give 6 enemies, so 7 shows that the army was generated
    // even though that text exists.
    EXPECT_EQ(builder->ListEnemys.size(), 7u) << "the generated army of level 2";
    EXPECT_TRUE(builder->currBattle);
    // One turn without its counterpart leaves the path a quarter turn off its first heading.
    EXPECT_FLOAT_EQ(builder->tempoDirectionUnityAngle, 90.0f);
}

}  // namespace
