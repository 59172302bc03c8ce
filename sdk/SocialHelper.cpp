/*
 * Runs the platform sign-in and replays the one action that waited for it. A leaderboard or
 * achievement method goes straight to the service when stateAuthent is 1; with no sign-in running
 * it keeps its arguments in the members and WaitForSignIn starts one. The answer passes through
 * the main-thread dispatcher to OnAnswer, which informs the login callback, sets the state and
 * lets RunPending call the waiting method again. There is a single slot for a waiting action, so
 * one requested while a sign-in runs is dropped.
 */
#include "sdk/SocialHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "sdk/GameHelper.h"

namespace kalvo::sdk {
namespace {

// An id this short cannot be an account: the login would ask for a new sign-in every time.
constexpr std::size_t kMinUserIdLength = 2;

}  // namespace

// A second copy returns before it reaches the service, so only the live helper initializes and
// activates it.
void SocialHelper::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    platform::SignInService& service = platform::Services::SignIn();
    service.Initialize();
    service.Activate();
}

// A second copy also ends here, and the test keeps it from clearing the live helper's pointer.
void SocialHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SocialHelper::authentSocial(OnLoginService onLoginService) {
    if (!Instance) {
        engine::Log::Debug("mysdk: authentSocial without a sign-in helper");
        return;
    }
    Instance->StartSignIn(std::move(onLoginService));
}

void SocialHelper::StartSignIn(OnLoginService onLoginService) {
    // Set before the service is called, so that actions requested during the wait see a running
    // sign-in and do not start another.
    stateAuthent = 2;
    engine::Log::Debug("mysdk: authentSocial 1");
    platform::Services::SignIn().Authenticate(
        [self = engine::Ref<SocialHelper>(this), onLoginService = std::move(onLoginService)](
            bool success, const platform::SignInUser& user) {
            // The posted task holds its own copy of `user`, because the reference is only good
            // during the service's call. If the helper is gone by then, the answer is dropped and
            // the login callback is not called.
            engine::MainThreadDispatcher::Main().Post([self, onLoginService, success, user] {
                if (SocialHelper* helper = self.Get()) helper->OnAnswer(success, user, onLoginService);
            });
        });
}

void SocialHelper::OnAnswer(bool success, const platform::SignInUser& user,
                            const OnLoginService& onLoginService) {
    // An id of one character, such as "7", has size 1 and is treated as a failure even when the
    // service reports success.
    const bool signedIn = success && user.id.size() >= kMinUserIdLength;
    engine::Log::Debug(std::string("mysdk: authentSocial = ") + (signedIn ? "True" : "False"));
    if (!signedIn) {
        if (onLoginService) onLoginService(0, "", "", "");
        // With -1, which is neither signed in nor running, the next action tries a new sign-in.
        // The action that waited for this one is given up.
        stateAuthent = -1;
        flagAuthent = kNone;
        return;
    }
    engine::Prefs& prefs = engine::Prefs::Installed();
    prefs.SetInt("mem_login_game_user", 1);
    prefs.SetString("GameUserId", user.id);
    prefs.SetString("GameUserName", user.name);
    if (onLoginService) onLoginService(1, user.id, user.name, user.image);
    // Must come before RunPending: the methods it calls test for 1, and with 2 still set they
    // would return without doing anything.
    stateAuthent = 1;
    RunPending();
    flagAuthent = kNone;
}

bool SocialHelper::checkGamePlayInstalled() {
    engine::Log::Debug("mysdk: checkGamePlayInstalled");
    return GameHelper::checkPackageAppIsPresent(kGamesPackage);
}

void SocialHelper::RunPending() {
    switch (flagAuthent) {
        case kScore:
            submitScore(LEADER_BOARD_TYPE::TYPE_LEVEL, pointtoSubmit);
            break;
        case kLeaderboard:
            showLeaderBoard();
            break;
        case kProgress:
            submitArchivement(achiveMentIdSunmit, progressAchivementSunmit);
            break;
        case kAchievements:
            showArchivement();
            break;
        case kIncrement:
            incrementAchievement(achiveMentIdSunmit, stepAchiveSunmit);
            break;
        default:
            break;
    }
}

// The sign-in gets no login callback, which OnAnswer allows for; the action itself is remembered
// in flagAuthent.
void SocialHelper::WaitForSignIn(Pending action) {
    if (stateAuthent == 2) return;
    flagAuthent = action;
    StartSignIn(nullptr);
}

void SocialHelper::submitScore(LEADER_BOARD_TYPE type, int score) {
    if (stateAuthent == 1) {
        platform::Services::SignIn().ReportScore(getLeaderBoardId(type), score);
        return;
    }
    // Returns before the members are written, so the waiting action keeps its arguments: with 120
    // waiting, a call with 300 leaves 120 to be reported.
    if (stateAuthent == 2) return;
    leaderboadIdSubmit = getLeaderBoardId(type);
    pointtoSubmit = score;
    WaitForSignIn(kScore);
}

void SocialHelper::showLeaderBoard() {
    if (stateAuthent == 1)
        platform::Services::SignIn().ShowLeaderboard();
    else
        WaitForSignIn(kLeaderboard);
}

void SocialHelper::submitArchivement(const std::string& archivement, double progress) {
    if (stateAuthent == 1) {
        platform::Services::SignIn().ReportProgress(archivement, progress);
        return;
    }
    if (stateAuthent == 2) return;
    achiveMentIdSunmit = archivement;
    progressAchivementSunmit = progress;
    WaitForSignIn(kProgress);
}

void SocialHelper::showArchivement() {
    if (stateAuthent == 1)
        platform::Services::SignIn().ShowAchievements();
    else
        WaitForSignIn(kAchievements);
}

void SocialHelper::incrementAchievement(const std::string& archivement, int stepAchive) {
    if (stateAuthent == 1) {
        platform::Services::SignIn().IncrementAchievement(archivement, stepAchive);
        return;
    }
    // The achievement id is shared with submitArchivement, so a call during a sign-in must not
    // replace the one that waits.
    if (stateAuthent == 2) return;
    achiveMentIdSunmit = archivement;
    stepAchiveSunmit = stepAchive;
    WaitForSignIn(kIncrement);
}

std::string SocialHelper::getLeaderBoardId(LEADER_BOARD_TYPE) {
    return {};
}

}  // namespace kalvo::sdk
