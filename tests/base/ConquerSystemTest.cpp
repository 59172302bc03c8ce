// The conquest battle's base: loaded from the opponent's record, once, and gone when hidden.
#include "base/ConquerSystemController.h"

#include <gtest/gtest.h>

#include "base/BuildingInfo.h"
#include "base/PlayerBuilding.h"
#include "core/GameMaster.h"
#include "tests/base/BaseFixture.h"

namespace {

class ConquerSystemTest : public base_test::BaseTest {
protected:
    [[nodiscard]] ConquerSystemController& battle() const { return *system().conquerSystem; }

    static InfoOtherPlayer Opponent(int world, int defenders) {
        InfoOtherPlayer other;
        other.otherCurrentworld = world;
        other.otherPlayerID = "dev-x";
        other.otherPlayerName = "Xan";
        other.otherDefendWarrior = defenders;
        other.buildingInfos = {{0, 4}, {1, 2}, {2, 1}, {3, 6}, {4, 1}};
        return other;
    }
    [[nodiscard]] int BasesUnder() const {
        int bases = 0;
        for (int i = 0; i < battle().transform().childCount(); ++i)
            if (battle().transform().GetChild(i)->gameObject().GetComponent<PlayerBuilding>()) ++bases;
        return bases;
    }
};

TEST_F(ConquerSystemTest, TheOpponentsBaseLoadsWithItsLevelsIntactAndASecondLoadReplacesIt) {
    Build();
    battle().LoadInfoBattle(Opponent(2, 12));
    ASSERT_NE(battle().otherBuilding.Get(), nullptr);
    EXPECT_EQ(battle().otherBuilding->defendWarrior, 12);
    ASSERT_EQ(battle().listAnchor.size(), 5u);
    const int levels[] = {4, 2, 1, 6, 1};
    for (int type = 0; type < 5; ++type) {
        EXPECT_EQ(battle().listAnchor[type]->type, type);
        EXPECT_EQ(battle().listAnchor[type]->level, levels[type]);
        EXPECT_EQ(battle().listAnchor[type]->isDestroyed, 0);
    }
    EXPECT_EQ(GameMaster::Instance->otherUserId, "dev-x");

    battle().LoadInfoBattle(Opponent(3, 5));
    StepFrames(1);
    EXPECT_EQ(BasesUnder(), 1) << "the first base is gone";
    EXPECT_EQ(battle().otherPlayerObj.otherCurrentworld, 3);
}

TEST_F(ConquerSystemTest, HidingTheBattleClearsItsBaseAndAWorldWithoutTemplateLoadsNothing) {
    Build();
    battle().gameObject().SetActive(true);
    battle().LoadInfoBattle(Opponent(1, 5));
    battle().gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(battle().otherBuilding.Get(), nullptr);
    EXPECT_EQ(BasesUnder(), 0);

    battle().LoadInfoBattle(Opponent(4, 5));
    StepFrames(1);
    EXPECT_EQ(battle().otherBuilding.Get(), nullptr);
    EXPECT_EQ(BasesUnder(), 0);
    EXPECT_TRUE(log.Contains("conquest: Xan (dev-x): no base for world 4; nothing is loaded"));
}

}  // namespace
