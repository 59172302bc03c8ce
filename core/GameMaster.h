#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "base/InfoOtherPlayer.h"
#include "core/GameStates.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AlliesController;
class AlliesMovement;
class CameraController;
class DirectionalLightController;
class UIController;

namespace Myapi {
struct ApiResultOb;
struct GetListRevengeResult;
struct GetOtherResultOb;
struct LoginResultOb;
}  // namespace Myapi

// The game-state controller of the single scene: the state of the current run, the references
// through which other subsystems reach the crowd, the follow camera and the light, and the run's own
// steps (camera framing at the first frame, the tap to play, the progress bar, forwarding turns,
// the game over on the track, the reset and the waiting camera pose). Also holds the server login
// state and the last conquest's fields. Exactly one object; other subsystems read and write its
// public fields directly. Main thread only.
class GameMaster final : public engine::Component {
public:
    // Aspect ratios (height / width) between which the camera framing is interpolated.
    static constexpr float kMinFramedAspect = 1.778f;
    static constexpr float kMaxFramedAspect = 2.1643f;
    // Number of display names of local bot opponents.
    static constexpr int kBotNameCount = 46;

    // The scene's game-state controller: set in Awake, cleared in OnDestroy.
    static inline GameMaster* Instance = nullptr;
    // True while the base panel is shown (set and read by the base screen).
    static inline bool isOnMenu = false;
    // The global sound switch, from the saved sound setting (on while `MusicSetting` is 0): while
    // false, `AudioManager` ignores new requests; sounds already started go on.
    static inline bool isTurnOnAudio = true;

    // ---- Configured scene references.
    engine::Ref<UIController> uiController;
    engine::Ref<AlliesController> alliesController;
    engine::Ref<AlliesMovement> alliesMovement;
    engine::Ref<CameraController> cameraController;
    engine::Ref<DirectionalLightController> directionalLightController;

    // ---- State of the run.
    GAME_STATES gameStates = GAME_STATES::MENU;
    INGAME_STATES ingameStates = INGAME_STATES::USUAL_BEHAVIOR;
    ENDGAME_STATES endgameStates = ENDGAME_STATES::PRE_BATTLE;
    // Server login: 0 not logged in, 2 under way, 1 logged in, -1 the last login failed.
    int statusLogin = 0;
    // Pending after-login job bits 1, 2, 4, 8.
    int statusWorkAfterLogin = 0;
    // A tap-to-spawn bonus level is being played (set by the level builder).
    bool isBonusLevel = false;
    // Follow-offset depth of the waiting camera and pitch of the running camera (degrees); replaced
    // by the camera framing at the first frame.
    float camZ = -16.0f;
    float camAngle = 26.0f;
    // Screen positions of the coin and diamond counters, targets of flying coins (configured).
    engine::Ref<engine::GameObject> posCoinUI;
    engine::Ref<engine::GameObject> posDiamonUI;
    // An outfit may still be granted as surprise gift before the next menu.
    bool canOpenGift = false;
    // Opponents offered for an attack.
    std::vector<InfoOtherPlayer> listEnemy;
    // The last conquest: opponent id, coins taken, opponent's coins, opponent's attack after the
    // battle, winner's id, defenders lost.
    std::string otherUserId;
    int otherCoinLost = 0;
    int otherCoin = 0;
    int otherAttackAfterBattle = 0;
    std::string useridWin;
    int otherDefendLost = 0;
    // Display names of local bot opponents.
    std::array<std::string, kBotNameCount> otherName;
    // Distance run in this level, world units, for the progress bar.
    float currentRunDistance = 0.0f;

    GameMaster();

    // The tap that starts a level; ignored while the screen router waits after a rebuild or while a
    // run is on.
    void ClickToStartGame();
    // Every frame of the run (from the crowd movement): forwards to the camera, then advances the
    // progress bar when `updateProgress`, at the boosted speed while `boosting`.
    void OnAlliesMoving(bool updateProgress, bool boosting);
    // Every frame of a turn (from the centre member): passes the values to the camera, then the light.
    void OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                         const glm::vec3& newForwardDirection);
    // The crowd's last member died on the track: stops the music, ENDGAME, and 3 s later the
    // interstitial or the lose panel. The lose panel opens at most once per game over.
    void OnGameOver();
    // The interstitial's answer after a game over: states 3, 5 and 8 open the lose panel (once per
    // game over); other states change nothing.
    void OnGameOverAdResult(kalvo::sdk::AD_State state);
    // Before the next level (after it is built): clears the run, resets theme, camera, light, crowd
    // and movement, then the waiting camera pose.
    void OnReset();
    // The camera pose while the game waits for the tap to play (bonus arena or normal level).
    void setCameraWaitPlay();

    // ---- Server login and after-login jobs (GameMasterLogin.cpp). Job bits: 1 upload the base, 2
    // load opponents, 4 send a conquest result, 8 load the revenge list. A job already in flight is
    // not sent again: asked for meanwhile, it is sent once more after its answer.
    static constexpr int kJobUploadBase = 1;
    static constexpr int kJobOpponents = 2;
    static constexpr int kJobConquest = 4;
    static constexpr int kJobRevenge = 8;
    // Below this level the opponents are local easy bots and the server is not asked.
    static constexpr int kServerOpponentLevel = 5;
    // Bots offered when the server offers nobody.
    static constexpr int kBotCount = 9;

    // One conquest result waiting for its upload, taken when the conquest ended so a later
    // conquest cannot change it.
    struct ConquestUpload {
        std::string otherUserId;
        int otherCoin = 0;
        int otherCoinLost = 0;
        int otherAttackAfterBattle = 0;
        std::string useridWin;
        std::string record;
        int otherDefendLost = 0;
    };

    // Adds jobs and runs them when possible, logging in first when needed.
    void CheckLogin(int stateWork);
    // Sends one request for each pending job that is not in flight.
    void DoWorkAfterLogin();
    // Job 2: shows the opponent panel; below level 5 nine easy bots, else asks the server.
    void LoadOtherPlayerInfo();
    // Nine random bots in place of `listEnemy`, handed to the base screen.
    void Getbot4Fight();
    // Takes the conquest fields and `record` (the raided base after the battle) as one upload in
    // line, then asks for job 4.
    void QueueConquestResult(const std::string& record);
    // Reply handlers; each record is null on any failure.
    void OnLoginResult(const Myapi::LoginResultOb* data);
    void OnUpdatePlayerResult(const Myapi::ApiResultOb* data);
    void OnUpdateBattleResult(const Myapi::ApiResultOb* data);
    void OnRevengeListResult(const Myapi::GetListRevengeResult* data);
    void OnEnemyListResult(const Myapi::GetOtherResultOb* data);
    // What the latest successful login's raids took: raids listed, coins, tower levels, defenders.
    struct RaidReport {
        int raids = 0;
        int coins = 0;
        int levels = 0;
        int defenders = 0;
    };
    RaidReport lastRaids;
    // Conquest results not yet answered by the server, oldest first.
    [[nodiscard]] const std::deque<ConquestUpload>& pendingConquests() const { return conquestUploads; }

    // The camera framing for a screen of `height / width` = `aspect`: {camZ, camAngle}.
    [[nodiscard]] static glm::vec2 FramingForAspect(float aspect);
    // True between a game over and the opening of its lose panel (cleared by a reset or a tap).
    [[nodiscard]] bool losePanelPending() const { return gameOverPanelPending; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FrameCamera();
    void BindStartButton();
    void LogPlayLevel() const;
    // The camera's glide from the waiting pose to the running pose over 1 s; resumes each frame.
    engine::Routine CameraGlide();
    // Moves the follow target from above the bonus arena to its start 1 s after the waiting pose.
    engine::Routine BonusCameraMove();
    // Waits 3 s after a game over, then asks for the interstitial.
    engine::Routine GameOverSequence();
    void OpenLosePanel();
    void UpdateProgressBar();

    bool gameOverPanelPending = false;

    // ---- Server jobs.
    void SendLogin();
    void ApplyRaids(const Myapi::LoginResultOb& data);
    [[nodiscard]] bool ServerBaseDiffers(const Myapi::LoginResultOb& data) const;
    void SendBaseUpload();
    void SendConquestUpload();
    // Marks `job` answered; true when it was asked for again while in flight.
    bool FinishJob(int job);
    // The `stateWork` and account kind of the login under way, and whether its push token was long
    // enough to count as sent.
    int loginStateWork = 0;
    int loginType = 0;
    bool loginSentPushToken = false;
    int jobsInFlight = 0;
    int jobsAskedAgain = 0;
    std::deque<ConquestUpload> conquestUploads;
};
