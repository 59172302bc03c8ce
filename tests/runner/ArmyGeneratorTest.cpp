#include "runner/ArmyGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "engine/util/Random.h"

namespace {

// One generated level worked out from the formulas with both enemy levels at 1.
struct ArmyCase {
    int level;
    std::vector<int> draws;  // capped troop size (from level 36), then the reduction percent (from 15)
    int count;
    int typeEnemy;
    float blood, power, armor;
    float allyBlood, allyPower, allyArmor;
};

void PrintTo(const ArmyCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

void ExpectClose(float actual, float expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-5f * std::max(1.0f, std::fabs(expected))) << what;
}

class ArmyTableTest : public ::testing::TestWithParam<ArmyCase> {};

TEST_P(ArmyTableTest, MatchesTheFormulas) {
    const ArmyCase& c = GetParam();
    engine::ScriptedRandom random;
    for (int draw : c.draws)
        random.PushInt(draw);
    const ArmyGenerator::Result result = ArmyGenerator::Generate(c.level, {}, random);
    EXPECT_EQ(random.IntsLeft(), 0u) << "every scripted draw is used";
    ASSERT_EQ(static_cast<int>(result.army.size()), c.count);
    for (const auto& record : result.army) {
        EXPECT_EQ(record->typeEnemy, c.typeEnemy);
        ExpectClose(record->blood, c.blood, "blood");
        ExpectClose(record->power, c.power, "power");
        ExpectClose(record->armor, c.armor, "armor");
        EXPECT_EQ(record->originBlood, record->blood);
    }
    ExpectClose(result.allies.blood, c.allyBlood, "ally blood");
    ExpectClose(result.allies.power, c.allyPower, "ally power");
    ExpectClose(result.allies.armor, c.allyArmor, "ally armor");
}

// b = 10 + 2 × ⌊L/10⌋; troops (L + 5 soldiers) of blood and power (1 + b) × (1 + extra / n); bosses of
// (1 + b) × (L + 5); ally stats spread (sum − 10 × required player level) over at most 35 and capped
// at 1.4 (1.65 from level 25) times weaker than the strongest enemy share.
INSTANTIATE_TEST_SUITE_P(
    Levels, ArmyTableTest,
    ::testing::Values(
        // 6 troops of 11; allies at b.
        ArmyCase{1, {}, 6, 0, 11, 11, 1, 10, 10, 1},
        // boss 11 × 8.
        ArmyCase{3, {}, 1, 1, 88, 88, 1.5f, 10, 10, 1},
        // 21 troops of 13; allies (273 − 120 + 5) / 21 and 153 / 21, both raised to 13 / 1.4.
        ArmyCase{16, {50}, 21, 0, 13, 13, 2, 9.285714f, 9.285714f, 2},
        // the 20-in-100 reduction: 14 troops, allies still capped to 13 / 1.4.
        ArmyCase{16, {10}, 14, 0, 13, 13, 2, 9.285714f, 9.285714f, 2},
        // boss 15 × 29; allies (435 − 190 + 5) / 29, 245 / 29, raised to 15 / 1.4.
        ArmyCase{24, {}, 1, 1, 435, 435, 4.5f, 10.714286f, 10.714286f, 3},
        // draw 29 reduces 30 to 20 troops of 15; allies 5.25 and 5, raised to 15 / 1.65.
        ArmyCase{25, {29}, 20, 0, 15, 15, 3, 9.090909f, 9.090909f, 3},
        // boss 17 × 35; allies 360 / 35, 355 / 35, raised to 17 / 1.65 (ratios 1.6528 and 1.676).
        ArmyCase{30, {}, 1, 1, 595, 595, 6, 10.303030f, 10.303030f, 4},
        // a boss level: 17 × 41; allies 442 / 35 and 437 / 35, under the cap.
        ArmyCase{36, {}, 1, 1, 697, 697, 6, 12.628571f, 12.485714f, 4},
        // 42 soldiers capped to 35 carrying 7 extra: 17 × 1.2 each; allies 459 / 35, 454 / 35.
        ArmyCase{37, {35, 50}, 35, 0, 20.4f, 20.4f, 4, 13.114286f, 12.971429f, 4},
        // the reduction after the cap: 23 troops, share 1 + 7 / 23; allies raised to 22.173913 / 1.65.
        ArmyCase{37, {35, 10}, 23, 0, 22.173913f, 22.173913f, 4, 13.438735f, 13.438735f, 4},
        // 55 capped to 41 (14 extra), reduced to 27: 21 × (1 + 14/27); allies 536 / 27, 531 / 27.
        ArmyCase{50, {41, 29}, 27, 0, 31.888889f, 31.888889f, 6, 19.851852f, 19.666667f, 6},
        // 85 capped to 38 (47 extra): 27 × (1 + 47/38); allies over 35: 1880 / 35, 1875 / 35.
        ArmyCase{80, {38, 30}, 38, 0, 60.394737f, 60.394737f, 9, 53.714286f, 53.571429f, 9},
        // boss 27 × 86, armor 9 × 1.5; allies 1897 / 35, 1892 / 35.
        ArmyCase{81, {}, 1, 1, 2322, 2322, 13.5f, 54.2f, 54.057143f, 9}));

TEST(ArmyGeneratorTest, BossPowerScalesWhenTheBattleVariantIsNotOne) {
    engine::ScriptedRandom random;
    ArmyGenerator::Inputs inputs;
    inputs.typeBattleFight = 2;
    const ArmyGenerator::Result result = ArmyGenerator::Generate(3, inputs, random);
    ASSERT_EQ(result.army.size(), 1u);
    EXPECT_FLOAT_EQ(result.army[0]->power, 70.4f);
    EXPECT_FLOAT_EQ(result.army[0]->blood, 88.0f);
}

TEST(ArmyGeneratorTest, WithoutTheCapTheAlliesKeepTheirShare) {
    engine::ScriptedRandom random{50};
    ArmyGenerator::Inputs inputs;
    inputs.isUpInfoAlly = 0;
    const ArmyGenerator::Result result = ArmyGenerator::Generate(16, inputs, random);
    EXPECT_FLOAT_EQ(result.allies.blood, 158.0f / 21.0f);
    EXPECT_FLOAT_EQ(result.allies.power, 153.0f / 21.0f);
}

TEST(ArmyGeneratorTest, EnemyLevelsRaiseTroopsAndBoss) {
    engine::ScriptedRandom random;
    ArmyGenerator::Inputs inputs;
    inputs.enemyLvPower = 5;
    inputs.enemyLvArmor = 3;
    const ArmyGenerator::Result troop = ArmyGenerator::Generate(2, inputs, random);
    EXPECT_FLOAT_EQ(troop.army[0]->blood, 13.0f);
    EXPECT_FLOAT_EQ(troop.army[0]->power, 15.0f);
    EXPECT_FLOAT_EQ(troop.army[0]->armor, 3.0f);
    const ArmyGenerator::Result boss = ArmyGenerator::Generate(6, inputs, random);
    EXPECT_FLOAT_EQ(boss.army[0]->blood, 13.0f * 11.0f);
    EXPECT_FLOAT_EQ(boss.army[0]->armor, 4.5f);
}

TEST(ArmyGeneratorTest, RequiredPlayerLevel) {
    const std::pair<int, int> table[] = {{1, 0},   {16, 12}, {24, 19}, {30, 24}, {31, 24}, {36, 26},
                                         {50, 33}, {51, 34}, {80, 42}, {81, 43}, {85, 44}, {100, 48}};
    for (const auto& [level, expected] : table)
        EXPECT_EQ(ArmyGenerator::getRequireLvPlayer(level), expected) << "level " << level;
}

}  // namespace
