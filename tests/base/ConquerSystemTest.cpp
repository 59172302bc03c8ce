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

namespace {

class ConquestRecordTest : public base_test::BaseTest {};

TEST_F(ConquestRecordTest, AWinWhereEveryBuildingFellOneLevelWritesTheRecordByteForByte) {
    Build();
    ConquerSystemController& battle = *system().conquerSystem;
    InfoOtherPlayer other;
    other.otherCurrentworld = 1;
    other.otherPlayerID = "dev-v";
    other.otherCurrentCoin = 50000;
    other.otherDefendWarrior = 5;
    other.buildingInfos = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}};
    battle.LoadInfoBattle(other);
    for (const auto& tower : battle.listAnchor)
        tower->Damage(99999, "");
    GameMaster& master = *GameMaster::Instance;
    master.otherCoinLost = ConquerSystemController::Loot(50000, 40);
    master.otherCoin = 50000 - master.otherCoinLost;
    battle.SaveBuildingOtherPlayer(true);
    EXPECT_EQ(
        battle.dataOtherPlayer,
        R"({"playerbuilding":[{"id":0,"level":2,"levellost":1},{"id":1,"level":1,"levellost":1},)"
        R"({"id":2,"level":1,"levellost":1},{"id":3,"level":0,"levellost":1},{"id":4,"level":0,"levellost":1}],)"
        R"("currentcoin":30000,"coinlost":20000,"attack":975,"status":1})");
    EXPECT_EQ(master.otherAttackAfterBattle, 975);
    EXPECT_TRUE(log.Contains("attackAfter: 975"));
}

TEST_F(ConquestRecordTest, ALossWritesTheLoadedLevelsTheCoinsUnchangedAndNoLoot) {
    Build();
    ConquerSystemController& battle = *system().conquerSystem;
    InfoOtherPlayer other;
    other.otherCurrentworld = 1;
    other.otherCurrentCoin = 700;
    other.buildingInfos = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}};
    battle.LoadInfoBattle(other);
    GameMaster& master = *GameMaster::Instance;
    master.otherCoinLost = 0;
    master.otherCoin = -5;  // never sent below 0
    battle.SaveBuildingOtherPlayer(false);
    EXPECT_TRUE(battle.dataOtherPlayer.starts_with(
        R"({"playerbuilding":[{"id":0,"level":3,"levellost":0},{"id":1,"level":2,"levellost":0},)"
        R"({"id":2,"level":2,"levellost":0},{"id":3,"level":1,"levellost":0},{"id":4,"level":1,"levellost":0}],)"
        R"("currentcoin":0,"coinlost":0,"attack":)"))
        << battle.dataOtherPlayer;
    EXPECT_TRUE(battle.dataOtherPlayer.ends_with(R"(,"status":1})"));
}

TEST(ConquestLootTest, TheShareOfTheCoinsHasAFloorForPoorAndABandForRichOpponents) {
    struct Case {
        int coins;
        int percent;
        int min;
        int max;
    };
    for (const Case& c :
         {Case{1000, 40, 800, 1499}, Case{50000, 40, 20000, 20000}, Case{2000000, 40, 100000, 499999},
          Case{0, 30, 800, 1499}, Case{60000000, 49, 100000, 499999}, Case{2002, 40, 800, 1499},
          Case{2003, 40, 801, 801}, Case{1250000, 40, 100000, 499999}}) {
        for (int draw = 0; draw < 20; ++draw) {
            const int loot = ConquerSystemController::Loot(c.coins, c.percent);
            EXPECT_GE(loot, c.min) << c.coins << " at " << c.percent;
            EXPECT_LE(loot, c.max) << c.coins << " at " << c.percent;
        }
    }
    for (int draw = 0; draw < 50; ++draw) {
        const int loot = ConquerSystemController::DrawLoot(100000);
        EXPECT_GE(loot, 30000);
        EXPECT_LE(loot, 49000);
    }
}

}  // namespace
