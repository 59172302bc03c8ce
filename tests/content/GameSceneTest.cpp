// The game's one scene: every controller wired, the panels' buttons found and pressed by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/BloodFXDelayer.h"
#include "battle/BulletType.h"
#include "battle/EndgameController.h"
#include "battle/EndgameDetector.h"
#include "battle/PoolEnemy.h"
#include "battle/PoolingBullet.h"
#include "content/effects/EffectsContent.h"
#include "content/scene/GameScene.h"
#include "content/scene/Panels.h"
#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/KeyDisplay.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/UIController.h"
#include "core/UiForAndroid.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "platform/CallJournal.h"
#include "platform/Services.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// Adds one step to the shared fixture: the scene is built during SetUp, with no frame stepped in
// this class. Checks placed before a test's first StepFrames therefore read what the build itself
// wired, and checks after it read what the first frame set up.
class GameSceneTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        // The base set-up has to come before Build, because the scene is built on what the base
        // fixture prepares.
        testing_support::GameSceneTest::SetUp();
        Build();
    }
};

// No frame is stepped here, so each reference must already be set by the build. A controller that
// found its partner only on its first frame would fail.
TEST_F(GameSceneTest, EveryControllerHasItsReferences) {
    GameMaster* master = game.master.Get();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(GameMaster::Instance, master);
    EXPECT_EQ(master->uiController.Get(), game.ui.Get());
    EXPECT_EQ(master->alliesController.Get(), game.crowd.Get());
    EXPECT_EQ(master->alliesMovement.Get(), game.movement.Get());
    EXPECT_EQ(master->cameraController.Get(), game.camera.Get());
    EXPECT_TRUE(master->directionalLightController);
    EXPECT_TRUE(master->posCoinUI);
    EXPECT_EQ(game.builder->alliesController.Get(), game.crowd.Get());
    EXPECT_EQ(game.stats->uIController.Get(), game.ui.Get());
    EXPECT_EQ(LevelController::Instance, game.builder.Get());
    EXPECT_EQ(PlayerStats::Instance, game.stats.Get());
    // An ASSERT, because the next two lines go through the camera; a missing one ends the test
    // instead of dereferencing null.
    ASSERT_TRUE(game.ui->mainCamera);
    EXPECT_TRUE(game.ui->mainCamera->CompareTag("MainCamera"));
    // The camera is looked up by position, so BaseCamera has to stay the first child; another
    // child put before it breaks this check.
    EXPECT_EQ(game.ui->mainCamera->transform().GetChild(0)->gameObject().name(), "BaseCamera");
}

TEST_F(GameSceneTest, TheCastleBattleHasItsPoolDispatcherAndDressedCastle) {
    ASSERT_TRUE(game.enemyPool);
    ASSERT_TRUE(game.endgame);
    EXPECT_EQ(EndgameController::Instance, game.endgame.Get());
    EXPECT_NE(game.master->gameObject().GetComponent<BloodFXDelayer>(), nullptr);
    // The pool's Instance and the current battle are read only after this frame, while the pool
    // object and the endgame controller are already expected from the build.
    StepFrames(1);
    EXPECT_EQ(PoolEnemy::Instance, game.enemyPool.Get());
    ASSERT_TRUE(game.builder->currBattle);
    EXPECT_EQ(game.endgame->battleController.Get(), game.builder->currBattle.Get());
    int first = 0;
    int second = 0;
    for (EndgameDetector* detector :
         game.builder->currBattle->gameObject().GetComponentsInChildren<EndgameDetector>()) {
        // The flag picks which counter goes up. One detector of each kind gives 1 and 1; two
        // detectors with the flag set would give 2 and 0 and fail both checks below.
        ++(detector->prebattleTrigger ? first : second);
        // GetComponent looks on the detector's own object, so a box on a parent or child does not
        // count.
        EXPECT_NE(detector->gameObject().GetComponent<engine::BoxCollider>(), nullptr);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(GameSceneTest, ThePhoneFittingHasTheHudAndTheSplash) {
    auto* fitter = game.canvas->GetComponent<UiForAndroid>();
    ASSERT_NE(fitter, nullptr);
    // The list holds the addresses of the fitter's reference members, so they must share one type
    // for the braced list to compile. A new member of another type needs its own check.
    for (const auto* rect :
         {&fitter->groupBtUpdate, &fitter->tuttran, &fitter->ingameKeys, &fitter->ingameSlidebar,
          &fitter->txtlevel, &fitter->imgCoin, &fitter->diamondText, &fitter->posCoin4Ani, &fitter->btsetting,
          &fitter->engame, &fitter->bgbanner})
        EXPECT_TRUE(*rect);
    EXPECT_EQ(fitter->backBtn.size(), game.ui->backToMenuButton.size());
    ASSERT_TRUE(fitter->splash);
    // The splash must be up after the first frame and gone 90 frames later, so both its appearance
    // and its time limit are covered.
    StepFrames(1);
    EXPECT_TRUE(Shown(fitter->splash));
    StepFrames(90);  // past its two seconds
    EXPECT_FALSE(Shown(fitter->splash));
    // The key row stays inside the in-game HUD, which keeps the banner's strip free at its top.
    EXPECT_LT(fitter->ingameKeys->sizeDelta().y, 0.0f);
    // The first key icon hangs in a row, and the row hangs in ingameKeys: two parent steps lead
    // from the icon to the fitted object. An extra container between them breaks the comparison.
    EXPECT_EQ(game.ui->keysDisplay[0]->transform().parent()->parent(), &fitter->ingameKeys->transform());
}

TEST_F(GameSceneTest, EveryScreenAndButtonOfTheSwitcherIsSet) {
    const UIController& ui = *game.ui;
    // Each entry pairs a label for the failure message with the address of the member, not a copy
    // of it. A new screen of the switcher has to be added by hand, since nothing here finds
    // members by itself.
    const std::vector<std::pair<std::string, const engine::Ref<engine::GameObject>*>> screens = {
        {"settingOption", &ui.settingOption},
        {"endgamePanel", &ui.endgamePanel},
        {"ingameUI", &ui.ingameUI},
        {"menuUI", &ui.menuUI},
        {"winPanel", &ui.winPanel},
        {"losePanel", &ui.losePanel},
        {"bonusGiftPanel", &ui.bonusGiftPanel},
        {"surpriseGift", &ui.surpriseGift},
        {"chestRewardPanel", &ui.chestRewardPanel},
        {"notifFightPanel", &ui.notifFightPanel},
        {"ShopPanel", &ui.ShopPanel},
        {"panelWeaponPack", &ui.panelWeaponPack},
        {"buildingPanel", &ui.buildingPanel},
        {"tutorialBuilding", &ui.tutorialBuilding},
        {"notifAttackPanel", &ui.notifAttackPanel},
        {"popupConnection", &ui.popupConnection},
        {"historyPanel", &ui.historyPanel},
        {"halloweenGiftPopup", &ui.halloweenGiftPopup},
        {"tutorial", &ui.tutorial},
        {"tutorialBonusLevel", &ui.tutorialBonusLevel},
        {"panelStart", &ui.panelStart},
        {"processLevelBar", &ui.processLevelBar},
        {"levelDisplay", &ui.levelDisplay},
        {"notifIcon", &ui.notifIcon},
        {"upgradeATKbuttonDisable", &ui.upgradeATKbuttonDisable},
        {"upgradeDEFbuttonDisable", &ui.upgradeDEFbuttonDisable},
        {"upgradeCoinbuttonDisable", &ui.upgradeCoinbuttonDisable},
        {"notificationUpgradeATK", &ui.notificationUpgradeATK},
        {"upgradeATKFX", &ui.upgradeATKFX},
    };
    // EXPECT lets the loop go on after a failure, so one run names each missing screen.
    for (const auto& [name, ref] : screens)
        EXPECT_TRUE(*ref) << name;
    // panelStart stands in both tables: it is a screen that is shown and hidden, and also the
    // surface that takes the tap to play, so it needs a ButtonController too.
    const std::vector<std::pair<std::string, const engine::Ref<engine::GameObject>*>> buttons = {
        {"settingButton", &ui.settingButton},
        {"continueBtn", &ui.continueBtn},
        {"noThanksBtn", &ui.noThanksBtn},
        {"btOtherGame", &ui.btOtherGame},
        {"openShopBtn", &ui.openShopBtn},
        {"noADsButton", &ui.noADsButton},
        {"btnSpawnAlly", &ui.btnSpawnAlly},
        {"btRestore", &ui.btRestore},
        {"packWeaponBtn", &ui.packWeaponBtn},
        {"closePopupConnectionBtn", &ui.closePopupConnectionBtn},
        {"closeNotif", &ui.closeNotif},
        {"upgradeATKbutton", &ui.upgradeATKbutton},
        {"upgradeDEFbutton", &ui.upgradeDEFbutton},
        {"upgradeCoinHavest", &ui.upgradeCoinHavest},
        {"panelStart", &ui.panelStart},
    };
    for (const auto& [name, ref] : buttons) {
        // The next line dereferences the button, so the first missing one ends the whole test,
        // unlike the screens above.
        ASSERT_TRUE(*ref) << name;
        EXPECT_NE((*ref)->GetComponent<ButtonController>(), nullptr) << name;
    }
    for (const auto* list : {&ui.backToMenuButtonWithCheck, &ui.backToMenuButton, &ui.openBuildingBtn,
                             &ui.attackOtherPlayerBtn}) {
        // Without this, an empty list would pass, because the inner loop would have nothing to
        // check.
        EXPECT_FALSE(list->empty());
        for (const auto& button : *list)
            EXPECT_TRUE(button && button->GetComponent<ButtonController>());
    }
    for (const auto& key : ui.keysDisplay)
        EXPECT_TRUE(key && key->GetComponent<KeyDisplay>());
    EXPECT_TRUE(ui.coinDisplay && ui.diamondDisplay && ui.popupManager);
    // The result panel's skip button and title are found by name.
    EXPECT_EQ(ui.noThanksBtn->name(), content::panels::kSkipButton);
    // Find starts at the win panel, so the title has to stay at that path below it; the result
    // panel tests show and hide it through the same constant.
    EXPECT_NE(ui.winPanel->transform().Find(content::panels::kWinTitle), nullptr);
}

TEST_F(GameSceneTest, TheFirstFrameOpensTheMenuOnALaidLevelAndATapStartsIt) {
    StepFrames(1);
    EXPECT_EQ(game.master->gameStates, GAME_STATES::MENU);
    EXPECT_TRUE(Shown(game.ui->menuUI));
    EXPECT_TRUE(Shown(game.ui->panelStart));
    EXPECT_FALSE(Shown(game.ui->ingameUI));
    EXPECT_FALSE(game.builder->listCurr.empty());
    EXPECT_TRUE(game.builder->currBattle);
    // The crowd starts with the hero alone. This is an ASSERT because front() is used further down
    // and must not be called on an empty list.
    ASSERT_EQ(game.crowd->AlliesCrowd.size(), 1u);

    // Tap to play and hold: the press button acts on the touch, the crowd runs while held.
    finger->Press({540.0f, 960.0f});
    // The finger is never released in this test, so this frame both starts the game and leaves the
    // touch held for the ten frames below.
    StepFrames(1);
    EXPECT_EQ(game.master->gameStates, GAME_STATES::INGAME);
    EXPECT_FALSE(Shown(game.ui->panelStart));
    EXPECT_TRUE(Shown(game.ui->ingameUI));
    // The position is taken after the start frame, so the comparison measures the held run alone.
    // Forward is the direction of growing z.
    const float z = game.crowd->AlliesCrowd.front()->transform().position().z;
    StepFrames(10);
    EXPECT_GT(game.crowd->AlliesCrowd.front()->transform().position().z, z);
}

TEST_F(GameSceneTest, TheFirstFixedMapCarriesSoldiersToGather) {
    StepFrames(1);
    int soldiers = 0;
    // An object counts once, and only when it is active through all its parents and has a collider
    // on itself or below. A tagged soldier without a collider could not be touched by the crowd.
    for (engine::GameObject* object : scene->FindGameObjectsWithTag("NeutralChar"))
        if (object->activeInHierarchy() && object->GetComponentInChildren<engine::Collider>()) ++soldiers;
    EXPECT_GT(soldiers, 0);
}

TEST_F(GameSceneTest, TheHeroAndEverySoldierCarryAFighterRecord) {
    StepFrames(1);
    ASSERT_TRUE(game.crowd);
    // Empty slots are skipped rather than reported; the test is about the members that exist.
    for (const auto& member : game.crowd->AlliesCrowd) {
        if (member) {
            EXPECT_NE(member->GetComponent<BaseEnemyObj>(), nullptr) << member->name();
        }
    }
    for (engine::GameObject* object : scene->FindGameObjectsWithTag("NeutralChar"))
        EXPECT_NE(object->GetComponent<BaseEnemyObj>(), nullptr) << object->name();
}

// Records the layers of the colliders its object touches.
class TouchedLayers final : public engine::Component {
public:
    // Each contact adds an entry, so one layer can appear several times. That is why the test
    // counts entries of a layer instead of comparing the whole list.
    void OnTriggerEnter(engine::Collider& other) override { layers.push_back(other.gameObject().layer()); }
    std::vector<int> layers;
};

// Two shots are spawned at one point inside the hero, differing only in their layer. The enemy's
// shot is the control: it proves that a shot at this place does meet the hit box, so the silence
// of the crowd's own shot comes from the layers and not from a miss.
TEST_F(GameSceneTest, TheCrowdsOwnShotsPassThroughTheCrowd) {
    StepFrames(1);
    ASSERT_TRUE(game.crowd && PoolingBullet::Instance);
    // Indexing an empty crowd would be undefined, so emptiness is turned into a null that the
    // ASSERT below reports.
    engine::GameObject* hero = game.crowd->AlliesCrowd.empty() ? nullptr : game.crowd->AlliesCrowd[0].Get();
    ASSERT_NE(hero, nullptr);
    const glm::vec3 chest = hero->transform().position() + glm::vec3(0, 1, 0);
    engine::GameObject* shot =
        PoolingBullet::Instance->SpawnBullet(chest, nullptr, content::effects::kAllyBulletLayer, {0, 0, 0},
                                             BulletMoveType::Straight, BulletPoolType::Normal);
    ASSERT_NE(shot, nullptr);
    // The recorder is attached before the next frame is stepped, so it is in place when the
    // contacts of that frame are reported.
    auto* touched = shot->AddComponent<TouchedLayers>();
    engine::GameObject* enemyShot =
        PoolingBullet::Instance->SpawnBullet(chest, nullptr, content::effects::kEnemyBulletLayer, {0, 0, 0},
                                             BulletMoveType::Straight, BulletPoolType::Normal);
    ASSERT_NE(enemyShot, nullptr);
    StepFrames(1);
    // The layers are read by child order: the first child carries the character's layer and the
    // second the hit box's. Reordering the hero's children would make the counts below look at the
    // wrong layers.
    const int character = hero->transform().GetChild(0)->gameObject().layer();
    const int hitBox = hero->transform().GetChild(1)->gameObject().layer();
    EXPECT_EQ(std::count(touched->layers.begin(), touched->layers.end(), character), 0);
    EXPECT_EQ(std::count(touched->layers.begin(), touched->layers.end(), hitBox), 0);
    // An enemy's shot still reaches the hero's hit box, which sends it back to its pool.
    EXPECT_FALSE(enemyShot->activeSelf());
}

TEST_F(GameSceneTest, AResultIsAnsweredThroughTheNamedButtonsBackToANewLevel) {
    StepFrames(1);
    // The arguments are the win flag and the bonus flag. A plain win leads from the result panel
    // through the gift panel to the menu, and the rest of the test answers each panel in that
    // order.
    game.ui->OpenEndGamePanel(true, false);
    StepFrames(1);
    ASSERT_TRUE(Shown(game.ui->winPanel));
    // The skip button comes 2 s after the 1.2 s fade; the gift's continue after its bar has filled.
    EXPECT_FALSE(Shown(game.ui->noThanksBtn));
    // 1.2 s of fade and 2 s of delay make 3.2 s, so 3.25 s leaves a margin of 0.05 s before the
    // button is tapped. Lengthening either time needs a longer wait here.
    scene->StepSeconds(3.25);
    Tap("winPanel/skipButton");
    EXPECT_FALSE(Shown(game.ui->winPanel));
    ASSERT_TRUE(Shown(game.ui->bonusGiftPanel));
    scene->StepSeconds(1.6);
    Tap("bonusGiftPanel/continueButton");
    EXPECT_FALSE(Shown(game.ui->bonusGiftPanel));
    EXPECT_TRUE(Shown(game.ui->menuUI));
    EXPECT_TRUE(game.ui->isWait4NewPlay);  // the level was rebuilt
    // The flag marks a rebuilt level that is not ready yet. It is still set right after the tap
    // and must clear within these ten frames.
    StepFrames(10);
    EXPECT_FALSE(game.ui->isWait4NewPlay);
    EXPECT_TRUE(Shown(game.ui->panelStart));
}

TEST_F(GameSceneTest, AResultWithThreeKeysLeadsThroughTheGiftAndTheChestRoomToTheMenuOnce) {
    StepFrames(1);
    // Three keys are what turns the way back to the menu into a visit to the chest room; the
    // previous test, which sets none, goes straight from the gift to the menu.
    game.stats->currentKeys = 3;
    // The coins are read before the panel opens, because the reward is paid at the opening and not
    // when a button is tapped.
    const int coins = game.stats->currentCoins;
    game.ui->OpenEndGamePanel(true, false);
    EXPECT_GT(game.stats->currentCoins, coins);
    scene->StepSeconds(3.25);
    Tap("winPanel/skipButton");
    scene->StepSeconds(1.6);
    Tap("bonusGiftPanel/continueButton");
    ASSERT_TRUE(Shown(game.ui->chestRewardPanel));
    EXPECT_FALSE(Shown(game.ui->menuUI));
    // The keys are taken as soon as the room opens, before a chest is tapped, so leaving early
    // could not keep them for a second visit.
    EXPECT_EQ(game.stats->currentKeys, 0);
    scene->StepSeconds(2.0);
    // One tap for each of the three keys, on Chest0, Chest1 and Chest2.
    for (int i = 0; i < 3; ++i)
        Tap("Chests/Chest" + std::to_string(i));
    // The stored counter is checked as well as the one in memory: a stored 3 left behind would
    // bring the keys back at the next launch.
    EXPECT_EQ(PlayerPrefsUtil::CurrentKeyPlayer.Get(), 0);
    Tap("chestRewardPanel/skipButton");
    EXPECT_FALSE(Shown(game.ui->chestRewardPanel));
    EXPECT_TRUE(Shown(game.ui->menuUI));
    EXPECT_TRUE(game.ui->isWait4NewPlay);  // the level was rebuilt, once
    // Ten more frames give a room that was wrongly queued a second time the chance to show itself.
    StepFrames(10);
    EXPECT_FALSE(Shown(game.ui->chestRewardPanel));
    EXPECT_TRUE(Shown(game.ui->panelStart));
}

TEST_F(GameSceneTest, APickedUpBoxComesBeforeTheChestRoomWhichComesBeforeTheMenu) {
    StepFrames(1);
    // The box and the keys are both pending when the level ends, so the test can tell their order:
    // the box's panel first, then the chest room, then the menu.
    game.stats->currentKeys = 3;
    game.stats->currentSurpriseGift = 1;
    game.ui->OnGameOver();
    StepFrames(1);
    Tap("losePanel/continueButton");
    ASSERT_TRUE(Shown(game.ui->surpriseGift));
    scene->StepSeconds(2.1);
    Tap("surpriseGift/skipButton");
    ASSERT_TRUE(Shown(game.ui->chestRewardPanel));
    scene->StepSeconds(2.0);
    for (int i = 0; i < 3; ++i)
        Tap("Chests/Chest" + std::to_string(i));
    Tap("chestRewardPanel/skipButton");
    EXPECT_TRUE(Shown(game.ui->menuUI));
    EXPECT_FALSE(Shown(game.ui->surpriseGift));
}

TEST_F(GameSceneTest, TheLosePanelAndTheMenuScreensLeadBackToTheMenu) {
    StepFrames(1);
    game.ui->OnGameOver();
    StepFrames(1);
    Tap("losePanel/continueButton");
    EXPECT_FALSE(Shown(game.ui->losePanel));
    EXPECT_TRUE(Shown(game.ui->menuUI));

    // The level is rebuilt after the lose panel; these frames let it settle before the menu's
    // buttons are tapped.
    StepFrames(10);
    Tap("MainMenu/settingButton");
    ASSERT_TRUE(Shown(game.ui->settingOption));
    EXPECT_FALSE(Shown(game.ui->menuUI));
    Tap("settingOption/backToMenuButton");
    EXPECT_FALSE(Shown(game.ui->settingOption));
    EXPECT_TRUE(Shown(game.ui->menuUI));

    Tap("MainMenu/openShopBtn");
    ASSERT_TRUE(Shown(game.ui->ShopPanel));
    StepFrames(25);  // the back button shows 0.5 s after the shop opens
    Tap("ShopPanel/backToMenuButton");
    EXPECT_TRUE(Shown(game.ui->menuUI));
}

TEST_F(GameSceneTest, TheRemoveAdsPopupClosesWithItsButton) {
    StepFrames(1);
    game.popups->ShowPopUp(1);
    StepFrames(1);
    // current doubles as the sign that a popup is open: it is set after ShowPopUp and must be
    // empty again one frame after the close button.
    ASSERT_TRUE(game.popups->current);
    Tap(std::string(content::panels::kCloseButton));
    StepFrames(1);
    EXPECT_FALSE(game.popups->current);
}

TEST_F(GameSceneTest, AnAttackUpgradeIsReportedForAttributionWithTheScenesToken) {
    StepFrames(1);
    // Enough coins that the upgrade's price cannot be the reason for a missing report.
    game.stats->AddCoins(100000);
    const auto upgrades = [this] {
        int count = 0;
        // The call name, the token and the upgrade kind must all match. Other tracked events, or
        // another upgrade, therefore do not raise the count.
        for (const platform::JournalEntry& entry : services.journal->Entries())
            if (entry.call == "trackEvent" && entry.args.find("token=upgr4d") != std::string::npos &&
                entry.args.find("upgrade=atk") != std::string::npos)
                ++count;
        return count;
    };
    game.stats->UpgradeATK();
    EXPECT_EQ(upgrades(), 1);
}

TEST_F(GameSceneTest, CoinsAndTheirEarningsCounterStopAtTheIntRange) {
    StepFrames(1);
    // Adding the largest int to a balance of zero or more already reaches the ceiling. The further
    // 10 would overflow a signed int unless the sum is limited, so both the balance and the
    // earnings counter must stay at 2147483647.
    game.stats->AddCoins(std::numeric_limits<int>::max());
    game.stats->AddCoins(10);
    EXPECT_EQ(game.stats->currentCoins, std::numeric_limits<int>::max());
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::totalEarnMoney.Get(), std::numeric_limits<int>::max());
}

TEST_F(GameSceneTest, ACrowdLostOnTheTrackOpensTheLosePanelOnceAfterThreeSeconds) {
    StepFrames(1);
    finger->Press({540.0f, 960.0f});
    StepFrames(2);
    ASSERT_EQ(game.master->gameStates, GAME_STATES::INGAME);
    // Counts journal entries by exact call name and by a piece of their arguments, so it can serve
    // both the log events and the tracked events below.
    const auto count = [this](const std::string& call, const std::string& text) {
        int found = 0;
        for (const platform::JournalEntry& entry : services.journal->Entries())
            if (entry.call == call && entry.args.find(text) != std::string::npos) ++found;
        return found;
    };
    // The loop ends only because KillAnAlly takes the member out of the crowd at once. A removal
    // put off to the next frame would make it spin forever, as no frame is stepped inside.
    while (!game.crowd->AlliesCrowd.empty())
        game.crowd->KillAnAlly(game.crowd->AlliesCrowd.back().Get());
    finger->Release();
    // The state changes with the last death itself, before a further frame; only the panel waits.
    EXPECT_EQ(game.master->gameStates, GAME_STATES::ENDGAME);
    StepFrames(110);  // under three seconds
    EXPECT_FALSE(Shown(game.ui->losePanel));
    StepFrames(20 + 40);
    ASSERT_TRUE(Shown(game.ui->losePanel));
    // A long stretch after the panel is up, so that a second opening or a second report would show
    // in the counts, which must stay at 1.
    StepFrames(200);
    EXPECT_EQ(count("logEvent", "level_001_dead"), 1);
    EXPECT_EQ(count("trackEvent", "reason=dead"), 1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::levelLose.Get(), 1);
    EXPECT_EQ(game.builder->stateEndGame4Next, 0);
}

}  // namespace
