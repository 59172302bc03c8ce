// The row formation of the castle battle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/BattleFormation.h"
#include "engine/util/Log.h"

namespace {

// Counts the points whose depth along the marching axis lies within 1e-4 of the given depth, since
// row depths are computed floats; alongZ picks z over x as that axis.
int CountRow(const std::vector<glm::vec3>& points, float depth, bool alongZ) {
    int count = 0;
    for (const glm::vec3& p : points)
        if (std::fabs((alongZ ? p.z : p.x) - depth) < 1e-4f) ++count;
    return count;
}

// A row reaches at most 12.5 to each side with 1.5 between points. Even rows hold the centre and 8
// points a side (8 × 1.5 = 12), so 17; odd rows start at 0.75 and reach 11.25, so 16. Forty
// records therefore split as 17 + 16 + 7, filled from the centre outwards, right before left.
TEST(BattleFormationTest, RowsOfSeventeenAndSixteenWithTheDefaultRowSize) {
    const auto points = BattleFormation::Lay({0, 0, 16}, {0, 0, 1}, 40, 12.5f);
    ASSERT_EQ(points.size(), 40u);
    EXPECT_EQ(CountRow(points, 16.0f, true), 17);
    EXPECT_EQ(CountRow(points, 14.5f, true), 16);
    EXPECT_EQ(CountRow(points, 13.0f, true), 7);
    EXPECT_EQ(points[0], glm::vec3(0, 0, 16));
    EXPECT_EQ(points[1], glm::vec3(1.5f, 0, 16));
    EXPECT_EQ(points[2], glm::vec3(-1.5f, 0, 16));
    EXPECT_EQ(points[16], glm::vec3(-12.0f, 0, 16));
    EXPECT_EQ(points[17], glm::vec3(0.75f, 0, 14.5f));  // odd rows skip the centre, half a spacing in
    EXPECT_EQ(points[18], glm::vec3(-0.75f, 0, 14.5f));
}

struct DirectionCase {
    glm::vec3 forward;
    glm::vec3 firstRight;  // point 1 of row 0
    glm::vec3 secondRow;   // point 17 (row 1's first)
};

class FormationDirectionTest : public testing::TestWithParam<DirectionCase> {};

// Eighteen is the smallest count that reaches index 17, the first point of row 1. The anchor's
// height of 3 must not carry into the points.
TEST_P(FormationDirectionTest, RowsGoBehindAndColumnsAlongTheRight) {
    const DirectionCase& c = GetParam();
    const auto points = BattleFormation::Lay({10, 3, 10}, c.forward, 18, 12.5f);
    EXPECT_EQ(points[0], glm::vec3(10, 0, 10));  // every point at height 0
    EXPECT_EQ(points[1], c.firstRight);
    EXPECT_EQ(points[17], c.secondRow);
}

INSTANTIATE_TEST_SUITE_P(Directions, FormationDirectionTest,
                         testing::Values(DirectionCase{{0, 0, 1}, {11.5f, 0, 10}, {10.75f, 0, 8.5f}},
                                         DirectionCase{{1, 0, 0}, {10, 0, 8.5f}, {8.5f, 0, 9.25f}},
                                         DirectionCase{{-1, 0, 0}, {10, 0, 11.5f}, {11.5f, 0, 10.75f}}));

// With the size taken as 0, odd rows hold nothing because their first point is already 0.75 out.
// Two rows at 1.5 each give the step of 3 between points. NaN must also end with the full count.
TEST(BattleFormationTest, ANegativeRowSizeStillEndsWithOnePointARowPair) {
    engine::LogCapture log;
    const auto points = BattleFormation::Lay({0, 0, 0}, {0, 0, 1}, 3, -4.0f, "Castle0 allies");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], glm::vec3(0, 0, -3.0f));  // rows 0, 2, 4: the centre column only
    EXPECT_EQ(points[2], glm::vec3(0, 0, -6.0f));
    EXPECT_TRUE(log.Contains("checkplay: Castle0 allies: row size -4 lays no point, taken as 0"));
    EXPECT_EQ(BattleFormation::Lay({0, 0, 0}, {0, 0, 1}, 2, std::nanf("")).size(), 2u);
}

TEST(BattleFormationTest, NoPointsForNoRecords) {
    EXPECT_TRUE(BattleFormation::Lay({0, 0, 0}, {0, 0, 1}, 0, 12.5f).empty());
}

}  // namespace
