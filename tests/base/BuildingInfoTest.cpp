// Towers: cost and stats by level and world, models by level, upgrades, repairs and conquest damage.
#include <gtest/gtest.h>

#include "base/ConquerSystemController.h"
#include "base/DefendTower.h"
#include "base/HeroBuilding.h"
#include "base/MainBuilding.h"
#include "base/WarriorBuilding.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// gtest calls only the most derived SetUp, so this one has to run the base fixture's itself before
// it builds the base that each test reads through tower(type).
class BuildingInfoTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        Build();
    }

    // Returns a word for a tower with no model, so a missing model is compared and printed like
    // any other name and no null pointer is followed.
    [[nodiscard]] std::string ModelName(int type) const {
        const engine::GameObject* model = tower(type).currentBuilding.Get();
        return model ? model->name() : std::string("none");
    }
};

// One row: the kind of tower, the level put on it and the world handed to UpdateTowerInfo, then
// the cost and stats expected back.
struct StatsCase {
    int type;
    int level;
    int world;
    int cost;
    std::vector<int> stats;  // the kind's stat fields in declaration order
};

// Tries the kinds in turn through pointer casts, which give null on a mismatch. The order of the
// values in each list has to match the rows' stats.
std::vector<int> StatsOf(BuildingInfo& tower) {
    if (auto* main = dynamic_cast<MainBuilding*>(&tower)) return {main->heroDamage, main->heroHealth};
    if (auto* w = dynamic_cast<WarriorBuilding*>(&tower))
        return {w->warriorHealth, w->warriorDamage, w->warriorDefendAmount};
    if (auto* h = dynamic_cast<HeroBuilding*>(&tower))
        return {h->warriorAttackHealth, h->warriorAttackDamage, h->warriorAttackAmount};
    // A reference cast throws std::bad_cast where a pointer cast gives null, so a tower of some
    // further kind stops the test here.
    auto& d = dynamic_cast<DefendTower&>(tower);
    return {d.damage, d.healthBuilding};
}

// From level 2 up the expected costs fit a rate per level less 3000: 4300 * 3 - 3000 = 9900 for
// type 0 and 4500 * 6 - 3000 = 24000 for type 2. At level 1 only 1000 comes off, as in 4300 - 1000
// = 3300, and level 0 costs a flat 1000.
TEST_F(BuildingInfoTest, CostAndStatsFollowLevelAndWorld) {
    const std::vector<StatsCase> cases = {
        {0, 3, 2, 9900, {800, 5000}},
        {0, 0, 0, 1000, {20, 200}},  // world 0 leaves the main tower as
                                     // world 1
        {1, 2, 2, 5600, {2600, 200, 50}},
        {1, 2, 0, 5600, {0, 0, 10}},  // world 0 zeroes the warriors' values
        {1, 1, 1, 3300, {180, 15, 5}},
        {2, 6, 3, 24000, {11600, 800, 50}},
        {2, 1, 1, 3500, {180, 15, 5}},
        {3, 5, 2, 17000, {450, 2400}},
        {4, 1, 1, 3000, {25, 400}},
        {3, 4, 0, 13000, {0, 0}},
    };
    for (const StatsCase& c : cases) {
        BuildingInfo& building = tower(c.type);
        // The level goes straight into the field, so the figures are worked out without loading a
        // model.
        building.level = c.level;
        building.UpdateTowerInfo(c.world, false);
        EXPECT_EQ(building.coinRequireToUpgrade, c.cost)
            << "type " << c.type << " L" << c.level << " W" << c.world;
        EXPECT_EQ(StatsOf(building), c.stats) << "type " << c.type << " L" << c.level << " W" << c.world;
    }
}

// The total matches (180 + 15) * 5 = 975 for the level 1 warrior tower plus the same 975 for the
// hero tower.
TEST_F(BuildingInfoTest, PowerUsesTheTowersAmounts) {
    for (int type = 0; type < 5; ++type)
        tower(type).LoadBuilding(1, 1, 0);
    // Twelve differs from the amount of 5 that those towers give at level 1, so a total built on
    // this field would miss 1950.
    base().attackWarrior = 12;  // the warriors bought do not count
    EXPECT_EQ(base().getTotalPower(), 1950);
}

// An even level shows the model of the odd level below it, so 2 gives model 1 and 10 gives model
// 9. Level 0 has a model only when the tower is destroyed.
TEST_F(BuildingInfoTest, ModelsComeInOddLevels) {
    tower(0).LoadBuilding(2, 1, 0);
    EXPECT_EQ(ModelName(0), "MainTower1");
    tower(0).LoadBuilding(10, 1, 0);
    EXPECT_EQ(ModelName(0), "MainTower9");
    tower(1).LoadBuilding(0, 1, 0);
    EXPECT_EQ(ModelName(1), "none");
    tower(1).LoadBuilding(0, 1, 1);
    EXPECT_EQ(ModelName(1), "Level0");
    EXPECT_EQ(tower(1).listFX.size(), 1u);  // the smoke
    tower(2).LoadBuilding(3, 1, 2);         // a damaged flag loads no model
    EXPECT_EQ(ModelName(2), "none");
    // The template path is made of this name and the odd level, here Missing and 3. A failed
    // lookup is logged and leaves the tower without a model.
    tower(4).nameBuilding = "Missing";
    tower(4).LoadBuilding(3, 1, 0);  // nor does a missing template
    EXPECT_EQ(ModelName(4), "none");
    EXPECT_TRUE(log.Contains("no model template Building/Missing3"));
}

TEST_F(BuildingInfoTest, AnUpgradeSwapsTheModelAtOddLevelsAndRegrowsItOtherwise) {
    tower(2).LoadBuilding(2, 1, 0);
    // Kept only to compare addresses. It must not be followed after the upgrade, which replaces
    // the model.
    const engine::GameObject* before = tower(2).currentBuilding.Get();
    tower(2).UpgradeBuilding(1, 1);
    EXPECT_EQ(ModelName(2), "HeroTower3");
    EXPECT_NE(tower(2).currentBuilding.Get(), before);
    const engine::GameObject* three = tower(2).currentBuilding.Get();
    // Going from 3 to 4 keeps model 3, so the same object is shrunk to nothing and grown back to
    // full size.
    tower(2).UpgradeBuilding(1, 1);
    EXPECT_EQ(tower(2).level, 4);
    EXPECT_EQ(tower(2).currentBuilding.Get(), three);
    EXPECT_EQ(three->transform().localScale(), glm::vec3(0.0f));
    StepFrames(90);  // past the 2 s growth
    EXPECT_NEAR(tower(2).currentBuilding->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(tower(2).coinRequireToUpgrade, 4500 * 4 - 3000);
    // The event carries the type and the level reached, not the level left: 2 to 3, then 3 to 4.
    EXPECT_TRUE(Sent("buiding_upgrade_2_3"));
    EXPECT_TRUE(Sent("buiding_upgrade_2_4"));
}

// With the destroyed flag at 1, UpgradeBuilding takes the repair path: the level still rises by
// one, but the flag is cleared, the effects go and a fix event is sent in place of an upgrade
// event.
TEST_F(BuildingInfoTest, ARepairRaisesTheLevelAndClearsTheSmoke) {
    tower(3).LoadBuilding(4, 1, 1);
    ASSERT_EQ(tower(3).listFX.size(), 1u);
    // This reference outlives the list entry, so it can show that the smoke object itself was
    // destroyed and not merely dropped from listFX.
    const engine::Ref<engine::GameObject> smoke = tower(3).listFX.front();
    tower(3).UpgradeBuilding(1, 1);
    EXPECT_EQ(tower(3).level, 5);
    EXPECT_EQ(tower(3).isDestroyed, 0);
    EXPECT_TRUE(tower(3).listFX.empty());
    EXPECT_FALSE(smoke);
    EXPECT_EQ(ModelName(3), "DefendTower5");
    EXPECT_TRUE(Sent("buiding_fix_3_5"));
    EXPECT_TRUE(log.Contains("Repair: 3,level :5"));
}

// Reaching an even level normally regrows the model already there. With none to regrow, level 4
// has to load model 3, and the cost becomes 4300 * 4 - 3000 = 14200.
TEST_F(BuildingInfoTest, AnEvenLevelWithoutAModelShowsItsModelAndStillRecomputesTheCost) {
    BuildingInfo& building = tower(0);
    building.level = 3;  // a level set without its model, as the login's raids leave it
    building.UpgradeBuilding(1, 1);
    EXPECT_EQ(building.level, 4);
    EXPECT_EQ(ModelName(0), "MainTower3");
    EXPECT_EQ(building.coinRequireToUpgrade, 4300 * 4 - 3000);
}

// Flag 0 upgrades and flag 1 repairs. A flag of 2 does neither, so the level stays at 3 and the
// event for level 4 is not sent.
TEST_F(BuildingInfoTest, AnOtherDestroyedFlagUpgradesNothing) {
    tower(1).LoadBuilding(3, 1, 2);
    tower(1).UpgradeBuilding(1, 1);
    EXPECT_EQ(tower(1).level, 3);
    EXPECT_FALSE(Sent("buiding_upgrade_1_4"));
}

// The first two rows run past the ends, 2 - 3 = -1 becoming 0 and 8 + 5 = 13 becoming 10. The
// third stays inside the range and is not clamped.
TEST_F(BuildingInfoTest, SetLevelBuildingStaysWithinZeroToTen) {
    const struct { int level, delta, expected; } cases[] = {{2, -3, 0}, {8, 5, 10}, {4, -1, 3}};
    for (const auto& c : cases) {
        tower(0).level = c.level;
        tower(0).SetLevelBuilding(c.delta);
        EXPECT_EQ(tower(0).level, c.expected) << c.level << " " << c.delta;
    }
}

// This tower has no ConquerSystemController above it, so even a hit far beyond its hit points
// leaves flag, level and model alone.
TEST_F(BuildingInfoTest, DamageOutsideAConquestOnlyCostsHitPoints) {
    tower(3).LoadBuilding(2, 1, 0);
    tower(3).Damage(100000, "fr");
    EXPECT_EQ(tower(3).isDestroyed, 0);
    EXPECT_EQ(tower(3).level, 2);
    EXPECT_EQ(ModelName(3), "DefendTower1");
}

TEST_F(BuildingInfoTest, InsideAConquestAHitToExactlyZeroDestroysTheTower) {
    engine::GameObject* battle = Create("Conquest");
    battle->AddComponent<ConquerSystemController>();
    // Lying under the controller's object is what puts the tower inside a conquest.
    tower(0).transform().SetParent(&battle->transform());
    tower(0).LoadBuilding(3, 1, 0);
    // Fifty makes the border exact: 50 - 49 = 1 leaves the tower standing, and the next hit of 1
    // brings it to 0 and destroys it.
    tower(0).healthBuilding = 50;
    tower(0).Damage(49, "fr");
    EXPECT_EQ(tower(0).isDestroyed, 0);
    tower(0).Damage(1, "fr");
    EXPECT_EQ(tower(0).isDestroyed, 1);
    EXPECT_EQ(tower(0).level, 2);
    EXPECT_FALSE(tower(0).currentBuilding);
    EXPECT_EQ(tower(0).listFX.size(), 4u);  // ruin, explosion, coin burst, smoke
    // The ruin uses the model of the lowered level: level 2 shows model 1, where level 3 had shown
    // model 3.
    EXPECT_EQ(tower(0).listFX.front()->name(), "MainTower1");
    EXPECT_TRUE(log.Contains("abc: Damage 1 countrycode=fr"));
}

}  // namespace
}  // namespace base_test
