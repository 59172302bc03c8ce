/*
 * Checks how a level's list of modules is chosen: the end module, then speed and turn modules,
 * then modules from a pool, and at last extra ones in front until the map is long enough. The
 * builder is given its random source, so a test can script the draws in the order the generator
 * asks for them, or use a seeded stream where only the outcome counts. Saved counters carry the
 * chances of turns and hard ends from one map to the next, so tests set them before generating.
 */
#include "runner/MapGenerator.h"

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "engine/util/Random.h"
#include "tests/support/RunnerFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class MapGeneratorTest : public testing_support::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        builder = SmallBuilder();
        // The pointer is kept just to add draws. Once a test installs another source, it must not
        // be used again.
        random = new engine::ScriptedRandom();
        builder->SetMapRandom(std::unique_ptr<engine::RandomSource>(random));
    }

    // Draws are handed out in the order pushed. When they run out, further draws give their lower
    // bound, so a test can script just the part it cares about.
    void Script(std::initializer_list<int> draws) {
        for (int draw : draws)
            random->PushInt(draw);
    }

    LevelController* builder = nullptr;
    engine::ScriptedRandom* random = nullptr;  // owned by the builder
};

TEST_F(MapGeneratorTest, FirstPlayFromAScriptedStream) {
    PlayerPrefsUtil::Level.Set(12);
    PlayerPrefsUtil::CountForHasTurnRun.Set(4);
    Script({
        50,  // hard-3 chance: 50 is not below 18 × 1
        1,   // index over hard 1 (4) + hard 2 (2): hard 1
        2,   // third of J0 M0 M1 S0: M1, the end
        99,  // speed chance 25 + 25 sin 72° ≈ 48.8 is not above 99
        0,   // turns are certain with the counter at 4
        2,   // two turns
        0,   // first slot in [0, 4 / 3 + 1)
        1,   // pair 2 and 3
        1,   // slot grows by [1, 3): 1
        1,   // slot grows by [1, 2)
        3,   // slot 2: pool [J0 J1 M0 M2] → M2
        0,   // slot 1: pool [J0 J1 M0] → J0, after turn 3
        1,   // slot 0: pool [J1 M0] → M0, after turn 2
        0,   // 22 boxes < 24: lengthen with J1
    });
    builder->LoadMapifHasGen(12);
    // A draw left over would mean that the generator skipped a decision, and the numbers after it
    // would have answered the wrong questions.
    EXPECT_EQ(random->IntsLeft(), 0u);
    // Slots are filled from the last to the first, so M2, J0 and M0 were drawn in the reverse of
    // this order. J1, added for length, goes to the front.
    EXPECT_EQ(Paths(*builder),
              (std::vector<std::string>{"T/J1", "T/T2", "T/M0", "T/T3", "T/J0", "T/M2", "T/M1"}));
    // A code is a thousands group for the kind plus the index: T2 is 4002 and M0 is 2000.
    EXPECT_EQ(PlayerPrefsUtil::MemMapgen.Get(), "1001,4002,2000,4003,1000,2002,2001");
    EXPECT_EQ(PlayerPrefsUtil::memCastleCurr.Get(), 3);
    // The missed hard-3 end raises its counter, while the turns that were placed set theirs back
    // from 4.
    EXPECT_EQ(PlayerPrefsUtil::Count4Hard3.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::CountForHasTurnRun.Get(), 0);
}

TEST_F(MapGeneratorTest, OneGeneratorIsSeededOnceSoSameMillisecondBuildsDiffer) {
    builder->SetMapRandom(std::make_unique<engine::RandomStream>(7));
    PlayerPrefsUtil::Level.Set(30);
    std::vector<std::string> maps;
    for (int i = 0; i < 6; ++i) {
        // Emptying the saved text and the live list makes the loader generate a map instead of
        // taking up the last one.
        PlayerPrefsUtil::MemMapgen.Set("");
        builder->listCurr.clear();
        builder->LoadMapifHasGen(30);
        maps.push_back(PlayerPrefsUtil::MemMapgen.Get());
    }
    // std::unique drops only neighbouring duplicates, hence the sort. At least four of the six
    // maps must differ; a repeat or two is allowed.
    std::sort(maps.begin(), maps.end());
    EXPECT_GT(std::unique(maps.begin(), maps.end()) - maps.begin(), 3)
        << "the clock stands still in this test";
}

TEST_F(MapGeneratorTest, LevelNineAlwaysGetsASpeedModule) {
    PlayerPrefsUtil::CountForHasTurnRun.Set(0);
    // A speed draw of 99 is a miss in the level 12 test, yet S0 still appears here, so level 9
    // doesn't depend on that draw.
    Script({99, 0, 1, 50, 0, 0});  // speed draw, template, slot 1, no turn, two pool draws
    builder->GenListMapCurr(9, 4, *M1, true);
    ASSERT_GE(builder->listCurr.size(), 4u);
    const auto paths = Paths(*builder);
    // Lengthening adds at the front, so places are counted from the back: the end is last, slot 2
    // is before it, and slot 1 is third from last.
    EXPECT_EQ(paths[paths.size() - 3], "T/S0");
    EXPECT_EQ(paths.back(), "T/M1");
}

// Level 9 would otherwise be sure of a speed module. In round 0 the one counted is the end, S0,
// itself; in round 1 the last argument turns speed off.
TEST_F(MapGeneratorTest, NoSpeedWhenTheEndIsASpeedModuleOrSpeedIsOff) {
    for (int round = 0; round < 2; ++round) {
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(round + 1));
        builder->GenListMapCurr(9, 4, round == 0 ? *S0 : *M1, round == 1 ? false : true);
        int speeds = 0;
        for (const auto& m : builder->listCurr)
            speeds += m->type == Map_item_type::Speed ? 1 : 0;
        EXPECT_EQ(speeds, round == 0 ? 1 : 0);
    }
}

// A turn draw that misses raises the counter, which makes a later turn likelier until it is
// certain at 4.
TEST_F(MapGeneratorTest, TurnCounter) {
    PlayerPrefsUtil::CountForHasTurnRun.Set(0);
    builder->GenListMapCurr(2, 4, *M1, false);
    EXPECT_EQ(PlayerPrefsUtil::CountForHasTurnRun.Get(), 0) << "no turn draw below level 3";

    Script({99});
    builder->GenListMapCurr(3, 4, *M1, false);
    EXPECT_EQ(PlayerPrefsUtil::CountForHasTurnRun.Get(), 1) << "a draw of 99 is at or below 100";
    for (const auto& m : builder->listCurr)
        EXPECT_FALSE(m->IsTurn());
}

// Turns 0 and 1 form a pair, but a single turn takes just the first of them.
TEST_F(MapGeneratorTest, ASingleTurnComesWithoutItsPartner) {
    PlayerPrefsUtil::CountForHasTurnRun.Set(4);
    Script({0, 1, 2, 0, 1});  // turns certain, one turn, slot 2, pair 0/1, slot growth
    builder->GenListMapCurr(5, 4, *M1, false);
    const auto paths = Paths(*builder);
    const auto turn = std::find(paths.begin(), paths.end(), "T/T0");
    ASSERT_NE(turn, paths.end());
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "T/T1"), 0);
    EXPECT_EQ(paths.end() - turn, 3) << "turn, the module of slot 2, then the end";
}

// With the counter at 4 the end comes from hard 3, whose one entry is J2, and the counter drops to
// 0, where a miss would have raised it.
TEST_F(MapGeneratorTest, HardThreeChanceAtItsCap) {
    PlayerPrefsUtil::Count4Hard3.Set(4);
    PlayerPrefsUtil::CountForHasTurnRun.Set(0);
    Script({0});  // the only entry of hard 3; later draws take the lower bound
    MapGenerator(*builder, builder->MapRandom()).GenerateStartMap(17);
    ASSERT_FALSE(builder->listCurr.empty());
    EXPECT_EQ(builder->listCurr.back().Get(), J2);
    EXPECT_EQ(PlayerPrefsUtil::Count4Hard3.Get(), 0);
}

TEST_F(MapGeneratorTest, NumberOfModules) {
    EXPECT_EQ(builder->GetNumitemMap(39), 4);
    EXPECT_EQ(builder->GetNumitemMap(65), 5);
    // Levels 45 and 90 take their number from a draw, so 5 and 7 are pushed in the order of the
    // two calls.
    Script({5, 7});
    EXPECT_EQ(builder->GetNumitemMap(45), 5);
    EXPECT_EQ(builder->GetNumitemMap(90), 7);
    // The levels sit on both sides of the steps: 10 and 11 give 22 and 24 boxes, 20 and 21 give 24
    // and 28, 40 and 41 give 34 and 40.
    const std::pair<int, int> minimum[] = {{10, 22}, {11, 24}, {20, 24}, {21, 28},
                                           {31, 34}, {40, 34}, {41, 40}};
    for (const auto& [level, boxes] : minimum)
        EXPECT_EQ(MapGenerator::MinimumLength(level), boxes) << "level " << level;
}

TEST_F(MapGeneratorTest, EarlyEndSkipsSpeedOnlyOnRetriesOfLowLevels) {
    // S0 becomes the only candidate in this list, so the result doesn't hang on what the stream
    // draws. The first argument below tells a first play from a retry.
    for (auto& m : builder->listEndHard1)
        m->isUse4StartLevel = m.Get() == S0;
    builder->SetMapRandom(std::make_unique<engine::RandomStream>(3));
    EXPECT_EQ(builder->genItemMapEnd4StartLevel(false, 5), nullptr)
        << "a speed end on a low retry is refused";
    EXPECT_EQ(builder->genItemMapEnd4StartLevel(true, 5), S0);
    EXPECT_EQ(builder->genItemMapEnd4StartLevel(false, 9), S0);
}

TEST_F(MapGeneratorTest, NoEndModuleFallsBackToAnyEndModule) {
    // With these flags off there is no candidate, but the level still needs an end, so another
    // module is taken and the fallback is logged.
    for (auto& m : builder->listEndHard1)
        m->isUse4StartLevel = false;
    builder->SetMapRandom(std::make_unique<engine::RandomStream>(5));
    PlayerPrefsUtil::Level.Set(5);
    builder->GenSecondLevel(5);
    ASSERT_FALSE(builder->listCurr.empty());
    EXPECT_TRUE(log.Contains("checkplay: no end module in the chosen list"));
}

// These tests give the builder modules of their own, which lets them control exactly what the pool
// holds and how long each module is.
class MapPoolTest : public testing_support::RunnerTest {};

TEST_F(MapPoolTest, LengtheningStopsAfterTenModules) {
    // Fourteen modules of length 1 barely exceed one 12.5 box, so the map stays far too short and
    // the cap of ten ends the lengthening. Twenty modules keep the pool from running out before
    // that.
    std::vector<ItemMapModel*> tiny;
    for (int i = 0; i < 20; ++i)
        tiny.push_back(Module("T/Tiny" + std::to_string(i), {.length = 1.0f}));
    LevelController* builder = Builder([&](LevelController& b) {
        for (ItemMapModel* m : tiny)
            b.mapItemModule.emplace_back(m);
    });
    builder->SetMapRandom(std::make_unique<engine::RandomStream>(11));
    builder->GenListMapCurr(2, 4, *tiny[0], false);
    EXPECT_EQ(builder->listCurr.size(), 4u + 10u);
}

TEST_F(MapPoolTest, AnEmptyPoolIsNeverDrawnFrom) {
    ItemMapModel* end = Module("T/End", {.length = 25.0f});
    ItemMapModel* only = Module("T/Only", {.length = 25.0f});
    LevelController* builder = Builder([&](LevelController& b) { b.mapItemModule = {end, only}; });
    builder->SetMapRandom(std::make_unique<engine::RandomStream>(1));
    // Four modules are asked for, but with the end set aside the pool holds just T/Only. The slots
    // left after it stay unfilled and the map is kept at two modules.
    builder->GenListMapCurr(2, 4, *end, false);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/Only", "T/End"}));
    EXPECT_TRUE(log.Contains("checkplay: level 2: the module pool is empty"));
    EXPECT_TRUE(log.Contains("checkplay: level 2: the module pool ran empty"));
}

TEST_F(MapPoolTest, FillersFollowModulesWithoutAnEmptyEnd) {
    ItemMapModel* start = Module("T/Start", {.type = Map_item_type::Module_empty2, .length = 12.5f});
    ItemMapModel* end = Module("T/End", {.length = 100.0f, .isOverBegin = true});
    ItemMapModel* open = Module("T/Open", {.length = 100.0f, .isEmptyEnd = false});
    LevelController* builder = Builder([&](LevelController& b) {
        b.prefabStart = start;
        b.mapItemModule = {end, open};
    });
    builder->SetMapRandom(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{0}));
    builder->GenListMapCurr(2, 2, *end, false);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/Open", "T/End"})) << "slot 0 takes no filler";
    // Slot 1 is filled first and takes T/Open, the one module in the pool. Since that has no empty
    // end, the start module is put in behind it, and slot 0 finds nothing left. The call starts a
    // new list, so the result of the first one is gone.
    builder->GenListMapCurr(2, 3, *end, false);
    EXPECT_EQ(Paths(*builder), (std::vector<std::string>{"T/Open", "T/Start", "T/End"}));
}

}  // namespace
