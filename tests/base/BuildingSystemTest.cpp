// The base screen: the ways in and out, the tutorial steps, picking a tower, the opponent search,
// the completion of a world and the player name.
#include <gtest/gtest.h>

#include "core/GameMaster.h"
#include "core/UIController.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/ui/InputField.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// Each tower stands at level 10, the highest, which is what completes a world. The adjacent
// literals join into one string, so the commas at their ends belong to the JSON.
constexpr const char* kCompleteRecord =
    R"({"playerbuilding":[{"id":0,"level":10,"isDestroyed":0},{"id":1,"level":10,"isDestroyed":0},)"
    R"({"id":2,"level":10,"isDestroyed":0},{"id":3,"level":10,"isDestroyed":0},{"id":4,"level":10,"isDestroyed":0}],)"
    R"("currentcoin":0,"attack":0,"defendwarrior":5,"attackwarrior":5,"world":1,"username":""})";

class BuildingSystemTest : public BaseTest {
protected:
    [[nodiscard]] engine::GameObject& camera() const { return *system().scroll->mainCam; }
    // Reads the state from the first child of the given camera, so the clouds must stay at index 0
    // there. A child without an Animator reads as none.
    [[nodiscard]] std::string CloudState(engine::GameObject& on) const {
        auto* animator = on.transform().GetChild(0)->gameObject().GetComponent<engine::Animator>();
        return animator ? animator->GetCurrentState().name : std::string("none");
    }
};

TEST_F(BuildingSystemTest, AtCreationTheBaseIsOnlyLoadedAndTheMenuShowsItsMarkers) {
    // A completed world and the coins for a tower: nothing of the base shows over the menu, the
    // base camera keeps its pose, and only the menu's notice reflects the base.
    PlayerPrefsUtil::DataBuildingPlayer.Set(kCompleteRecord);
    // No attack is left either, so the notice has neither coins nor a chance to announce.
    PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    Build();
    // Taken straight after the build. The 200 frames that follow outlast the 130 after which an
    // opened base shows its completion panel, so a delayed start would be noticed too.
    const glm::vec3 pose = camera().transform().position();
    StepFrames(200);
    EXPECT_EQ(tower(0).level, 10);
    EXPECT_FALSE(base().gameObject().activeSelf());
    EXPECT_FALSE(system().completeFX->activeSelf());
    EXPECT_FALSE(Shown(panel().completePanel));
    EXPECT_EQ(camera().transform().position(), pose);
    EXPECT_EQ(system().scroll->originalPos, pose);
    EXPECT_FALSE(camera().activeSelf());
    EXPECT_FALSE(game.ui->notifIcon->activeSelf());
    EXPECT_TRUE(Shown(game.ui->menuUI));
}

TEST_F(BuildingSystemTest, TheMenuNoticeShowsWhenCoinsCoverATower) {
    // Exactly the price of a level 0 tower, which shows that coins equal to the cost are already
    // enough.
    PlayerPrefsUtil::CurrentCoinPlayer.Set(1000);
    PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    Build();
    EXPECT_TRUE(game.ui->notifIcon->activeSelf());
}

// The clouds close on the menu's camera while the base is still hidden. Base and camera are
// exchanged behind them, then the clouds open on the base's own camera, and the panel follows a
// little later.
TEST_F(BuildingSystemTest, TheMenuOpensTheBaseBehindTheClouds) {
    Build();
    game.ui->OpenBuildingScene();
    StepFrames(2);
    EXPECT_EQ(CloudState(*game.ui->mainCamera), "CloudsTransitionIn");
    EXPECT_FALSE(base().gameObject().activeSelf());
    StepFrames(80);  // the clouds' 2 s
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_FALSE(game.ui->mainCamera->activeSelf());
    EXPECT_EQ(CloudState(camera()), "CloudsTransitionOut");
    EXPECT_FALSE(Shown(game.ui->buildingPanel));
    // The panel comes up only after the base is visible, so a test that presses its buttons has to
    // wait for this second delay as well.
    StepFrames(22);
    EXPECT_TRUE(Shown(game.ui->buildingPanel));
    // A tap on the base screen starts no level.
    finger->Tap({0.5f * static_cast<float>(engine::Screen::width()),
                 0.5f * static_cast<float>(engine::Screen::height())});
    StepFrames(3);
    EXPECT_EQ(game.master->gameStates, GAME_STATES::MENU);
    // The first showing in a run asks for the games app, which this platform never has.
    EXPECT_TRUE(PlayerBuilding::isCheckPlaygame);
    EXPECT_TRUE(log.Contains("mysdk: checkGamePlayInstalled"));
    EXPECT_EQ(engine::Prefs::Installed().GetInt("count_authen_game", 0), 0);
    // Back to the menu: the base, its camera and the panel go away.
    Press(panel().backToMenuBtn);
    EXPECT_FALSE(base().gameObject().activeSelf());
    EXPECT_FALSE(camera().activeSelf());
    EXPECT_FALSE(Shown(game.ui->buildingPanel));
    EXPECT_FALSE(GameMaster::isOnMenu);
    EXPECT_TRUE(game.ui->mainCamera->activeSelf());
}

// A refresh moves the stored step from 1, 2 or 3 to the next and leaves -1 and 4 alone. The hint
// shown is the child numbered like the new step: stored 2 becomes 3, and only child 3 is on. The
// refresh that reaches 4 still locks picking, and the one after it frees it.
TEST_F(BuildingSystemTest, TheTutorialStepsOnAtEachRefreshAndLocksPickingMeanwhile) {
    BuildAndOpenBase();
    const struct {
        int stored, next;
        bool locked;
        int shownChild;  // -1: the tutorial is left as it is
    } cases[] = {{-1, -1, false, -1}, {1, 2, true, 2}, {2, 3, true, 3}, {3, 4, true, 4}, {4, 4, false, -1}};
    for (const auto& c : cases) {
        // UpdateUI writes the step back, so each row stores its own start and does not build on
        // the row before.
        PlayerPrefsUtil::FirstTimeOpenBuilding.Set(c.stored);
        base().UpdateUI();
        EXPECT_EQ(PlayerPrefsUtil::FirstTimeOpenBuilding.Get(), c.next) << c.stored;
        EXPECT_EQ(system().scroll->isTutorial, c.locked) << c.stored;
        // Here the children keep whatever the previous row showed, so there is nothing definite to
        // check.
        if (c.shownChild < 0) continue;
        for (int child = 0; child < 5; ++child)
            EXPECT_EQ(panel().tutorial->transform().GetChild(child)->gameObject().activeSelf(),
                      child == c.shownChild)
                << c.stored << " child " << child;
    }
}

TEST_F(BuildingSystemTest, TheFirstVisitLeadsFromTheBuildListToTheMainTower) {
    // Step and coins are stored before the base is built, so that the first opening already finds
    // step 0. The coins are just the cost of the first main tower level.
    PlayerPrefsUtil::FirstTimeOpenBuilding.Set(0);
    PlayerPrefsUtil::CurrentCoinPlayer.Set(1000);
    BuildAndOpenBase();
    EXPECT_TRUE(Shown(panel().tutorial));
    EXPECT_TRUE(system().scroll->isTutorial);
    // Opening the list moves the tutorial from step 0 to 1 and building the main tower moves it
    // from 1 to 2, so the two presses must come in this order.
    Press(panel().openListBuilding.front());
    EXPECT_EQ(PlayerPrefsUtil::FirstTimeOpenBuilding.Get(), 1);
    EXPECT_TRUE(panel().tutorial->transform().GetChild(1)->gameObject().activeSelf());
    Press(panel().upgradeMainTowerBtn);
    EXPECT_EQ(tower(0).level, 1);
    EXPECT_EQ(PlayerPrefsUtil::FirstTimeOpenBuilding.Get(), 2);
    StepFrames(170);  // 4 s later the third step shows all its hints
    for (engine::Transform* hint : panel().tutorial->transform().GetChild(2)->Children())
        EXPECT_TRUE(hint->gameObject().activeSelf());
}

TEST_F(BuildingSystemTest, ATapOnATowerFliesToItAndOpensItsPopup) {
    BuildAndOpenBase();
    StepFrames(50);  // the camera's flight to the overview
    // The tower's place on the screen depends on the camera's pose, so it is worked out only after
    // the flight has ended. The point lies 5 units above the tower's origin.
    auto* lens = camera().GetComponent<engine::Camera>();
    const glm::vec3 at =
        lens->WorldToScreenPoint(tower(2).transform().position() + glm::vec3(0.0f, 5.0f, 0.0f));
    finger->Tap({at.x, at.y});
    StepFrames(3);
    EXPECT_EQ(system().scroll->currentSelect.Get(), &tower(2));
    // Picking is locked during the flight and released on arrival, so a second tap cannot redirect
    // the camera halfway.
    EXPECT_FALSE(system().scroll->canSelect);
    StepFrames(70);  // the 1.5 s flight
    ASSERT_TRUE(panel().towerObjUI);
    EXPECT_TRUE(Shown(engine::Ref<engine::GameObject>(&panel().towerObjUI->gameObject())));
    EXPECT_TRUE(system().scroll->canSelect);
    EXPECT_EQ(panel().towerObjUI->currentDamageTxt->text(), "10");  // a hero tower of level 0
    EXPECT_EQ(panel().towerObjUI->nextDamageTxt->text(), "15");
    // The flight ends at the tower's position plus offSet, whichever tower was picked.
    EXPECT_NEAR(glm::distance(camera().transform().position(),
                              tower(2).transform().position() + system().scroll->offSet),
                0.0f, 1e-3f);
    // A tap beside the towers starts no level.
    EXPECT_EQ(game.master->gameStates, GAME_STATES::MENU);
    EXPECT_FALSE(Shown(game.ui->panelStart));
    // With the upgrade group open, a tap picks nothing.
    system().scroll->currentSelect = nullptr;
    // The selection was cleared just before, so if the tap picked a tower in spite of this flag,
    // currentSelect would be set again.
    panel().isOnUI = true;
    finger->Tap({at.x, at.y});
    StepFrames(3);
    EXPECT_FALSE(system().scroll->currentSelect);
}

TEST_F(BuildingSystemTest, ThePopupsButtonBuildsThePickedTowerUp) {
    BuildAndOpenBase();
    SetCoins(5000);
    // Sets the pick directly, without a tap or a flight. UpdateBtn then fills the popup from
    // currentSelect, so it has to be called after each change of pick or coins.
    system().scroll->currentSelect = &tower(4);
    system().scroll->UpdateBtn();
    EXPECT_EQ(BaseTest::TextOf(engine::Ref<engine::GameObject>(&panel().towerObjUI->upgradeBtn->gameObject()),
                               "Cost"),
              "1000");
    // Calls the button's action: level 0 becomes 1 and 5000 - 1000 = 4000 coins remain.
    panel().towerObjUI->upgradeBtn->CallFunc();
    EXPECT_EQ(tower(4).level, 1);
    EXPECT_EQ(coins(), 4000);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::spendMoneyBuildTower.Get(), 0);  // the panel's buttons only
    // The tower now stands at level 1 and its next level cannot be paid with 0 coins, so the
    // button offers it as FREE where it showed a price before.
    SetCoins(0);
    system().scroll->UpdateBtn();
    EXPECT_EQ(BaseTest::TextOf(engine::Ref<engine::GameObject>(&panel().towerObjUI->upgradeBtn->gameObject()),
                               "Cost"),
              "FREE");
}

// Without a chance nothing happens, even online at level 9. With one, level 4 searches offline
// too, while level 5 needs the network and otherwise shows the connection popup.
TEST_F(BuildingSystemTest, TheSearchNeedsAChanceAndFromLevelFiveANetwork) {
    BuildAndOpenBase();
    const struct {
        int chances, level;
        bool online;
        bool asks, popup;
    } cases[] = {{0, 9, true, false, false},
                 {1, 4, false, true, false},
                 {1, 5, false, false, true},
                 {1, 5, true, true, false}};
    for (const auto& c : cases) {
        PlayerPrefsUtil::CurrentChanceAttack.Set(c.chances);
        PlayerPrefsUtil::Level.Set(c.level);
        engine::Application::SetInternetReachable(c.online);
        // A started search leaves 2 here, locks picking and may follow a row that opened the
        // popup. All three are put back so that each row shows only its own effect.
        game.master->statusWorkAfterLogin = 0;
        panel().ClosePopUpConnection();
        system().scroll->canSelect = true;
        Press(panel().attackBtn.front());
        EXPECT_EQ(game.master->statusWorkAfterLogin == 2, c.asks) << c.chances << " " << c.level;
        EXPECT_EQ(Shown(panel().popupConnection), c.popup) << c.chances << " " << c.level;
        // Picking is locked exactly when a search was asked for. A refused press must leave the
        // towers selectable.
        EXPECT_EQ(system().scroll->canSelect, !c.asks) << c.chances << " " << c.level;
    }
    // Reachability is set through a static call and not on the fixture, so the test ends by
    // putting it back whatever the last row used.
    engine::Application::SetInternetReachable(true);
}

TEST_F(BuildingSystemTest, AllTopLevelsCompleteTheFirstWorldsButNotTheLast) {
    for (const int world : {1, 3}) {
        SCOPED_TRACE(world);
        // gtest sets the fixture up once per test, so the second world needs a restart by hand.
        // Tearing down first keeps the calls paired with those of gtest.
        TearDown();
        SetUp();
        // The record stored next says world 1 in both rounds, so the different outcome for 3 comes
        // from this value. Both are stored before the build, which loads the base.
        PlayerPrefsUtil::CurrentWorld.Set(world);
        PlayerPrefsUtil::DataBuildingPlayer.Set(kCompleteRecord);
        BuildAndOpenBase();
        StepFrames(130);  // the completion panel's 3 s
        EXPECT_EQ(Shown(panel().completePanel), world == 1);
        EXPECT_EQ(system().completeFX->activeSelf(), world == 1);
    }
}

// The press hides the panel at once, the next world's base replaces the old one after a second,
// and the panel returns about two seconds later.
TEST_F(BuildingSystemTest, CompletingAWorldLoadsTheNextWithEveryTowerAtLevelOne) {
    PlayerPrefsUtil::DataBuildingPlayer.Set(kCompleteRecord);
    BuildAndOpenBase();
    StepFrames(130);
    Press(panel().completeBtn);
    EXPECT_FALSE(Shown(game.ui->buildingPanel));
    StepFrames(45);  // 1 s: the next world's base
    EXPECT_EQ(PlayerPrefsUtil::CurrentWorld.Get(), 2);
    EXPECT_EQ(base().gameObject().name(), "World2");
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(tower(type).level, 1) << type;
    // The old record held only level 10, which does not contain this text, so a match proves that
    // a new record was written. It holds level 0 while the towers in the scene stand at 1.
    EXPECT_NE(PlayerPrefsUtil::DataBuildingPlayer.Get().find(R"("level":0)"), std::string::npos);
    EXPECT_NE(PlayerPrefsUtil::DataBuildingPlayer.Get().find(R"("world":2)"), std::string::npos);
    // The cost belongs to the new level: 4300 - 1000 = 3300 for a main tower at level 1.
    EXPECT_EQ(tower(0).coinRequireToUpgrade, 3300);
    StepFrames(85);  // 2 s more: the panel again
    EXPECT_TRUE(Shown(game.ui->buildingPanel));
    EXPECT_FALSE(system().completeFX->activeSelf());
}

TEST_F(BuildingSystemTest, TheNameFieldShowsTheStoredSignedInOrDefaultName) {
    PlayerPrefsUtil::DefaultName.Set("Player123");
    BuildAndOpenBase();
    engine::InputField& field = *panel().playerName;
    EXPECT_EQ(field.text(), "Player123");
    // The default name is only shown. It is not stored as the player's own, so a signed-in name
    // can still take its place.
    EXPECT_EQ(PlayerPrefsUtil::PlayerName.Get(), "");
    engine::Prefs::Installed().SetString("GameUserName", "Zo");  // too short to take
    system().checkNamePlayer();
    EXPECT_EQ(PlayerPrefsUtil::PlayerName.Get(), "");
    // The length is counted in UTF-16 units: the four-byte character takes two and the Z one,
    // which makes three and is enough, while Zo has two and was refused.
    engine::Prefs::Installed().SetString("GameUserName",
                                         "\xF0\x9F\x98\x80Z");  // two characters of three units
    system().checkNamePlayer();
    EXPECT_EQ(field.text(), "\xF0\x9F\x98\x80Z");
    // The name is stored when editing ends, so the field has to be activated, changed and
    // deactivated in this order.
    field.ActivateInputField();
    field.SetText("Ann");
    field.DeactivateInputField();
    EXPECT_EQ(PlayerPrefsUtil::PlayerName.Get(), "Ann");
    // An empty entry is not stored, and the earlier name stays.
    field.ActivateInputField();
    field.SetText("");
    field.DeactivateInputField();
    EXPECT_EQ(PlayerPrefsUtil::PlayerName.Get(), "Ann");
}

TEST_F(BuildingSystemTest, TheSceneWiresTheBaseScreen) {
    Build();
    EXPECT_EQ(BuildingSystem::Instance, game.base.Get());
    ASSERT_TRUE(system().playerBuilding);
    EXPECT_EQ(base().listBuilding.size(), 5u);
    // Each tower sits at the index equal to its type, so list position and type can stand for each
    // other.
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(base().listBuilding[static_cast<std::size_t>(type)]->type, type);
    EXPECT_EQ(&panel().gameObject(), game.ui->buildingPanel.Get());
    EXPECT_TRUE(system().scroll && system().conquerSystem && system().allyChar && system().heroChar);
    EXPECT_TRUE(panel().towerObjUI && panel().playerName && panel().tutorial);
    // The panel's back button must also be in the menu's own list of back buttons, so the test
    // looks for the same object there.
    bool backListed = false;
    for (const auto& button : game.ui->backToMenuButton)
        backListed = backListed || button.Get() == panel().backToMenuBtn.Get();
    EXPECT_TRUE(backListed);
    EXPECT_FALSE(system().conquerSystem->gameObject().activeSelf());
}

TEST_F(BuildingSystemTest, TheMenusAttackButtonOpensTheBaseIntoTheSearch) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    // At step 4 a refresh no longer locks picking or moves the tutorial on, so the tutorial stays
    // out of this test.
    PlayerPrefsUtil::FirstTimeOpenBuilding.Set(4);
    Build();
    game.master->statusWorkAfterLogin = 0;
    game.ui->AttackOtherPlayer();
    StepFrames(80);
    EXPECT_TRUE(base().gameObject().activeSelf());
    // The base is already visible, but the search waits for the panel. The value turns to 2 only
    // after the next 22 frames.
    EXPECT_EQ(game.master->statusWorkAfterLogin, 0);
    StepFrames(22);
    EXPECT_TRUE(Shown(game.ui->buildingPanel));
    EXPECT_EQ(game.master->statusWorkAfterLogin, 2);
    EXPECT_FALSE(Shown(panel().openGrControl));
    // The opponents arrive: the picker shows.
    system().GetAllPlayer({});
    // An empty list of opponents is enough to bring up the picker.
    EXPECT_TRUE(Shown(panel().randomPlayerPanel));
}

TEST_F(BuildingSystemTest, WithoutAChanceRevengeDoesNothing) {
    PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    BuildAndOpenBase();
    system().RevengerOther(InfoOtherPlayer{});
    // Longer than the 80 frames the clouds take to close, so a battle opened behind them would
    // show by now.
    StepFrames(100);
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_FALSE(system().conquerSystem->gameObject().activeSelf());
}

TEST_F(BuildingSystemTest, BackFromABattleTheBaseShowsAgain) {
    PlayerPrefsUtil::Level.Set(5);
    BuildAndOpenBase();
    // These lines put the screen into its state after a battle by hand: ads off, result panel on,
    // base hidden. The button has to turn each of them round.
    system().canWatchAds = false;
    panel().endBattlePanel->SetActive(true);
    base().gameObject().SetActive(false);
    Press(panel().backToMainBase);
    EXPECT_TRUE(system().canWatchAds);
    EXPECT_FALSE(panel().endBattlePanel->activeSelf());
    // The result panel closes at once, but the base returns only when the clouds have closed, just
    // past their two seconds.
    StepFrames(82);
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_FALSE(system().conquerSystem->gameObject().activeSelf());
}

}  // namespace
}  // namespace base_test
