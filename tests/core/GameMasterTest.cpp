/*
 * Drives a game-state controller frame by frame inside a crowd scene and checks what it leaves
 * behind: state, camera pose, progress fill, analytics events and log lines. The fixture supplies
 * the scene, the controller, the UI and the captured log; the helpers below add a camera rig and
 * read back the newest event or the camera pitch. Objects the controller binds on its first frame
 * have to exist before the first StepFrames call. Timed behaviour is measured in frames of 0.025
 * s, so 40 frames make one second.
 */
#include "core/GameMaster.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ButtonController.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/input/Screen.h"
#include "engine/media/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "tests/support/CrowdFixture.h"

namespace {

using kalvo::sdk::AD_State;
using kalvo::sdk::PlayerPrefsUtil;
using testing_support::CrowdTest;

// The tests count this line in the captured log to learn how often the panel opened, so it must
// match the logged text.
constexpr char kLosePanelLine[] = "GameMaster: lose panel opened";

class GameMasterTest : public CrowdTest {
protected:
    // The follow camera with its virtual camera and target, wired to the game-state controller.
    engine::VirtualCamera* AddCamera() {
        engine::GameObject* rig = Create("CameraRig");
        auto* camera = rig->AddComponent<CameraController>();
        // The virtual camera hangs under the rig, so the local pitch read by Pitch is relative to
        // the rig.
        auto* virtualCamera =
            Create("VirtualCamera", &rig->transform())->AddComponent<engine::VirtualCamera>();
        camera->cinemachineVirtual = virtualCamera;
        camera->followingTarget = Create("FollowTarget");
        master->cameraController = camera;
        return virtualCamera;
    }

    // The list is static and belongs to the analytics helper, not to this fixture; an empty list
    // gives an empty string instead of reading back() of nothing.
    [[nodiscard]] static std::string LastEvent() {
        const auto& events = kalvo::sdk::FIRhelper::listWaitLog;
        return events.empty() ? "" : events.back().nameevent;
    }

    // Wrapping keeps a small downward or upward tilt comparable as a signed number, whichever way
    // the engine expresses the Euler angle.
    [[nodiscard]] static float Pitch(const engine::VirtualCamera& camera) {
        return engine::WrapAngle180(camera.transform().localEulerAngles().x);
    }
};

TEST(GameMasterFramingTest, AspectIsClampedAndInterpolated) {
    struct Case {
        float aspect;
        float camZ;
        float camAngle;
    };
    // Aspects up to 1.778 keep the first framing and those from 2.1643 the second. 1.97115 is the
    // midpoint of the two, so both results land halfway: z = -18 and angle = 27.
    const Case cases[] = {{1.33f, -16.0f, 26.0f},
                          {1.778f, -16.0f, 26.0f},
                          {2.1643f, -20.0f, 28.0f},
                          {2.5f, -20.0f, 28.0f},
                          {1.97115f, -18.0f, 27.0f}};
    for (const Case& c : cases) {
        const glm::vec2 framing = GameMaster::FramingForAspect(c.aspect);
        EXPECT_NEAR(framing.x, c.camZ, 1e-3f) << c.aspect;
        EXPECT_NEAR(framing.y, c.camAngle, 1e-3f) << c.aspect;
    }
}

TEST_F(GameMasterTest, FirstFrameFramesTheCameraForTheScreen) {
    // 2500 / 1000 gives an aspect of 2.5, beyond the upper bound, so the clamped framing is
    // expected.
    engine::Screen::SetResolution(1000, 2500);
    StepFrames(1);
    EXPECT_NEAR(master->camZ, -20.0f, 1e-4f);
    EXPECT_NEAR(master->camAngle, 28.0f, 1e-4f);
}

TEST_F(GameMasterTest, CreationSetsInstanceAndGeneratesTheDefaultName) {
    EXPECT_EQ(GameMaster::Instance, master);
    const std::string name = PlayerPrefsUtil::DefaultName.Get();
    // Four characters of prefix plus nine digits make 13; the upper bound of the number is
    // exclusive.
    ASSERT_EQ(name.size(), 13u);
    EXPECT_EQ(name.substr(0, 4), "UID_");
    const int id = std::stoi(name.substr(4));
    EXPECT_GE(id, 100000000);
    EXPECT_LT(id, 999999900);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(master->otherName.size(), 46u);
    for (const std::string& bot : master->otherName)
        EXPECT_FALSE(bot.empty());
}

TEST_F(GameMasterTest, SoundSwitchFollowsTheSavedMusicSetting) {
    PlayerPrefsUtil::MusicSetting.Set(1);
    StepFrames(1);
    EXPECT_FALSE(GameMaster::isTurnOnAudio);
    // The flag is static and outlives this test's scene, so it is put back for the tests that run
    // after it in the same process.
    GameMaster::isTurnOnAudio = true;
}

// One way to start a level: the saved bonus state, whether the level is a bonus level with a spawn
// button, and the event name the tap has to send.
struct PlayEventCase {
    int bonusState;
    bool tapToSpawn;
    const char* event;
};

// The fixture already derives from the gtest base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlayEventTest : public GameMasterTest, public testing::WithParamInterface<PlayEventCase> {};

TEST_P(PlayEventTest, TapSendsTheLevelEventAndStartsTheRun) {
    const PlayEventCase& c = GetParam();
    PlayerPrefsUtil::Level.Set(7);
    PlayerPrefsUtil::memIdxbonusMap.Set(c.bonusState);
    master->isBonusLevel = c.tapToSpawn;
    StepFrames(1);
    ui->panelStart = Create("PanelStart");
    ui->btnSpawnAlly = Create("BtnSpawnAlly");
    // The button starts hidden, so finding it active after the tap proves that the tap showed it.
    ui->btnSpawnAlly->SetActive(false);
    master->ClickToStartGame();
    EXPECT_EQ(LastEvent(), c.event);
    EXPECT_EQ(master->gameStates, GAME_STATES::INGAME);
    EXPECT_FALSE(ui->panelStart->activeSelf());
    EXPECT_EQ(ui->btnSpawnAlly->activeSelf(), c.tapToSpawn);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countPlayCurrLevel.Get(), 1);
    EXPECT_TRUE(log.Contains("checkplay: type move=0"));
}

// With Level at 7, state -2 names level 007, while -1 and 0 name level 006 with the bonus suffix:
// the number drops by one and stays padded to three digits.
INSTANTIATE_TEST_SUITE_P(Levels, PlayEventTest,
                         testing::Values(PlayEventCase{-2, false, "level_007_play"},
                                         PlayEventCase{-1, false, "level_006_play_bonus"},
                                         PlayEventCase{0, true, "level_006_play_bonus"}));

// The single entry in the event list covers both refusals: neither the tap made while waiting nor
// the second tap of the run added one.
TEST_F(GameMasterTest, TapIsIgnoredWhileWaitingAfterARebuildOrDuringARun) {
    StepFrames(1);
    ui->isWait4NewPlay = true;
    master->ClickToStartGame();
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);
    ui->isWait4NewPlay = false;
    master->ClickToStartGame();
    master->ClickToStartGame();
    EXPECT_EQ(kalvo::sdk::FIRhelper::listWaitLog.size(), 1u);
}

TEST_F(GameMasterTest, StartPanelButtonIsBoundToTheTapAtTheFirstFrame) {
    // The panel and its button are created before the first frame because that is when the
    // callback is bound. The assertion on CallFunc stops the test before an empty function could
    // be called.
    ui->panelStart = Create("PanelStart");
    auto* button = ui->panelStart->AddComponent<ButtonController>();
    StepFrames(1);
    ASSERT_TRUE(button->CallFunc);
    button->CallFunc();
    EXPECT_EQ(master->gameStates, GAME_STATES::INGAME);
}

TEST_F(GameMasterTest, CameraGlidesToTheRunningPoseInOneSecond) {
    engine::VirtualCamera* camera = AddCamera();
    StepFrames(1);
    master->setCameraWaitPlay();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_NEAR(Pitch(*camera), 10.0f, 1e-4f);
    EXPECT_EQ(camera->followOffset, glm::vec3(0.0f, 5.0f, -16.0f));

    master->ClickToStartGame();
    EXPECT_EQ(camera->damping, glm::vec3(1.8f, 0.8f, 0.8f));
    // One step of 0.025 s covers 0.4 of the 16 degrees between 10 and 26, giving 10.4.
    EXPECT_NEAR(Pitch(*camera), 10.0f + 0.025f * 16.0f, 1e-3f);  // the first step runs at the tap
    // Together with the step made by the tap this is 20 steps, or half a second: pitch 18 and
    // height 9.5.
    StepFrames(19);
    EXPECT_NEAR(Pitch(*camera), 10.0f + 0.5f * 16.0f, 1e-3f);
    EXPECT_NEAR(camera->followOffset.y, 5.0f + 9.0f * 0.5f, 1e-3f);
    // 50 steps in total run past the end of the glide, so the pose must stop at its target instead
    // of overshooting.
    StepFrames(30);
    EXPECT_NEAR(Pitch(*camera), 26.0f, 1e-3f);
    EXPECT_NEAR(camera->followOffset.y, 14.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->followOffset.z, -16.0f);
}

TEST_F(GameMasterTest, ProgressBarStartsAtOneTenthAndIsFullAtNineTenths) {
    ui->processLevelBar = Create("ProcessLevelBar");
    auto* fill = Create("Fill", &ui->processLevelBar->transform())->AddComponent<engine::Image>();
    StepFrames(1);
    LevelController* builder = Builder([](LevelController&) {});
    builder->mapLength = 120.0f;
    master->OnAlliesMoving(false, false);
    EXPECT_FLOAT_EQ(master->currentRunDistance, 0.0f);
    master->OnAlliesMoving(true, false);
    // A normal step adds 0.3 units, and the fill is 0.1 plus the distance over the map length: 0.1
    // + 0.3 / 120 = 0.1025.
    EXPECT_NEAR(fill->fillAmount(), 0.1f + 0.3f / 120.0f, 1e-5f);
    // Counting starts at 1 because one moving step was already made: 360 steps of 0.3 give 108
    // units, nine tenths of 120.
    for (int i = 1; i < 360; ++i)
        master->OnAlliesMoving(true, false);
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 1e-3f);
    master->OnAlliesMoving(true, true);  // boosted: 35.2 units per second
    EXPECT_NEAR(master->currentRunDistance, 108.0f + 0.88f, 1e-2f);
    for (int i = 0; i < 100; ++i)
        master->OnAlliesMoving(true, false);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);  // an image's fill never goes beyond full
}

TEST_F(GameMasterTest, GameOverOpensTheLosePanelThreeSecondsLaterWhenNoAdIsShown) {
    StartRun();
    audio->Play("Running", true);
    master->OnGameOver();
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(AudioCount("Stop", "Running"), 1);
    // Three seconds are 120 frames. The panel must still be closed after 119, and open by 121,
    // which leaves one frame of tolerance.
    StepFrames(119);
    EXPECT_EQ(log.Count(kLosePanelLine), 0);
    StepFrames(2);
    EXPECT_EQ(log.Count(kLosePanelLine), 1);
}

TEST_F(GameMasterTest, LosePanelOpensOncePerGameOverWhateverTheAdCallbacks) {
    StartRun();
    master->OnGameOver();
    // None of these states ends the wait for the ad, so the panel has to stay closed after them.
    for (AD_State ignored : {AD_State::AD_NONE, AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK,
                             AD_State::AD_SHOW, AD_State::AD_REWARD_FAIL, AD_State::AD_REWARD_OK})
        master->OnGameOverAdResult(ignored);
    EXPECT_EQ(log.Count(kLosePanelLine), 0);
    // The scheduler's missing-callback report, then the late close.
    master->OnGameOverAdResult(AD_State::AD_SHOW_MISS_CB);
    master->OnGameOverAdResult(AD_State::AD_CLOSE);
    // 130 frames also outlast the three-second fallback, so a count of 1 shows that neither the
    // second callback nor the timer opened the panel again.
    StepFrames(130);
    EXPECT_EQ(log.Count(kLosePanelLine), 1);
    // The next game over opens it again; a callback after the reset does not.
    master->OnGameOver();
    master->OnGameOverAdResult(AD_State::AD_SHOW_FAIL);
    EXPECT_EQ(log.Count(kLosePanelLine), 2);
    master->OnGameOver();
    // The reset cancels the pending game over, so the close that follows and the expired timer
    // both leave the count at 2.
    master->OnReset();
    master->OnGameOverAdResult(AD_State::AD_CLOSE);
    StepFrames(130);
    EXPECT_EQ(log.Count(kLosePanelLine), 2);
}

TEST_F(GameMasterTest, ResetClearsTheRunAndRebuildsTheCrowd) {
    StartRun();
    engine::VirtualCamera* camera = AddCamera();
    // A second member, a distance and a moved hero give the reset something to undo; afterwards
    // only the hero is left, back at the origin.
    Member({1, 0, 1});
    master->currentRunDistance = 50.0f;
    Hero()->transform().SetPosition({3, 0, 40});
    master->OnReset();
    EXPECT_FLOAT_EQ(master->currentRunDistance, 0.0f);
    ASSERT_EQ(crowd->AlliesCrowd.size(), 1u);
    EXPECT_EQ(Hero()->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(camera->followOffset, glm::vec3(0.0f, 5.0f, master->camZ));
}

}  // namespace
