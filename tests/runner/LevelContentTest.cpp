/*
 * Checks the shipped level content through the real level builder: the template lists, the turn
 * geometry, the army texts, and the maps that are generated and laid from them. Most tests read
 * the lists or drive the builder directly, and one steps a frame to go through the normal start.
 * Levels, saved maps and counters pass through the shared player preferences, so a test sets the
 * ones it depends on before it builds.
 */
#include "content/levels/LevelContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "runner/ArmyConfig.h"
#include "runner/LevelText.h"
#include "runner/MapLayer.h"
#include "tests/support/RunnerFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class LevelContentTest : public testing_support::RunnerTest {
protected:
    // The builder must exist before its random source can be replaced. The fixed seed makes the
    // generated maps the same on each run, so a failing level can be repeated.
    void SetUp() override {
        RunnerTest::SetUp();
        builder = content::CreateLevelBuilder(*scene);
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(2024));
    }

    // Generates a fresh first-play map of `level` and returns its saved map string.
    std::string Generate(int level) {
        // Resets what an earlier level left behind: a saved map would be used in place of a new
        // one, and modules are appended to the current list, so old ones would stay in front.
        PlayerPrefsUtil::Level.Set(level);
        PlayerPrefsUtil::MemMapgen.Set("");
        PlayerPrefsUtil::memCastleCurr.Set(-1);
        builder->idxCastleCurr = -1;
        builder->listCurr.clear();
        builder->LoadMapifHasGen(level);
        return PlayerPrefsUtil::MemMapgen.Get();
    }

    LevelController* builder = nullptr;
};

TEST_F(LevelContentTest, EveryListHoldsTemplatesOfItsOwnKind) {
    // Pairs each list with the one module kind it may hold. A template in the wrong list would be
    // drawn where another kind is expected.
    const std::pair<const LevelController::ModuleList*, Map_item_type> lists[] = {
        {&builder->mapItemJump, Map_item_type::Jumping},
        {&builder->mapItemModule, Map_item_type::Module},
        {&builder->mapItemSpeed, Map_item_type::Speed},
        {&builder->mapItemTurn, Map_item_type::Turning},
    };
    for (const auto& [list, kind] : lists) {
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(list->empty());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ItemMapModel* module = (*list)[i].Get();
            ASSERT_NE(module, nullptr);
            EXPECT_EQ(module->type, kind) << module->pathRes;
            // A saved map names a module by its list and its index in it, for example 1001 for the
            // second jump module, so a wrong index would bring back another module.
            EXPECT_EQ(module->idxinList, static_cast<int>(i));
            EXPECT_TRUE(engine::TemplateRegistry::Contains(module->pathRes)) << module->pathRes;
            EXPECT_GT(module->length, 0.0f);
        }
    }
    ASSERT_TRUE(builder->prefabStart);
    EXPECT_EQ(builder->prefabStart->type, Map_item_type::Module_empty2);
    EXPECT_EQ(builder->mapItemTurn.size(), 4u);
    EXPECT_GE(builder->mapItemBonus.size(), 2u);
    EXPECT_EQ(builder->listCastle.size(), 5u);
    for (const auto& castle : builder->listCastle)
        EXPECT_TRUE(engine::TemplateRegistry::Contains(castle->pathRes));
    EXPECT_TRUE(builder->mapItemFinalBonus && builder->keyItemPrefab && builder->giftItemPrefab &&
                builder->attackItemPrefab);
    EXPECT_EQ(builder->mapStart.size(), 3u);
}

TEST_F(LevelContentTest, EndListsCanEndEveryLevel) {
    for (const auto* list :
         {&builder->listEndHard1, &builder->listEndHard2, &builder->listEndHard3, &builder->listEndHard4}) {
        EXPECT_FALSE(list->empty());
    }
    // The fourth list is left out: it must not be empty, but it need not hold a module for the
    // early levels.
    for (const auto* list : {&builder->listEndHard1, &builder->listEndHard2, &builder->listEndHard3}) {
        bool early = false;
        // One module is enough, but it must be both marked for start levels and of a kind other
        // than speed.
        for (const auto& m : *list)
            early = early || (m->isUse4StartLevel && m->type != Map_item_type::Speed);
        EXPECT_TRUE(early) << "the lower levels draw their end from this list";
    }
    // The choice can be random, so each of the 15 levels is tried 20 times, ten with the flag set
    // and ten without.
    for (int level = 1; level < 16; ++level) {
        for (int round = 0; round < 20; ++round) {
            EXPECT_NE(builder->genItemMapEnd4StartLevel(round % 2 == 0, level), nullptr) << "level " << level;
        }
    }
}

// The members run a quarter circle about the rotation anchor (see the crowd's turning): the circle
// must begin on the entry centre line at the detector and end on the exit centre line, before the
// next straight's path anchor.
TEST_F(LevelContentTest, TurnGeometryAgreesWithTheTurningRules) {
    // The same radius that the turning rules use, so a change there makes this test fail until the
    // templates follow.
    const float radius = Utilities::TURNING_PATH_STANDARD_RADIUS;
    for (std::size_t i = 0; i < builder->mapItemTurn.size(); ++i) {
        const ItemMapModel& turn = *builder->mapItemTurn[i];
        SCOPED_TRACE(turn.pathRes);
        const engine::Transform& root = turn.gameObject().transform();
        const engine::Transform* detector = root.Find("TurningDetector");
        const engine::Transform* anchor = root.Find("RotationAnchor");
        const engine::Transform* next = root.Find("NewRunningPathAnchor");
        ASSERT_TRUE(detector && anchor && next);
        const glm::vec3 from = turn.fromDirection;
        const glm::vec3 to = turn.toDirection;
        // A zero dot product means a right angle: the turn is a quarter, not a reversal or a
        // straight.
        EXPECT_FLOAT_EQ(glm::dot(from, to), 0.0f);
        EXPECT_FLOAT_EQ(glm::length(turn.inBoundToPivot), Utilities::TURNING_PATH_NEAR_PIVOT_OFFSET);
        // A dot product of 1 between unit vectors means the same direction, so the way into the
        // pivot runs along the entry heading, and the next check does the same for the way out.
        EXPECT_FLOAT_EQ(glm::dot(glm::normalize(turn.inBoundToPivot), from), 1.0f);
        EXPECT_FLOAT_EQ(glm::dot(glm::normalize(turn.pivotToOutBound), to), 1.0f);
        // Right of the exit heading on the ground plane: leaving along (1, 0, 0) gives (0, 0, -1),
        // and leaving along (0, 0, 1) gives (1, 0, 0).
        EXPECT_EQ(turn.newRightDirection, glm::vec3(to.z, 0, -to.x));

        const glm::vec3 entry = -turn.inBoundToPivot;  // the pivot is the root's origin
        const glm::vec3 start = detector->localPosition();
        const glm::vec3 centre = anchor->localPosition();
        // The cross product with a unit direction has the length of the sideways distance to that
        // line, so zero puts the detector on the line while leaving its distance along it free.
        EXPECT_NEAR(glm::length(glm::cross(start - entry, from)), 0.0f, 1e-4f)
            << "detector on the entry line";
        // The detector lies past the entry point, so members are already inside the module when
        // they reach it.
        EXPECT_GT(glm::dot(start - entry, from), 0.0f);
        // The detector must lie on the circle, and the radius to it must be square to the heading.
        // Together these let a member enter the arc without a sideways jump or a sudden change of
        // direction.
        EXPECT_NEAR(glm::distance(start, centre), radius, 1e-4f);
        EXPECT_NEAR(glm::dot(start - centre, from), 0.0f, 1e-4f);

        // The offsets of the member's circle at 0 and 90 degrees for this pair of directions.
        glm::vec3 begin{0.0f};
        glm::vec3 end{0.0f};
        // Picks the start and end offsets by heading. Entering along (0, 0, 1) and leaving along
        // (1, 0, 0) takes the third case: the arc starts at x = -radius from the centre, and ends
        // at z = +radius, where the tangent points along x.
        if (to.z == 1 && from.x == 1) {
            begin = {0, 0, -radius}, end = {radius, 0, 0};
        } else if (to.z == 1 && from.x == -1) {
            begin = {0, 0, -radius}, end = {-radius, 0, 0};
        } else if (to.z == 0 && to.x == 1) {
            begin = {-radius, 0, 0}, end = {0, 0, radius};
        } else if (to.z == 0 && to.x == -1) {
            begin = {radius, 0, 0}, end = {0, 0, radius};
        } else {
            // A new pair of headings stops here, since the offsets would still be zero and the
            // checks below would mean nothing.
            FAIL() << "no circle for these directions";
        }
        EXPECT_NEAR(glm::distance(centre + begin, start), 0.0f, 1e-4f) << "the circle starts at the detector";
        const glm::vec3 finish = centre + end;
        EXPECT_NEAR(glm::length(glm::cross(next->localPosition() - finish, to)), 0.0f, 1e-4f)
            << "the circle ends on the exit centre line";
        // The anchor may lie beyond the end of the arc but not behind it, or members would have to
        // run back to reach the next path.
        EXPECT_GE(glm::dot(next->localPosition() - finish, to), 0.0f);
        EXPECT_EQ(next->localPosition(), turn.pivotToOutBound);
    }
    // Pairs: the second of a pair turns back to the direction the first one left.
    for (int first : {0, 2}) {
        // The pairs start at indices 0 and 2. Both begin along (0, 0, 1), and the second turn
        // undoes the first, so a pair ends on the heading it began with.
        EXPECT_EQ(builder->mapItemTurn[first]->fromDirection, glm::vec3(0, 0, 1));
        EXPECT_EQ(builder->mapItemTurn[first + 1]->fromDirection, builder->mapItemTurn[first]->toDirection);
        EXPECT_EQ(builder->mapItemTurn[first + 1]->toDirection, builder->mapItemTurn[first]->fromDirection);
    }
}

TEST_F(LevelContentTest, TwentyGeneratedLevelsDiffer) {
    std::set<std::string> maps;
    for (int level = 4; level < 24; ++level) {
        const std::string map = Generate(level);
        ASSERT_TRUE(LevelText::IsPresent(map)) << "level " << level;
        // Counted before the list is cleared. Reading the map string back must give the same
        // number, which shows that no saved code was skipped as unknown.
        const std::size_t laid = builder->listCurr.size();
        builder->listCurr.clear();
        ASSERT_TRUE(builder->addMappFromString(map));
        EXPECT_EQ(builder->listCurr.size(), laid) << map;
        maps.insert(map);
    }
    // The set drops duplicates, so 20 entries for levels 4 to 23 mean that no two maps are equal.
    EXPECT_EQ(maps.size(), 20u);
}

TEST_F(LevelContentTest, GeneratedMapsWithTurnsLayConsistently) {
    PlayerPrefsUtil::CountForHasTurnRun.Set(4);
    int turnMaps = 0;
    for (int level = 10; level < 60; ++level) {
        // Set again for each level, so that all 50 maps are generated from the same count,
        // whatever generating the previous one did to it.
        PlayerPrefsUtil::CountForHasTurnRun.Set(4);
        Generate(level);
        builder->InstantiateMap();
        int turns = 0;
        for (const auto& m : builder->listCurr)
            turns += m->IsTurn() ? 1 : 0;
        turnMaps += turns > 0 ? 1 : 0;
        ASSERT_TRUE(builder->currBattle) << "level " << level;
        const glm::vec3 castle = builder->currBattle->transform().position();
        // A NaN or infinite position would point to a broken direction or length somewhere along
        // the chain.
        EXPECT_TRUE(std::isfinite(castle.x) && std::isfinite(castle.z));
        // Every laid straight lies on the path of the one before: the segments are joined end to end.
        for (std::size_t s = 1; s + 1 < builder->environmentPos.size(); ++s) {
            // Only neighbours with the same heading are compared, as the path bends in between
            // otherwise. For heading (0, 0, 1), a gap of (0, 0, 50) gives 0 and passes, while (2,
            // 0, 50) gives 2 and fails.
            const glm::vec3 gap = builder->environmentPos[s + 1] - builder->environmentPos[s];
            if (builder->environmentForward[s] == builder->environmentForward[s + 1]) {
                EXPECT_NEAR(glm::length(glm::cross(gap, builder->environmentForward[s])), 0.0f, 1e-3f)
                    << "level " << level << " segment " << s;
            }
        }
        // However many turns a map has, its final heading is straight on or one quarter turn to
        // either side, so paired turns must not add up to 180 degrees.
        const float yaw = builder->tempoDirectionUnityAngle;
        EXPECT_TRUE(yaw == 0.0f || yaw == 90.0f || yaw == -90.0f) << yaw;
    }
    // Guards the test itself: with few or no turns among the 50 maps, the checks above would prove
    // little.
    EXPECT_GT(turnMaps, 10);
}

TEST_F(LevelContentTest, FirstFramesBuildFixedAndGeneratedLevels) {
    PlayerPrefsUtil::Level.Set(1);
    // The first frame does the building, so the level has to be stored before it.
    StepFrames(1);
    ASSERT_EQ(builder->listCurr.size(), 1u);
    EXPECT_EQ(builder->listCurr[0]->pathRes, "Modules/Fixed/Level1");
    EXPECT_EQ(builder->ListEnemys.size(), 5u);
    ASSERT_TRUE(builder->currBattle);
    EXPECT_NEAR(builder->currBattle->transform().position().z, 25.0f + 125.0f, 1e-4f);

    PlayerPrefsUtil::Level.Set(12);
    PlayerPrefsUtil::memdataenemy.Set("");  // as a won level leaves it
    // Emptied by hand, so that the module count below covers the second build alone.
    builder->listCurr.clear();
    builder->Prepe4Play();
    EXPECT_GE(builder->listCurr.size(), 4u);
    ASSERT_EQ(builder->ListEnemys.size(), 1u) << "LevelConfig/Level12";
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 230.0f);
    EXPECT_TRUE(builder->currBattle);
}

TEST_F(LevelContentTest, FixedBossLevelPlacesItsCastleWhereTheMapSays) {
    PlayerPrefsUtil::Level.Set(3);
    builder->TryLevel(3, false);
    ASSERT_TRUE(builder->currBattle);
    const ItemMapModel& map = *builder->listCurr[0];
    EXPECT_TRUE(map.castlePosFixed);
    // The castle position in the map is relative to the module, so the same offset of 25 is added
    // as for level 1.
    EXPECT_NEAR(builder->currBattle->transform().position().z, 25.0f + map.castlePos.z, 1e-4f);
}

TEST_F(LevelContentTest, ArmyTextsFollowTheArmyForm) {
    int files = 0;
    // Walks the folder instead of a fixed list of names, so a newly added army text is checked
    // too. The file name without its extension is the resource name.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "LevelConfig")) {
        const std::string name = entry.path().stem().string();
        const engine::TextAsset* text = engine::Resources::LoadText("LevelConfig/" + name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(ArmyConfig::FromText(text->text)) << name;
        ++files;
    }
    // Keeps the test from passing on an empty folder.
    EXPECT_GE(files, 4);
}

}  // namespace
