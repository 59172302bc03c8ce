/*
 * Checks where the scenery controller places tiles along a map and how it reuses them through the
 * tile pool. Display passes parallel lists of segment centres, directions and lengths, and Shown
 * reads the result back from the pool's used list, whose order is the placing order. On an
 * ordinary map each point gets a plain and a mirrored tile, points lie 25 units apart, and one
 * more pair closes the map after the last segment. Each new display replaces the tiles of the
 * previous one.
 */
#include "runner/EnvironmentController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include <glm/glm.hpp>

#include "content/scenery/SceneryContent.h"
#include "core/GameMaster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "runner/EnvironmentPooling.h"
#include "tests/support/RunnerFixture.h"

namespace {

using testing_support::RunnerTest;

constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kLeft{-1, 0, 0};

// One shown tile as the test reads it.
struct Tile {
    glm::vec3 position;
    float yaw;
    bool mirrored;
};

// The content's scenery (controller, pool, tile templates), active from the first frame.
class EnvironmentControllerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        scenery = content::scenery::CreateScenery(*scene);
        // The pool has registered itself by the time CreateScenery returns, so Instance can be
        // read before the first frame.
        pool = EnvironmentPooling::Instance;
        StepFrames(1);
    }

    void Display(const std::vector<glm::vec3>& centres, const std::vector<glm::vec3>& directions,
                 const std::vector<float>& lengths) {
        scenery->DisplayElements(false, 0.0f, centres, directions, lengths);
    }

    // The shown tiles, in the order they were shown.
    [[nodiscard]] std::vector<Tile> Shown() const {
        std::vector<Tile> tiles;
        for (const auto& ref : pool->usedElements) {
            const engine::Transform& t = ref->transform();
            EXPECT_TRUE(ref->activeSelf());
            // A mirrored tile is recognised by its negative x scale, since its position and yaw
            // equal those of its plain partner.
            tiles.push_back({t.position(), engine::WrapAngle180(t.eulerAngles().y), t.localScale().x < 0.0f});
        }
        return tiles;
    }

    // Checks that the shown tiles are pairs (plain, then mirrored) at `points`, turned to `yaw`.
    void ExpectPairs(const std::vector<glm::vec3>& points, float yaw) const {
        const std::vector<Tile> tiles = Shown();
        // Stops the helper on a wrong count, because the loop below indexes two tiles for each
        // point.
        ASSERT_EQ(tiles.size(), points.size() * 2);
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t side = 0; side < 2; ++side) {
                const Tile& tile = tiles[2 * i + side];
                EXPECT_NEAR(glm::length(tile.position - points[i]), 0.0f, 1e-3f) << "pair " << i;
                EXPECT_NEAR(tile.yaw, yaw, 1e-3f) << "pair " << i;
                EXPECT_EQ(tile.mirrored, side == 1) << "pair " << i;
            }
        }
    }

    EnvironmentController* scenery = nullptr;
    EnvironmentPooling* pool = nullptr;
};

// A case gives the segment length and the tile offsets expected from it. Only the length is
// printed, which is enough to tell the cases apart in a failure message.
struct SegmentCase {
    float length;
    std::vector<float> offsets;  // tile points along the direction, in placing order
    friend std::ostream& operator<<(std::ostream& out, const SegmentCase& c) { return out << c.length; }
};

class EnvironmentSegmentTest : public EnvironmentControllerTest,
                               public testing::WithParamInterface<SegmentCase> {};

TEST_P(EnvironmentSegmentTest, PairsLineTheSegmentAndOneClosesTheMap) {
    const SegmentCase& c = GetParam();
    const glm::vec3 centre{10.0f, 0.0f, 50.0f};
    Display({centre}, {kRight}, {c.length});
    std::vector<glm::vec3> points;
    for (float offset : c.offsets)
        points.push_back(centre + offset * kRight);
    // The closing pair is measured from the last point placed, or from the centre if the segment
    // got none. For length 100 the last offset is 37.5, so the closing pair stands at 62.5.
    const glm::vec3 last = points.empty() ? centre : points.back();
    EXPECT_EQ(scenery->finalGenPos, last);
    points.push_back(last + 25.0f * kRight);
    ExpectPairs(points, 90.0f);
}

// An even count straddles the centre and an odd count starts on it, both working outwards. Lengths
// that are no multiple of 25 get the larger count here: 62.5 gives three points and 12.5 gives
// one.
INSTANTIATE_TEST_SUITE_P(
    Lengths, EnvironmentSegmentTest,
    testing::Values(SegmentCase{50.0f, {-12.5f, 12.5f}}, SegmentCase{100.0f, {-12.5f, 12.5f, -37.5f, 37.5f}},
                    SegmentCase{75.0f, {0.0f, -25.0f, 25.0f}}, SegmentCase{62.5f, {0.0f, -25.0f, 25.0f}},
                    SegmentCase{25.0f, {0.0f}}, SegmentCase{12.5f, {0.0f}}, SegmentCase{0.0f, {}}));

TEST_F(EnvironmentControllerTest, SegmentsAreDressedInTurnAndTheLastDirectionCloses) {
    Display({{0, 0, 25}, {-30, 0, 60}}, {kForward, kLeft}, {50.0f, 25.0f});
    const std::vector<Tile> tiles = Shown();
    // The first segment gives two pairs, the second one pair, and the closing pair brings the
    // total to eight tiles. It continues the last direction, from x = -30 to x = -55.
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_NEAR(tiles[0].position.z, 12.5f, 1e-3f);
    EXPECT_NEAR(tiles[0].yaw, 0.0f, 1e-3f);
    EXPECT_NEAR(tiles[2].position.z, 37.5f, 1e-3f);
    EXPECT_EQ(tiles[4].position, glm::vec3(-30, 0, 60));
    EXPECT_NEAR(tiles[4].yaw, -90.0f, 1e-3f);
    EXPECT_EQ(tiles[6].position, glm::vec3(-55, 0, 60));
    EXPECT_NEAR(tiles[7].yaw, -90.0f, 1e-3f);
    EXPECT_TRUE(tiles[7].mirrored);
}

TEST_F(EnvironmentControllerTest, BonusMapGetsTwoFacingTilesPerRow) {
    Display({{0, 0, 50}}, {kForward}, {100.0f});
    scenery->DisplayElements(true, 100.0f, {}, {}, {});
    const std::vector<Tile> tiles = Shown();
    // A length of 100 gives four rows from z = 12.5 to 87.5 and a fifth beyond the end at 112.5.
    // The earlier map also showed ten tiles, so this count proves that those were hidden.
    ASSERT_EQ(tiles.size(), 10u);
    for (size_t row = 0; row < 5; ++row) {
        for (size_t side = 0; side < 2; ++side) {
            const Tile& tile = tiles[2 * row + side];
            EXPECT_EQ(tile.position, glm::vec3(0.0f, -0.1f, 12.5f + 25.0f * static_cast<float>(row)));
            // The absolute value is taken because 180 and -180 are the same heading.
            EXPECT_NEAR(std::abs(tile.yaw), side == 0 ? 0.0f : 180.0f, 1e-3f);
            EXPECT_FALSE(tile.mirrored);
        }
    }
}

TEST_F(EnvironmentControllerTest, ListsOfDifferentLengthsShowNothing) {
    Display({{0, 0, 50}}, {kForward}, {100.0f});
    // Two centres and two lengths meet a single direction. The tiles of the valid map shown before
    // are hidden as well, not left standing.
    Display({{0, 0, 50}, {0, 0, 150}}, {kForward}, {100.0f, 100.0f});
    EXPECT_TRUE(pool->usedElements.empty());
    EXPECT_EQ(log.Count("ENVIRONMENT GEN ERROR: list sizes aren't equal"), 1);
}

TEST_F(EnvironmentControllerTest, NoSegmentsShowNoTileAndNoClosingPair) {
    Display({{0, 0, 50}}, {kForward}, {100.0f});
    // Empty lists are equal in length and so are accepted. This differs from one segment of length
    // 0, which still gets a closing pair.
    Display({}, {}, {});
    EXPECT_TRUE(pool->usedElements.empty());
}

TEST_F(EnvironmentControllerTest, TapToSpawnBonusLevelOnlyHidesTheScenery) {
    GameMaster* master = scene->CreateGameObject("GameMaster")->AddComponent<GameMaster>();
    Display({{0, 0, 50}}, {kForward}, {100.0f});
    master->isBonusLevel = true;
    scenery->DisplayElements(true, 100.0f, {}, {}, {});
    EXPECT_TRUE(pool->usedElements.empty());
}

TEST_F(EnvironmentControllerTest, RedressingReusesThePooledTiles) {
    const auto tileCount = [&] { return pool->transform().Children().size(); };
    EXPECT_EQ(tileCount(), 20u);
    // Each round shows (4 + 2 + 1) pairs, or 14 tiles, which fits into the 20 that were preloaded.
    for (int i = 0; i < 5; ++i)
        Display({{0, 0, 50}, {30, 0, 125}}, {kForward, kRight}, {100.0f, 50.0f});
    EXPECT_EQ(tileCount(), 20u);
    EXPECT_EQ(pool->usedElements.size() + pool->freeElements.size(), 20u);
    // A longer map needs more tiles than the pool holds: new ones are made once, then reused.
    Display({{0, 0, 150}}, {kForward}, {300.0f});
    // A length of 300 needs 12 pairs and the closing one, so 26 tiles: the 20 existing ones and 6
    // new.
    EXPECT_EQ(tileCount(), 26u);
    Display({{0, 0, 150}}, {kForward}, {300.0f});
    EXPECT_EQ(tileCount(), 26u);
    EXPECT_EQ(pool->usedElements.size(), 26u);
}

TEST_F(EnvironmentControllerTest, LaterCopiesDestroyThemselves) {
    engine::GameObject* copy = scene->CreateGameObject("Environment (1)");
    engine::Ref<engine::GameObject> handle = copy;
    copy->AddComponent<EnvironmentController>();
    EXPECT_EQ(EnvironmentController::Instance, scenery);
    // The handle is already empty although no frame has been stepped since the copy was added.
    EXPECT_FALSE(handle);
}

}  // namespace
