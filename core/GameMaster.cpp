/*
 * Carries a run from the start button to the lose panel and passes the crowd's movement on to the
 * camera, the light and the progress bar. ClickToStartGame sets the state to INGAME; OnGameOver
 * sets ENDGAME and, after a delay and possibly an interstitial, leads to OpenLosePanel. Several
 * paths can reach that panel, and gameOverPanelPending lets one of them through. OnReset prepares
 * the next run and places the waiting camera last, at the values from which the opening glide
 * begins.
 */
#include "core/GameMaster.h"

#include <algorithm>

#include "battle/BonusLevelController.h"
#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/media/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/CameraController.h"
#include "runner/DirectionalLightController.h"
#include "runner/ItemMapModel.h"
#include "runner/LevelController.h"
#include "runner/ThemesController.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// The generated default name is "UID_" and a number in [kMinGeneratedId, kMaxGeneratedId).
constexpr int kMinGeneratedId = 100000000;
// Both bounds have nine digits, so generated names share one length.
constexpr int kMaxGeneratedId = 999999900;
// Seconds between a game over and the interstitial request.
constexpr double kGameOverDelay = 3.0;
// The progress bar starts this full.
constexpr float kProgressBarStart = 0.1f;

// Display names of the local bot opponents: the first nine serve the random bots in order.
constexpr std::array<std::string_view, GameMaster::kBotNameCount> kBotNames{
    "Oliver",     "Mia",        "Lucas",       "Emma",      "Noah",       "Sofia",       "Leo",
    "Hannah",     "Mateo",      "Nguyen",      "Tanaka",    "Garcia",     "Kowalski",    "Schmidt",
    "Moreau",     "Rossi",      "Silva",       "Okafor",    "xk7qpz",     "J4ck88",      "mrx1092",
    "Qwerty12",   "zz9top",     "kq4m2",       "AAAbbb3",   "Pixel",      "Turbo",       "Rocket",
    "Nova",       "Blaze",      "Comet",       "Vortex",    "Titan",      "SirNapsALot", "CaptainOops",
    "PotatoKing", "NoobMaster", "SnackAttack", "LordOfLag", "SneakyPete", "BananaBoss",  "WaffleWizard",
    "Sgt.Sleepy", "DrDuck",     "MissClick",   "Bob",
};

// Sets the virtual camera's pitch as its local rotation about its x axis.
void SetCameraPitch(engine::VirtualCamera& camera, float pitch) {
    // Yaw and roll are written as zero, so a local turn about the other two axes is dropped.
    camera.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

}  // namespace

GameMaster::GameMaster() {
    // The table is sized by kBotNameCount, so raising that constant without adding names leaves
    // empty names at the end, and too many names do not compile.
    for (int i = 0; i < kBotNameCount; ++i)
        otherName[i] = std::string(kBotNames[i]);
}

void GameMaster::Awake() {
    Instance = this;
    engine::Input::SetMultiTouchEnabled(false);
    // The generated name is stored, so later launches find it and keep the same one.
    if (PlayerPrefsUtil::DefaultName.Get().empty()) {
        const int id = engine::Random::Range(kMinGeneratedId, kMaxGeneratedId);
        PlayerPrefsUtil::DefaultName.Set("UID_" + std::to_string(id));
    }
}

void GameMaster::Start() {
    FrameCamera();
    // The stored value runs the other way round: 0 means that the audio is on.
    isTurnOnAudio = PlayerPrefsUtil::MusicSetting.Get() == 0;
    BindStartButton();
    CheckLogin(0);
}

void GameMaster::OnDestroy() {
    // The comparison keeps an older object's destruction from clearing a pointer that a newer one
    // has already taken over in Awake.
    if (Instance == this) Instance = nullptr;
}

// Maps height divided by width linearly to the camera's z offset and its pitch in play. The lowest
// framed aspect gives -16 and 26, the highest gives -20 and 28, and the middle gives -18 and 27;
// aspects outside the range are clamped to its ends. The two limits must differ, since their
// distance is the divisor.
glm::vec2 GameMaster::FramingForAspect(float aspect) {
    const float a = std::clamp(aspect, kMinFramedAspect, kMaxFramedAspect);
    const float span = kMaxFramedAspect - kMinFramedAspect;
    return {(a - kMaxFramedAspect) * -4.0f / span - 20.0f, (a - kMinFramedAspect) * 2.0f / span + 26.0f};
}

void GameMaster::FrameCamera() {
    // A width of 0 falls back to the lowest framed aspect instead of dividing by zero, which gives
    // -16 and 26.
    const int width = engine::Screen::width();
    const float aspect = width > 0 ? static_cast<float>(engine::Screen::height()) / static_cast<float>(width)
                                   : kMinFramedAspect;
    const glm::vec2 framing = FramingForAspect(aspect);
    camZ = framing.x;
    camAngle = framing.y;
}

void GameMaster::BindStartButton() {
    UIController* ui = uiController.Get();
    engine::GameObject* panel = ui ? ui->panelStart.Get() : nullptr;
    auto* button = panel ? panel->GetComponent<ButtonController>() : nullptr;
    if (!button) {
        engine::Log::Debug("GameMaster: the start panel has no press button; tap to play is unbound");
        return;
    }
    button->CallFunc = [self = engine::Ref<GameMaster>(this)] {
        if (GameMaster* master = self.Get()) master->ClickToStartGame();
    };
}

void GameMaster::ClickToStartGame() {
    UIController* ui = uiController.Get();
    // A second press during a run returns before anything is counted, logged or loaded. ENDGAME
    // does not block a start.
    if ((ui && ui->isWait4NewPlay) || gameStates == GAME_STATES::INGAME) return;
    // A game-over sequence still waiting from the last run would otherwise open its lose panel
    // over the new one.
    gameOverPanelPending = false;
    LogPlayLevel();
    kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::countPlayCurrLevel, 1);

    if (ui && ui->panelStart) ui->panelStart->SetActive(false);
    if (ui) ui->OpenIngameUI();
    gameStates = GAME_STATES::INGAME;
    if (isBonusLevel) {
        if (ui && ui->btnSpawnAlly) ui->btnSpawnAlly->SetActive(true);
    } else {
        StartRoutine(CameraGlide());
    }

    const int level = PlayerPrefsUtil::Level.Get();
    if (auto* ads = kalvo::sdk::AdsHelper::Instance) {
        // Saturating addition keeps the largest int level from overflowing when 1 is added.
        ads->loadFull4ThisTurn(false, SaturatingAdd(level, 1), false, nullptr);
        ads->loadGift4ThisTurn(nullptr);
    }
}

void GameMaster::LogPlayLevel() const {
    const int level = PlayerPrefsUtil::Level.Get();
    int levelType = 0;
    // A stored index below -1 marks an ordinary level. Otherwise the bonus event carries the level
    // before the current one, so level 12 is logged as level_011_play_bonus.
    if (PlayerPrefsUtil::memIdxbonusMap.Get() < -1) {
        kalvo::sdk::FIRhelper::logEvent(engine::Format("level_{0:000}_play", level));
    } else {
        kalvo::sdk::FIRhelper::logEvent(engine::Format("level_{0:000}_play_bonus", SaturatingSub(level, 1)));
        // The type stays 0 for an ordinary level; here it is 2 while isBonusLevel is set and 1
        // when only the stored index points to a bonus map.
        levelType = isBonusLevel ? 2 : 1;
    }
    Myapi::LogEventApi::Instance().logPlayLevel(level, levelType);
    engine::Log::Debug(engine::Format("checkplay: type move={0}", PlayerPrefsUtil::IsMoveFollowATouch.Get()));
}

// Tilts the camera from pitch 10 towards camAngle while lifting it from height 5 towards 14, frame
// by frame for about a second. The camera is fetched anew after each suspension, because it may
// have been destroyed in between, and the glide simply ends if it has.
engine::Routine GameMaster::CameraGlide() {
    {
        // The inner scope keeps these pointers from being used after the first suspension.
        CameraController* camera = cameraController.Get();
        engine::VirtualCamera* virtualCamera = camera ? camera->cinemachineVirtual.Get() : nullptr;
        if (!virtualCamera) co_return;
        virtualCamera->damping = {1.8f, 0.8f, 0.8f};
    }
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        elapsed += engine::Time::deltaTime();
        // With a camAngle of 28, half a second gives 10 + 0.5 × 18 = 19 degrees, and the height
        // below is then 5 + 4.5 = 9.5.
        const float pitch = 10.0f + elapsed * (camAngle - 10.0f);
        if (pitch > camAngle) co_return;
        CameraController* camera = cameraController.Get();
        engine::VirtualCamera* virtualCamera = camera ? camera->cinemachineVirtual.Get() : nullptr;
        if (!virtualCamera) co_return;
        SetCameraPitch(*virtualCamera, pitch);
        // The z offset is carried over, so the distance chosen for the screen's aspect survives
        // the glide.
        virtualCamera->followOffset = {0.0f, 5.0f + 9.0f * elapsed, virtualCamera->followOffset.z};
        co_await engine::NextFrame();
    }
    CameraController* camera = cameraController.Get();
    engine::VirtualCamera* virtualCamera = camera ? camera->cinemachineVirtual.Get() : nullptr;
    if (!virtualCamera) co_return;
    SetCameraPitch(*virtualCamera, camAngle);
    virtualCamera->followOffset = {0.0f, 14.0f, virtualCamera->followOffset.z};
}

void GameMaster::OnAlliesMoving(bool updateProgress, bool boosting) {
    if (CameraController* camera = cameraController.Get()) camera->OnAlliesMoving();
    // The camera follows in either case; without updateProgress the run distance and the bar stay
    // as they are.
    if (!updateProgress) return;
    const float speed =
        boosting ? Utilities::CROWD_BOOSTED_MOVING_SPEED : Utilities::CROWD_STANDARD_MOVING_SPEED;
    // The distance is summed from speed and frame time, not measured from the crowd's position, so
    // it is right only while the crowd moves at these two speeds.
    currentRunDistance += speed * engine::Time::deltaTime();
    UpdateProgressBar();
}

void GameMaster::UpdateProgressBar() {
    UIController* ui = uiController.Get();
    engine::GameObject* bar = ui ? ui->processLevelBar.Get() : nullptr;
    engine::Transform* fillObject = bar ? bar->transform().GetChild(0) : nullptr;
    auto* fill = fillObject ? fillObject->gameObject().GetComponent<engine::Image>() : nullptr;
    // Any absent link from the controller down to the image ends here, and the distance already
    // added is kept for the next update.
    if (!fill) return;
    const LevelController* builder = LevelController::Instance;
    const float mapLength = builder ? builder->mapLength : 0.0f;
    // An unlaid map (length 0) shows the bar's start rather than dividing by zero.
    const float ratio = mapLength > 0.0f ? std::clamp(currentRunDistance / mapLength, 0.0f, 1.0f) : 0.0f;
    // Halfway along the map the bar is filled to 0.5 + 0.1 = 0.6.
    fill->SetFillAmount(ratio + kProgressBarStart);
}

void GameMaster::OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                                 const glm::vec3& newForwardDirection) {
    // Camera and light get the same progress and directions, which keeps the two turning in step.
    if (CameraController* camera = cameraController.Get())
        camera->OnAlliesTurning(currentLerp, fromDirection, newForwardDirection);
    if (DirectionalLightController* light = directionalLightController.Get())
        light->OnAlliesTurning(currentLerp, fromDirection, newForwardDirection);
}

void GameMaster::OnGameOver() {
    if (AudioManager* audio = AudioManager::Instance) audio->Stop("Running");
    gameStates = GAME_STATES::ENDGAME;
    // Set before the sequence starts, because OpenLosePanel does nothing without it.
    gameOverPanelPending = true;
    StartRoutine(GameOverSequence());
}

engine::Routine GameMaster::GameOverSequence() {
    co_await engine::Wait(kGameOverDelay);
    const int level = PlayerPrefsUtil::Level.Get();
    auto* ads = kalvo::sdk::AdsHelper::Instance;
    // A true result leaves the panel to the ad's callback. Without an ads helper, or when no show
    // starts, the panel opens directly below, so the player is not left waiting for a callback.
    const bool shown =
        ads && ads->showFull(false, SaturatingSub(level, 1), "gameOver", true,
                             [self = engine::Ref<GameMaster>(this)](kalvo::sdk::AD_State state) {
                                 if (GameMaster* master = self.Get()) master->OnGameOverAdResult(state);
                             });
    if (!shown) OpenLosePanel();
}

void GameMaster::OnGameOverAdResult(kalvo::sdk::AD_State state) {
    using kalvo::sdk::AD_State;
    // These three states count as the end of the show; the others are ignored, so the panel does
    // not open while the ad is still running.
    if (state == AD_State::AD_SHOW_FAIL || state == AD_State::AD_SHOW_MISS_CB || state == AD_State::AD_CLOSE)
        OpenLosePanel();
}

void GameMaster::OpenLosePanel() {
    // A missing-callback report followed by a late close would otherwise open the panel twice,
    // paying its coins and sending its events twice.
    if (!gameOverPanelPending) return;
    gameOverPanelPending = false;
    engine::Log::Debug("GameMaster: lose panel opened");
    if (UIController* ui = uiController.Get()) ui->OnGameOver();
}

void GameMaster::OnReset() {
    // The sum has to start from zero for each run, or the next run's bar would begin where the
    // last one stopped.
    currentRunDistance = 0.0f;
    gameOverPanelPending = false;
    if (auto* themes = gameObject().GetComponent<ThemesController>()) themes->ResetColorPalette();
    if (CameraController* camera = cameraController.Get()) camera->OnReset();
    if (DirectionalLightController* light = directionalLightController.Get()) light->OnReset();
    if (AlliesController* crowd = alliesController.Get()) crowd->Reset();
    if (AlliesMovement* movement = alliesMovement.Get()) movement->OnReset();
    // Comes after the camera's own reset so that the waiting view is written last.
    setCameraWaitPlay();
}

void GameMaster::setCameraWaitPlay() {
    CameraController* camera = cameraController.Get();
    engine::VirtualCamera* virtualCamera = camera ? camera->cinemachineVirtual.Get() : nullptr;
    if (!virtualCamera) return;
    const LevelController* builder = LevelController::Instance;
    // An absent builder or an empty map list gives null here, which selects the ordinary view
    // below.
    const ItemMapModel* first =
        builder && !builder->listCurr.empty() ? builder->listCurr.front().Get() : nullptr;
    // Both signs are needed: a stored index of -1 or more, and a first map piece that carries the
    // bonus controller. The index alone does not switch the view.
    const bool bonusArena = PlayerPrefsUtil::memIdxbonusMap.Get() >= -1 && first &&
                            first->gameObject().GetComponent<BonusLevelController>() != nullptr;
    if (bonusArena) {
        virtualCamera->damping = {1.8f, 0.8f, 0.8f};
        // The followed target starts at height 30, and BonusCameraMove later brings it down to 5.5
        // and forward from z -25 to 10.
        if (camera->followingTarget) camera->followingTarget->transform().SetPosition({0.0f, 30.0f, -25.0f});
        virtualCamera->transform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
        virtualCamera->fieldOfView = 75.0f;
        virtualCamera->followOffset = {0.0f, 14.0f, -16.0f};
        StartRoutine(BonusCameraMove());
        return;
    }
    virtualCamera->fieldOfView = 60.0f;
    virtualCamera->transform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    // Pitch 10 and height 5 are also the starting values written into CameraGlide, so a change
    // here needs the same change there or the view jumps at the start.
    virtualCamera->followOffset = {0.0f, 5.0f, camZ};
}

engine::Routine GameMaster::BonusCameraMove() {
    // The bonus view holds still for a second before the 3 s move; the target is looked up after
    // the wait because it may have gone by then.
    co_await engine::Wait(1.0);
    CameraController* camera = cameraController.Get();
    engine::GameObject* target = camera ? camera->followingTarget.Get() : nullptr;
    if (target) engine::Tweens::Move(target->transform(), {0.0f, 5.5f, 10.0f}, 3.0f);
}
