// The revenge list: one row per raider, made safe to attack, and Revenge only with a chance left.
#include "base/HistoryAttack.h"

#include <gtest/gtest.h>

#include "base/OtherPlayerInfo.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/UIController.h"
#include "sdk/FlagManager.h"
#include "server/ApiRecords.h"
#include "tests/base/BaseFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Feeds server records of raiders to the revenge list and checks the rows it makes and what their
// Revenge does. Init turns a record into a row holding an opponent ready for battle, filling in
// what the record lacks, and writes corrected names and country codes back to its entries. Revenge
// on a row then either starts the conquest or, with no chance left, shows a notice. The chance
// count is stored before the scene is built, and the battle is tried both from the open base and
// from the menu.
class HistoryAttackTest : public base_test::BaseTest {
protected:
    [[nodiscard]] HistoryAttack& list() const { return *panel().historyAttack; }

    // Takes revenge on one raider and checks the battle runs with picking locked.
    void RevengeOnBea() {
        list().Init({Raider("Bea", "de")});
        list().listItem[0]->Revenge();
        // The battle comes up over several frames, so its state is read after 100 of them, 2.5
        // seconds at 40 a second.
        StepFrames(100);
        EXPECT_TRUE(system().conquerSystem->gameObject().activeSelf()) << "the battle is on";
        EXPECT_FALSE(system().scroll->canSelect);
    }

    static Myapi::EnemyRevengerObj Raider(std::string name, std::string code) {
        Myapi::EnemyRevengerObj raider;
        raider.name = std::move(name);
        // Built from the record's field because the parameter has already been moved from. An
        // empty name gives the id "dev-".
        raider.deviceid = "dev-" + raider.name;
        raider.countrycode = std::move(code);
        raider.attack = 2500;
        raider.coin = 9000;
        raider.world = 2;
        raider.defendwarrior = 0;
        // Three of the five towers, with types 0 to 2 and levels 0, 1 and 7: one level to raise,
        // one at the minimum and one to leave alone. Types 3 and 4 are missing on purpose.
        raider.playerbuilding = {{0, 0, 0}, {1, 1, 0}, {2, 7, 0}};
        return raider;
    }
};

TEST_F(HistoryAttackTest, EachRaiderGetsARowWithANameAFlagAndTowersOfLevelOneOrMore) {
    Build();
    // One complete raider, one with neither name nor country, and one whose country code has no
    // flag.
    list().Init({Raider("Bea", "de"), Raider("", ""), Raider("Cy", "x")});
    ASSERT_EQ(list().listItem.size(), 3u);
    const auto& flags = kalvo::sdk::FlagManager::Instance();
    for (const auto& row : list().listItem) {
        const OtherPlayerInfo& item = *row;
        EXPECT_EQ(&item.gameObject().transform().parent()->gameObject(), list().contentHolder.Get());
        EXPECT_FALSE(item.enemy.otherPlayerName.empty());
        EXPECT_EQ(item.namePlayer->text(), item.enemy.otherPlayerName);
        EXPECT_TRUE(flags.hasFlag(item.enemy.otherCountryCode)) << item.enemy.otherCountryCode;
        EXPECT_EQ(item.enemy.otherDefendWarrior, 0) << "a revenge keeps the count the server sent";
        EXPECT_EQ(item.enemy.otherCurrentworld, 2);
        EXPECT_EQ(item.enemy.otherAtkPower, 2500);
        EXPECT_EQ(item.enemy.otherCurrentCoin, 9000);
        ASSERT_EQ(item.enemy.buildingInfos.size(), 5u) << "missing towers stand at level 1";
        EXPECT_EQ(item.enemy.buildingInfos[0].level, 1);
        EXPECT_EQ(item.enemy.buildingInfos[1].level, 1);
        EXPECT_EQ(item.enemy.buildingInfos[2].level, 7);
        EXPECT_EQ(item.enemy.buildingInfos[4].type, 4);
        EXPECT_EQ(item.enemy.buildingInfos[4].level, 1);
    }
    EXPECT_EQ(list().listItem[0]->enemy.otherPlayerName, "Bea");
    EXPECT_EQ(list().listItem[0]->enemy.otherCountryCode, "de");
    // The raider without a name gets one for display, but the id keeps the server's value, since
    // it names the player to attack.
    EXPECT_EQ(list().listItem[1]->enemy.otherPlayerID, "dev-");
    EXPECT_EQ(list().entries[1].name, list().listItem[1]->enemy.otherPlayerName) << "the fix is written back";
    EXPECT_EQ(list().entries[2].countrycode, list().listItem[2]->enemy.otherCountryCode);

    list().Init({Raider("Dan", "fr")});
    // The frame gives removed rows time to leave the holder before its children are counted.
    StepFrames(1);
    ASSERT_EQ(list().listItem.size(), 1u) << "the earlier rows are gone";
    EXPECT_EQ(list().contentHolder->transform().childCount(), 1);
}

TEST_F(HistoryAttackTest, RevengeWithoutAChanceShowsTheNoticeAndStartsNothing) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    Build();
    list().Init({Raider("Bea", "de")});
    list().listItem[0]->Revenge();
    EXPECT_TRUE(list().noChanceAtk->activeSelf());
    // Twice as long as the tests that do start a battle wait, so a delayed start would show up
    // here.
    StepFrames(200);
    EXPECT_EQ(GameMaster::Instance->otherUserId, "") << "no battle was loaded";
}

// A tap during a revenge battle must not fly the camera to one of the opponent's towers.
TEST_F(HistoryAttackTest, ARevengeFromTheBasePanelLocksPickingForTheBattle) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    BuildAndOpenBase();
    StepFrames(20);  // the opening zoom has ended, as it has by the time the list is up
    // The flag is true with the base panel open and false when the scene has only been built.
    // Checking it first proves that this test and the next take different ways into the battle.
    ASSERT_TRUE(GameMaster::isOnMenu);
    RevengeOnBea();
}

TEST_F(HistoryAttackTest, ARevengeFromTheMenuLocksPickingForTheBattle) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    Build();
    ASSERT_FALSE(GameMaster::isOnMenu);
    RevengeOnBea();
}

TEST_F(HistoryAttackTest, TheRaidListOfTheLoginIsTheRevengeListShownOverTheMenu) {
    Build();
    EXPECT_EQ(game.ui->historyPanel.Get(), &list().gameObject());
    // The panel is opened before the list arrives, so the rows are filled in while it is already
    // showing.
    game.ui->historyPanel->SetActive(true);
    system().GetListPlayerRevenge({Raider("Bea", "de")});
    // This asks for every parent to be active too, so it would fail if the list hung under the
    // hidden base panel. After the menu closes it, the list's own flag is enough.
    EXPECT_TRUE(list().gameObject().activeInHierarchy()) << "shown over the menu, the base panel hidden";
    ASSERT_EQ(list().listItem.size(), 1u);
    game.ui->OpenMenuUI(false);
    EXPECT_FALSE(list().gameObject().activeSelf()) << "the menu closes it";
}

}  // namespace
