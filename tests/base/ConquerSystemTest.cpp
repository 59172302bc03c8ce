// The conquest battle's base: loaded from the opponent's record, once, and gone when hidden.
#include "base/ConquerSystemController.h"

#include <gtest/gtest.h>

#include "base/BuildingInfo.h"
#include "base/DefendTower.h"
#include "base/HeroBuilding.h"
#include "base/MainBuilding.h"
#include "base/PlayerBuilding.h"
#include "base/WarriorBuilding.h"
#include "base/WarriorObj.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "tests/base/ConquestFixture.h"

namespace {

class ConquerSystemTest : public base_test::BaseTest {
protected:
    [[nodiscard]] ConquerSystemController& battle() const { return *system().conquerSystem; }

    // The pairs are type and level. The levels differ enough that towers loaded in the wrong order
    // or reset to a common level would be noticed, and the world chooses which base template is
    // loaded.
    static InfoOtherPlayer Opponent(int world, int defenders) {
        InfoOtherPlayer other;
        other.otherCurrentworld = world;
        other.otherPlayerID = "dev-x";
        other.otherPlayerName = "Xan";
        other.otherDefendWarrior = defenders;
        other.buildingInfos = {{0, 4}, {1, 2}, {2, 1}, {3, 6}, {4, 1}};
        return other;
    }
    // Counts the direct children that carry a PlayerBuilding. A base left behind by an earlier
    // load shows here, while otherBuilding only points at the current one.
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

    // Another world and another number of defenders, so the second load cannot pass for the first.
    // The frame after it gives the old base time to go before the count.
    battle().LoadInfoBattle(Opponent(3, 5));
    StepFrames(1);
    EXPECT_EQ(BasesUnder(), 1) << "the first base is gone";
    EXPECT_EQ(battle().otherPlayerObj.otherCurrentworld, 3);
}

TEST_F(ConquerSystemTest, HidingTheBattleClearsItsBaseAndAWorldWithoutTemplateLoadsNothing) {
    Build();
    // The battle starts out hidden, and hiding it again would change nothing. It has to be active
    // first for the hiding to trigger the clearing.
    battle().gameObject().SetActive(true);
    battle().LoadInfoBattle(Opponent(1, 5));
    battle().gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(battle().otherBuilding.Get(), nullptr);
    EXPECT_EQ(BasesUnder(), 0);

    // There is no base for world 4, so the load stops with a log line that names opponent and
    // world, and otherBuilding stays null.
    battle().LoadInfoBattle(Opponent(4, 5));
    StepFrames(1);
    EXPECT_EQ(battle().otherBuilding.Get(), nullptr);
    EXPECT_EQ(BasesUnder(), 0);
    EXPECT_TRUE(log.Contains("conquest: Xan (dev-x): no base for world 4; nothing is loaded"));
}

}  // namespace

namespace {

class ConquestRecordTest : public base_test::BaseTest {};

// The levels 3, 2, 2, 1, 1 each drop by one to 2, 1, 1, 0, 0, with the loss noted beside them. The
// whole text is compared, so a changed field order or an added space fails too.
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
    // One hit above the tower's hit points costs exactly one level, however large it is.
    for (const auto& tower : battle.listAnchor)
        tower->Damage(99999, "");
    GameMaster& master = *GameMaster::Instance;
    // The record takes both coin values from GameMaster, so they are set before the save: 40
    // percent of 50000 is 20000 lost, and 30000 remain.
    master.otherCoinLost = ConquerSystemController::Loot(50000, 40);
    master.otherCoin = 50000 - master.otherCoinLost;
    battle.SaveBuildingOtherPlayer(true);
    EXPECT_EQ(
        battle.dataOtherPlayer,
        R"({"playerbuilding":[{"id":0,"level":2,"levellost":1},{"id":1,"level":1,"levellost":1},)"
        R"({"id":2,"level":1,"levellost":1},{"id":3,"level":0,"levellost":1},{"id":4,"level":0,"levellost":1}],)"
        R"("currentcoin":30000,"coinlost":20000,"attack":975,"status":1})");
    // 975 equals (180 + 15) * 5, the figures of one level 1 tower of warriors or heroes in world
    // 1.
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
    // With false the levels are written as loaded, each with a loss of 0. The status is 1 here
    // just as after a win.
    battle.SaveBuildingOtherPlayer(false);
    // Only the text before and after the attack value is compared, which leaves that number open.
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
    // A share of 800 or less is replaced by a draw from 800 to 1499, and one of 500000 or more by
    // a draw from 100000 to 499999. So 2002 at 40 percent gives 800 and is drawn, while 2003 gives
    // 801 and is kept. 60000000 * 49 exceeds a 32-bit int, so the share must not be formed in one.
    for (const Case& c :
         {Case{1000, 40, 800, 1499}, Case{50000, 40, 20000, 20000}, Case{2000000, 40, 100000, 499999},
          Case{0, 30, 800, 1499}, Case{60000000, 49, 100000, 499999}, Case{2002, 40, 800, 1499},
          Case{2003, 40, 801, 801}, Case{1250000, 40, 100000, 499999}}) {
        // The replaced shares are random, so each row is tried repeatedly. Where both bounds are
        // equal, each try has to give exactly that value.
        for (int draw = 0; draw < 20; ++draw) {
            const int loot = ConquerSystemController::Loot(c.coins, c.percent);
            EXPECT_GE(loot, c.min) << c.coins << " at " << c.percent;
            EXPECT_LE(loot, c.max) << c.coins << " at " << c.percent;
        }
    }
    // DrawLoot picks the percentage itself: 30 to 49 percent of 100000 gives these bounds.
    for (int draw = 0; draw < 50; ++draw) {
        const int loot = ConquerSystemController::DrawLoot(100000);
        EXPECT_GE(loot, 30000);
        EXPECT_LE(loot, 49000);
    }
}

}  // namespace

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class ConquestBattleTest : public base_test::ConquestTest {};

// Index 0 of either list is the hero and the warriors follow, so 12 defenders make 13 enemies. The
// maximum counts are the sizes at deployment.
TEST_F(ConquestBattleTest, BothSidesDeployWithTheirHeroesFirst) {
    Build();
    Load(12);
    ASSERT_EQ(battle().listAlly.size(), 1u + static_cast<std::size_t>(base().attackWarrior));
    EXPECT_EQ(battle().listEnemy.size(), 13u);
    EXPECT_EQ(battle().allyCountMax, static_cast<int>(battle().listAlly.size()));
    EXPECT_EQ(battle().enemyCountMax, 13);
    // The attackers' hero gets its health from the player's own main tower, not from the
    // opponent's.
    const auto& main = dynamic_cast<const MainBuilding&>(*base().BuildingOfType(0));
    EXPECT_FLOAT_EQ(battle().listAlly[0]->health, static_cast<float>(main.heroHealth));
    EXPECT_FLOAT_EQ(battle().listAlly[0]->transform().localScale().x, 7.0f);
    EXPECT_EQ(battle().listEnemy[0]->type, 1);
}

// 600 against 200 raises the defenders' damage and health 2.5 times, 1000 against 200 three times,
// and 100 against 300 raises the attackers' three times. Equal powers, or a side with none, leave
// the values alone and halve the strike interval to 0.5.
TEST_F(ConquestBattleTest, UnequalSidesAreEvenedOutAndEvenSidesStrikeFaster) {
    struct Case {
        int attack;
        int defence;
        float enemyFactor;
        float allyFactor;
        float interval;
    };
    for (const Case& c : {Case{600, 200, 2.5f, 1, 1}, Case{1000, 200, 3, 1, 1}, Case{100, 300, 1, 3, 1},
                          Case{200, 200, 1, 1, 0.5f}, Case{600, 0, 1, 1, 0.5f}, Case{0, 300, 1, 1, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.attack) + " vs " + std::to_string(c.defence));
        // The base is built once for all rows, but the battle is loaded anew for each, so the
        // factors apply to the plain 10 damage and 100 health and do not pile up.
        if (!game.base) Build();
        Load(10);
        Powers(c.attack, c.defence);
        battle().PrepareBattle();
        EXPECT_FLOAT_EQ(battle().listEnemy[0]->damage, 10 * c.enemyFactor);
        EXPECT_FLOAT_EQ(battle().listEnemy[1]->health, 100 * c.enemyFactor);
        EXPECT_FLOAT_EQ(battle().listAlly[0]->damage, 10 * c.allyFactor);
        EXPECT_FLOAT_EQ(battle().listAlly[1]->maxTimeDealDamage, c.interval);
    }
}

TEST_F(ConquestBattleTest, AFallenFighterDiesOnceAndEachDeathSpeedsUpItsSideToATenthOfASecond) {
    Build();
    Load(10);
    WarriorObj& victim = *battle().listEnemy[1];
    victim.health = 5;
    victim.Damage(9, "");
    // The second hit comes in the same frame, when the victim has already left the list. It must
    // not count as another death: 11 fighters become 10, and the interval drops once, from 1 to
    // 0.95.
    victim.Damage(9, "");
    EXPECT_EQ(battle().listEnemy.size(), 10u);
    EXPECT_FLOAT_EQ(battle().listEnemy[0]->maxTimeDealDamage, 0.95f) << "one death, one speed-up";
    // Forty steps of 0.05 would take off 2 seconds, far more than is left, so the interval has to
    // stop at its lower limit of 0.1.
    for (int i = 0; i < 40; ++i)
        battle().listEnemy[0]->SetTimeDealDamage(0.05f);
    EXPECT_FLOAT_EQ(battle().listEnemy[0]->maxTimeDealDamage, 0.1f);
}

// The own side is made strong enough to settle the outcome. The test then follows a win through
// fallen towers, loot, the spent chance, the opponent's record and the queued result.
TEST_F(ConquestBattleTest, AWonBattleBringsTheBaseDownPaysTheLootAndQueuesTheResult) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    BuildAndOpenBase();
    SetCoins(100);
    Load(5);
    SetSide(battle().listAlly, 1000, 100000);
    battle().gameObject().SetActive(true);
    battle().StartBattle();
    StepFrames(40 * 30);
    ASSERT_TRUE(battle().isEnd);
    EXPECT_TRUE(battle().isDance);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), 0);
    for (const auto& tower : battle().listAnchor)
        EXPECT_EQ(tower->isDestroyed, 1) << tower->type;
    const GameMaster& master = *GameMaster::Instance;
    // The loot is 30 to 49 percent of the opponent's 50000 coins, hence 15000 to 24500. The same
    // amount leaves the opponent and reaches the player.
    EXPECT_GE(master.otherCoinLost, 15000);
    EXPECT_LE(master.otherCoinLost, 24500);
    EXPECT_EQ(master.otherCoin, 50000 - master.otherCoinLost);
    // Five defenders and their hero make six, and half of them, 3, are reported lost.
    EXPECT_EQ(master.otherDefendLost, 6 * 50 / 100);
    EXPECT_EQ(master.useridWin, "sim-device-0001");
    EXPECT_EQ(coins(), 100 + master.otherCoinLost);
    EXPECT_EQ(panel().textResult->text(), "VICTORY");
    EXPECT_NE(battle().dataOtherPlayer.find(R"({"id":0,"level":2,"levellost":1})"), std::string::npos)
        << battle().dataOtherPlayer;
    ASSERT_EQ(master.pendingConquests().size(), 1u);
    EXPECT_EQ(master.pendingConquests()[0].otherUserId, "dev-o");
}

// The mirror case: the defenders are made overwhelming. No coins move on either side and the
// record keeps the loaded levels, but the chance to attack is still used up.
TEST_F(ConquestBattleTest, ALostBattleSpendsTheChanceAndReportsTheBaseAsLoaded) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    BuildAndOpenBase();
    SetCoins(100);
    Load(5);
    SetSide(battle().listEnemy, 1000, 100000);
    battle().gameObject().SetActive(true);
    battle().StartBattle();
    StepFrames(40 * 20);
    ASSERT_TRUE(battle().isEnd);
    EXPECT_FALSE(battle().isDance);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), 0);
    const GameMaster& master = *GameMaster::Instance;
    EXPECT_EQ(master.otherCoinLost, 0);
    EXPECT_EQ(master.otherCoin, 50000);
    EXPECT_EQ(master.useridWin, "dev-o");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(panel().textResult->text(), "YOU LOSE");
    EXPECT_TRUE(
        battle().dataOtherPlayer.starts_with(R"({"playerbuilding":[{"id":0,"level":3,"levellost":0},)"))
        << battle().dataOtherPlayer;
    EXPECT_NE(battle().dataOtherPlayer.find(R"("currentcoin":50000,"coinlost":0,)"), std::string::npos);
}

}  // namespace

namespace {

class TowerAttackerTest : public ConquestBattleTest {
protected:
    // Sums up the whole side, so the checks hold whichever attacker a shot picks.
    [[nodiscard]] float AllyHealth() const {
        float total = 0;
        for (const auto& fighter : battle().listAlly)
            total += fighter->health;
        return total;
    }
};

// The first volley does 2 * 20 = 40. The next one, about a second later, uses the tower's own
// damage and adds 2 * 7 = 14, which makes 54 in all.
TEST_F(TowerAttackerTest, TheFirstVolleyUsesTheGunsDamageAndTheNextOnesTheTowers) {
    Build();
    battle().gameObject().SetActive(true);
    Load(5);
    // Each attacker has to outlive the volleys: one that fell would leave listAlly, and its
    // remaining health would drop out of the sum.
    SetSide(battle().listAlly, 10, 1000);
    auto& tower = dynamic_cast<DefendTower&>(*battle().otherBuilding->BuildingOfType(3));
    tower.damage = 7;
    const float before = AllyHealth();
    tower.Attack();
    EXPECT_FLOAT_EQ(before - AllyHealth(), 2 * 20.0f) << "two fire points at the gun's 20";
    StepFrames(41);
    EXPECT_FLOAT_EQ(before - AllyHealth(), 2 * 20.0f + 2 * 7.0f);
    // The flag is set directly, without a hit, and by itself ends the firing: another 41 frames
    // add nothing to the 54.
    tower.isDestroyed = 1;
    StepFrames(41);
    EXPECT_FLOAT_EQ(before - AllyHealth(), 2 * 20.0f + 2 * 7.0f) << "a fallen tower fires no more";
}

TEST_F(TowerAttackerTest, AVolleyNeverHitsAFighterItJustKilled) {
    Build();
    battle().gameObject().SetActive(true);
    Load(5);
    // Each kill takes the last fighter off the list at once, so back() is read afresh each time
    // and the loop ends with the hero alone.
    while (battle().listAlly.size() > 1) {
        WarriorObj& fighter = *battle().listAlly.back();
        fighter.Damage(1000000, "");
    }
    // Less than the 20 of a single shot, so the first of the two fire points kills the hero and
    // the second finds the list empty.
    battle().listAlly[0]->health = 5;
    const engine::Ref<WarriorObj> defender = battle().listEnemy[0];
    // Read after the earlier deaths and just before the volley, so any difference later comes from
    // the volley alone.
    const float interval = defender->maxTimeDealDamage;
    dynamic_cast<DefendTower&>(*battle().otherBuilding->BuildingOfType(4)).Attack();
    EXPECT_TRUE(battle().listAlly.empty()) << "the first shot killed the last attacker";
    EXPECT_FLOAT_EQ(defender->maxTimeDealDamage, interval) << "the attackers' side shortened nothing twice";
}

}  // namespace
