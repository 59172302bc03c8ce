// The base panel's upgrades and warrior purchases, the idle figures and their formation.
#include <gtest/gtest.h>

#include "base/HeroBuilding.h"
#include "base/WarriorBuilding.h"
#include "core/GameMaster.h"
#include "core/JsonDecoder.h"
#include "core/UIController.h"
#include "engine/media/RenderSettings.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

using kalvo::sdk::AD_State;

// Presses the base panel's buttons and checks the results in several places: the towers and
// warrior counts in memory, the coins, the stored record, the button texts and the analytics
// events. Each test starts with the base built and open, then loads the tower levels and coins it
// needs. Coins set directly do not refresh the panel, so UpdateUI is called before texts that
// depend on them are read. Ad results are passed to their handlers without showing an ad, and the
// last tests check how many figures stand and where.
class PlayerBuildingTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        BuildAndOpenBase();
    }

    // Parsed anew on each call, so a check sees what is stored at that moment and not an earlier
    // copy.
    [[nodiscard]] static MyJson::JsonValue Record() {
        return MyJson::JsonDecoder::DecodeText(PlayerPrefsUtil::DataBuildingPlayer.Get());
    }
    // The tower's type serves as its index in the stored list. A missing list, entry or level
    // gives -1, which no expected level equals, so a lost record cannot pass as level 0.
    [[nodiscard]] static int StoredLevel(int type) {
        const MyJson::JsonValue record = Record();
        const MyJson::JsonValue* list = record.Find("playerbuilding");
        const MyJson::JsonValue* element = list ? list->At(static_cast<std::size_t>(type)) : nullptr;
        return element ? element->GetInt("level", -1) : -1;
    }
};

TEST_F(PlayerBuildingTest, ThePanelShowsTheBaseThatTheMenuOpened) {
    EXPECT_TRUE(Shown(game.ui->buildingPanel));
    EXPECT_TRUE(GameMaster::isOnMenu);
    EXPECT_TRUE(base().gameObject().activeInHierarchy());
    EXPECT_FALSE(game.ui->mainCamera->activeSelf());
    EXPECT_TRUE(system().scroll->gameObject().activeInHierarchy());
    EXPECT_EQ(base().allys.size(), 11u);  // five defenders, five attackers and the hero
    EXPECT_EQ(engine::RenderSettings::fogStartDistance, 600.0f);
}

TEST_F(PlayerBuildingTest, BelowTheCostTheButtonOffersAnAdAndWithoutOneNothingIsBoughtButTheRecordIsSaved) {
    // One coin below the 1000 that the first level costs.
    SetCoins(999);
    base().UpdateUI();
    EXPECT_TRUE(panel().upgradeMainTowerBtnDisable->activeSelf());
    EXPECT_EQ(TextOf(panel().upgradeMainTowerBtnDisable, "Label"), "FREE");
    EXPECT_EQ(TextOf(panel().upgradeMainTowerBtnDisable, "Cost"), "");
    // Emptied first, so that the level and coins read below can only come from a save made by this
    // press.
    PlayerPrefsUtil::DataBuildingPlayer.Set("");
    Press(panel().upgradeMainTowerBtn);
    EXPECT_EQ(tower(0).level, 0);
    EXPECT_EQ(coins(), 999);
    EXPECT_EQ(StoredLevel(0), 0);
    EXPECT_EQ(Record().GetInt("currentcoin", -1), 999);
}

TEST_F(PlayerBuildingTest, CoinsThatCoverTheCostBuyTheLevelInOneSavedRecord) {
    SetCoins(1000);
    base().UpdateUI();
    Press(panel().openListBuilding.front());
    EXPECT_TRUE(Shown(panel().upgradeMainTowerBtn));
    EXPECT_FALSE(Shown(panel().upgradeMainTowerBtnDisable));
    EXPECT_EQ(TextOf(panel().upgradeMainTowerBtn, "Cost"), "1000");
    Press(panel().upgradeMainTowerBtn);
    EXPECT_EQ(tower(0).level, 1);
    EXPECT_EQ(coins(), 0);
    // Level and coins are read from the same stored text; a save between the two changes would
    // leave one of them at its old value.
    EXPECT_EQ(StoredLevel(0), 1);
    EXPECT_EQ(Record().GetInt("currentcoin", -1), 0);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::spendMoneyBuildTower.Get(), 1000);
    // The event's name holds the tower's type and then the level reached, not the level left.
    EXPECT_TRUE(Sent("buiding_upgrade_0_1"));
    EXPECT_EQ(base().currentSelect.Get(), &tower(0));
    EXPECT_FALSE(Shown(panel().grBuildingUpgradeBtn));
}

TEST_F(PlayerBuildingTest, AnUpgradeEventCarriesTheNewLevel) {
    // The first argument is the level and the last marks a destroyed tower, so this is a whole
    // hero tower at level 6.
    tower(2).LoadBuilding(6, 1, 0);
    SetCoins(100000);
    Press(panel().upgradeHeroTowerBtn);
    EXPECT_TRUE(Sent("buiding_upgrade_2_7"));
    // From level 6 the price is 4500 × 6 - 3000 = 24000, which leaves 76000.
    EXPECT_EQ(coins(), 100000 - (4500 * 6 - 3000));
}

TEST_F(PlayerBuildingTest, AnAdRewardBuildsUpForFreeOnlyOnTheRewardAndBelowTheTop) {
    const engine::Ref<BuildingInfo> main(&tower(0));
    // A shown, closed or failed ad must change nothing; the level moves only on the reward state
    // that follows.
    for (const AD_State state : {AD_State::AD_SHOW, AD_State::AD_CLOSE, AD_State::AD_REWARD_FAIL})
        base().OnUpgradeAdResult(main, state);
    EXPECT_EQ(tower(0).level, 0);
    base().OnUpgradeAdResult(main, AD_State::AD_REWARD_OK);
    EXPECT_EQ(tower(0).level, 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(StoredLevel(0), 1);
    // From the tower-info popup too; at the top level neither pays anything.
    system().scroll->OnUpgradeAdResult(main, AD_State::AD_REWARD_OK);
    EXPECT_EQ(tower(0).level, 2);
    // Level 10 is the top. Both handlers are tried, as each has to refuse the reward by itself.
    tower(3).LoadBuilding(10, 1, 0);
    const engine::Ref<BuildingInfo> top(&tower(3));
    base().OnUpgradeAdResult(top, AD_State::AD_REWARD_OK);
    system().scroll->OnUpgradeAdResult(top, AD_State::AD_REWARD_OK);
    EXPECT_EQ(tower(3).level, 10);
    EXPECT_FALSE(Sent("buiding_upgrade_3_11"));
}

TEST_F(PlayerBuildingTest, TheTopLevelShowsMaxAndADestroyedTowerShowsFix) {
    tower(0).LoadBuilding(10, 1, 0);
    tower(1).LoadBuilding(4, 1, 1);
    SetCoins(0);
    base().UpdateUI();
    EXPECT_EQ(TextOf(panel().upgradeMainTowerBtn, "Label"), "MAX");
    EXPECT_EQ(TextOf(panel().upgradeMainTowerBtn, "Cost"), "");
    EXPECT_FALSE(Shown(panel().upgradeMainTowerBtnDisable));
    EXPECT_EQ(TextOf(panel().upgradeWarriorTowerBtn, "Label"), "FIX");
    EXPECT_EQ(panel().upgradeWarriorTowerBtn->GetComponent<engine::Image>()->sprite(), panel().fixSprite);
    const auto* icon = panel()
                           .upgradeWarriorTowerBtn->transform()
                           .Find("IconNext")
                           ->gameObject()
                           .GetComponent<engine::Image>();
    // The icon previews the level a repair leads to: 4 + 1 = 5.
    EXPECT_EQ(icon->sprite(), "Building/Icon/World1/WarriorTower5");
    SetCoins(100000);
    // There are coins enough, so an unchanged purse shows that the top level itself stops the
    // purchase.
    Press(panel().upgradeMainTowerBtn);
    EXPECT_EQ(coins(), 100000);
    // A repair is also an upgrade: the level goes from 4 to 5 and the destroyed mark is cleared.
    Press(panel().upgradeWarriorTowerBtn);  // repairs
    EXPECT_EQ(tower(1).level, 5);
    EXPECT_EQ(tower(1).isDestroyed, 0);
}

TEST_F(PlayerBuildingTest, WarriorsCostTwoHundredPerWarriorUpToTheTowersAmount) {
    struct Case {
        int bought, heroLevel, coins;
        int expectBought, expectCoins;
        // Whether a purchase is expected, as opposed to the count of warriors already bought in
        // the field without the underscore.
        bool bought_;
    };
    const Case cases[] = {
        {6, 2, 1200, 7, 0, true},        // 200 × 6
        {6, 2, 1199, 6, 1199, false},    // one coin short
        {10, 2, 5000, 10, 5000, false},  // at the hero tower's amount (10 at level 2)
        {12, 2, 5000, 12, 5000, false},  // above it, after raids took levels away
    };
    for (const Case& c : cases) {
        tower(2).LoadBuilding(c.heroLevel, 1, 0);
        base().attackWarrior = c.bought;
        SetCoins(c.coins);
        // Without this, the purchase event of the first case would still be in the journal and the
        // refused ones would seem to have bought.
        services.journal->Clear();
        Press(panel().buyWarriorAttackBtn.front());
        EXPECT_EQ(base().attackWarrior, c.expectBought) << c.bought << " " << c.coins;
        EXPECT_EQ(coins(), c.expectCoins) << c.bought << " " << c.coins;
        // The click is reported even when the purchase is refused; the purchase event comes only
        // with a warrior.
        EXPECT_TRUE(Sent("click_buy_atk_warrior"));
        EXPECT_EQ(Sent("buy_atk_warrior"), c.bought_) << c.bought << " " << c.coins;
        if (c.bought_) {
            EXPECT_EQ(Record().GetInt("attackwarrior", -1), c.expectBought);
        }
    }
}

TEST_F(PlayerBuildingTest, ABoughtDefenderJoinsTheFormation) {
    tower(1).LoadBuilding(2, 1, 0);
    // Exactly the price of the sixth defender, 200 × 5.
    SetCoins(1000);
    const std::size_t before = base().allys.size();
    Press(panel().buyWarriorDefendBtn);
    EXPECT_EQ(base().defendWarrior, 6);
    EXPECT_TRUE(Sent("buy_def_warrior"));
    ASSERT_EQ(base().allys.size(), before + 1);
    // The places are laid out for a full group of 50 in rows of ten, however many stand there, so
    // a newcomer does not move the others. The sixth defender takes index 5.
    const std::vector<glm::vec3> places =
        base().DeloyPosition(base().allyDefDeploy->transform().position(), 50, 10, 1.5f, 1.5f);
    const engine::GameObject& figure = *base().allys.back();
    EXPECT_NEAR(glm::distance(figure.transform().position(), places[5]), 0.0f, 1e-4f);
    EXPECT_NEAR(figure.transform().localScale().x, 0.9f, 1e-6f);
    EXPECT_EQ(TextOf(panel().buyWarriorDefendBtn, "Cost"), "1200");
    EXPECT_EQ(panel().allyDefText->text(), "6/10");
}

TEST_F(PlayerBuildingTest, AGroupShowsAtMostFiftyFigures) {
    // Both counts are over the limit and are cut to 50 on loading, which with the hero makes 101
    // figures.
    PlayerPrefsUtil::DataBuildingPlayer.Set(R"({"world":2,"defendwarrior":51,"attackwarrior":60})");
    base().Init();
    EXPECT_EQ(base().defendWarrior, 50);
    EXPECT_EQ(base().attackWarrior, 50);
    EXPECT_EQ(base().allys.size(), 101u);
    // Hiding the base removes its figures, so the list must not keep references to them.
    base().gameObject().SetActive(false);
    EXPECT_TRUE(base().allys.empty());
}

TEST_F(PlayerBuildingTest, TheFormationAlternatesAroundTheCentre) {
    const glm::vec3 centre{10.0f, 2.0f, 20.0f};
    const std::vector<glm::vec3> row = base().DeloyPosition(centre, 7, 10, 1.5f, 1.5f);
    const float offsets[] = {0.0f, 1.5f, -1.5f, 3.0f, -3.0f, 4.5f, -4.5f};
    ASSERT_EQ(row.size(), 7u);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // A row is shifted by a quarter of the 1.5 spacing, 0.375. With the centre at 10 the first
        // figure stands at 9.625 and the second at 11.125.
        EXPECT_FLOAT_EQ(row[i].x, centre.x - 0.375f + offsets[i]) << i;
        EXPECT_FLOAT_EQ(row[i].z, centre.z) << i;
        EXPECT_FLOAT_EQ(row[i].y, centre.y) << i;
    }
    // 25 figures fill rows of 10, 10 and 5, so index 10 opens the second row, the middle one,
    // which stands on the centre's z.
    const std::vector<glm::vec3> rows = base().DeloyPosition(centre, 25, 10, 1.5f, 1.5f);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_FLOAT_EQ(rows[0].z, centre.z + 1.5f);  // three rows: the first a row forward
    EXPECT_FLOAT_EQ(rows[10].z, centre.z);
    // That is 8.875 against 9.625 in the first row: the rows are staggered by half a spacing, so
    // figures do not stand straight behind each other.
    EXPECT_FLOAT_EQ(rows[10].x, centre.x - 1.125f);  // the second row a quarter step the other way
    EXPECT_TRUE(base().DeloyPosition(centre, 0, 10, 1.5f, 1.5f).empty());
}

}  // namespace
}  // namespace base_test
