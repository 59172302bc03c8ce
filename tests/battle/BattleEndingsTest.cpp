// The scripted endings of a castle battle: their waits, the interstitial asked for and the
// end-of-level panel, opened once per ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleEndings.h"
#include "engine/media/VirtualCamera.h"
#include "runner/CameraController.h"
#include "tests/battle/BattleFixture.h"

namespace {

using kalvo::sdk::AD_State;
using kalvo::sdk::AdCallBack;
using testing_support::BattleTest;

struct AdRequest {
    bool isSplash;
    int level;
    std::string place;
    bool ischecknumover;
    double at;
};

class BattleEndingsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        castle->requestInterstitial = [this](bool isSplash, int level, const std::string& place, bool check,
                                             AdCallBack cb) {
            requests.push_back({isSplash, level, place, check, scene->time().time});
            callback = std::move(cb);
            return adShown;
        };
    }

    // Plays the battle to its ending; returns the scene time at which it was decided.
    double Decide() {
        PreBattle();
        BattleStart();
        EXPECT_TRUE(RunToEnding());
        return scene->time().time;
    }

    // Steps until the interstitial is asked for (at most `seconds`).
    void StepUntilAd(double seconds = 15.0) {
        for (int i = 0; i < static_cast<int>(seconds * 32) && requests.empty(); ++i)
            StepFrames(1);
    }

    // Frames until the music `clip` starts, from now.
    int FramesUntilMusic(std::string_view clip, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (AudioCount("Play", clip) > 0) return i;
            StepFrames(1);
        }
        return -1;
    }

    std::vector<AdRequest> requests;
    AdCallBack callback;
    bool adShown = false;
};

struct PauseCase {
    int level;
    int frames;  // frames from the decision to the storming music
};

class WinPauseTest : public BattleEndingsTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(WinPauseTest, AfterABossLevelTheAlliesStandIdleLonger) {
    PlayerPrefsUtil::Level.Set(GetParam().level);
    Army({});
    Decide();
    EXPECT_EQ(FramesUntilMusic("FinishWinApplause"), GetParam().frames);
}

// Winning level 3 makes level 4 (remainder 1): 5 s; winning level 4 makes level 5: 0.25 s.
INSTANTIATE_TEST_SUITE_P(Levels, WinPauseTest, testing::Values(PauseCase{3, 160}, PauseCase{4, 8}));

TEST_F(BattleEndingsTest, ARefusedWinInterstitialOpensThePanelAtOnce) {
    PlayerPrefsUtil::Level.Set(2);
    Soldiers(2);
    Army({});
    const double decided = Decide();
    StepUntilAd();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].isSplash);
    EXPECT_EQ(requests[0].level, 2);  // the advanced level 3, minus 1
    EXPECT_EQ(requests[0].place, "Win");
    EXPECT_TRUE(requests[0].ischecknumover);
    // 0.25 + 20 / 12 − 0.3 + 1 + 2 + 0.25 + 5 seconds, each wait ending on a frame.
    EXPECT_NEAR(requests[0].at - decided, 9.8667, 4.0 / 32.0);
    EXPECT_EQ(castle->endPanelsOpened(), 1);
    EXPECT_TRUE(ui->winPanel == nullptr || ui->winPanel->activeSelf());
    // The storming ended with the gate blown and the hero dancing on the castle.
    EXPECT_FALSE(castle->gate->activeSelf());
    EXPECT_TRUE(castle->gateExplosion->activeSelf());
    const glm::vec3 hero = Allies()[0]->transform().position();
    EXPECT_NEAR(glm::distance(hero, castle->heroDanceAnchor->transform().position()), 0.0f, 1e-3f);
}

TEST_F(BattleEndingsTest, AShownInterstitialOpensThePanelOnceOnMissedCallbackOrClose) {
    adShown = true;
    Army({});
    Decide();
    StepUntilAd();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(castle->endPanelsOpened(), 0);
    callback(AD_State::AD_SHOW);
    EXPECT_EQ(castle->endPanelsOpened(), 0);
    callback(AD_State::AD_SHOW_MISS_CB);
    EXPECT_EQ(castle->endPanelsOpened(), 1);
    callback(AD_State::AD_CLOSE);  // the late close of the same interstitial
    EXPECT_EQ(castle->endPanelsOpened(), 1);
}

struct AdStateCase {
    AD_State state;
    bool opens;
};

class LoseAdStateTest : public BattleEndingsTest, public testing::WithParamInterface<AdStateCase> {};

TEST_P(LoseAdStateTest, OnlyFailureMissedCallbackAndCloseOpenTheLosePanel) {
    castle->OnLoseInterstitialDone(GetParam().state);
    EXPECT_EQ(castle->endPanelsOpened(), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, LoseAdStateTest,
    testing::Values(AdStateCase{AD_State::AD_SHOW_FAIL, true}, AdStateCase{AD_State::AD_SHOW_MISS_CB, true},
                    AdStateCase{AD_State::AD_CLOSE, true}, AdStateCase{AD_State::AD_SHOW, false},
                    AdStateCase{AD_State::AD_LOAD_OK, false}, AdStateCase{AD_State::AD_REWARD_OK, false}));

TEST_F(BattleEndingsTest, TheLossInterstitialFollowsTheEnemiesDanceWithTheLevelNotAdvanced) {
    PlayerPrefsUtil::Level.Set(5);
    Troopers(3, {0, 500, 500, 1});
    const double decided = Decide();
    StepUntilAd();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, 4);
    EXPECT_EQ(requests[0].place, "Lose");
    EXPECT_NEAR(requests[0].at - decided, 4.6, 3.0 / 32.0);
    EXPECT_EQ(castle->endPanelsOpened(), 1);
    // Every survivor turned to the camera (back along +z).
    for (BaseEnemyObj* enemy : Enemies())
        EXPECT_NEAR(enemy->transform().forward().z, -1.0f, 1e-3f);
}

TEST_F(BattleEndingsTest, TheWinInterstitialWaitIsShorterOnSomeLaterLevels) {
    EXPECT_EQ(BattleEndings::WinAdWait(6), 5.0);
    Script({40, 41, 99, 0});
    EXPECT_EQ(BattleEndings::WinAdWait(7), 5.0);
    EXPECT_EQ(BattleEndings::WinAdWait(7), 4.0);
    EXPECT_EQ(BattleEndings::WinAdWait(20), 4.0);
    EXPECT_EQ(BattleEndings::WinAdWait(20), 5.0);
}

TEST_F(BattleEndingsTest, FollowingTheEnemiesDanceMovesTheCameraDownAndCloserInTwoSeconds) {
    engine::GameObject* rig = Create("CameraRig");
    auto* camera = rig->AddComponent<engine::VirtualCamera>();
    camera->followOffset = {0.0f, 14.0f, -16.0f};
    rig->transform().SetLocalEulerAngles({350.0f, 0.0f, 0.0f});  // a pitch of −10
    auto* controller = rig->AddComponent<CameraController>();
    controller->cinemachineVirtual = camera;
    castle->cameraController = controller;
    castle->StartRoutine(BattleEndings::followenemyDance(*castle));
    StepFrames(32);  // half way
    EXPECT_NEAR(camera->followOffset.y, 7.0f, 1e-3f);
    EXPECT_NEAR(camera->followOffset.z, -11.5f, 1e-3f);
    EXPECT_NEAR(rig->transform().localEulerAngles().x, 0.0f, 1e-2f);
    StepFrames(40);
    EXPECT_NEAR(camera->followOffset.y, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->followOffset.z, -7.0f, 1e-4f);
    EXPECT_NEAR(rig->transform().localEulerAngles().x, 10.0f, 1e-2f);
    EXPECT_FLOAT_EQ(camera->followOffset.x, 0.0f);
}

}  // namespace
