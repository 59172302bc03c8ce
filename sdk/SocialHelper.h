#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "platform/SignInService.h"

namespace kalvo::sdk {

enum class LEADER_BOARD_TYPE { TYPE_LEVEL = 0 };

// Signs the player in to the platform's game services and carries the leaderboard and achievement
// operations, which wait for a sign-in. Scene component with a static `Instance`; a second copy
// destroys its object. Main thread: the SDK's answer is handed over before anything acts on it.
class SocialHelper final : public engine::Component {
public:
    // (status 1 success / 0 failure, user id, user name, picture address).
    using OnLoginService = std::function<void(int status, const std::string& uid, const std::string& uname,
                                              const std::string& uimg)>;

    inline static SocialHelper* Instance = nullptr;

    // The achievement of a pending achievement action.
    std::string achiveMentIdSunmit;
    // The action pending until sign-in: 0 or -1 none, 1 submit score, 2 show leaderboard,
    // 3 submit achievement progress, 4 show achievements, 5 increment achievement.
    int flagAuthent = 0;
    std::string leaderboadIdSubmit;
    int pointtoSubmit = 0;
    double progressAchivementSunmit = 0;
    // 0 not tried, 2 signing in, 1 signed in, -1 failed.
    int stateAuthent = 0;
    int stepAchiveSunmit = 0;

    // Starts the sign-in on the live helper; `onLoginService` (may be empty) gets (1, id, name,
    // picture) or (0, "", "", ""). A success whose id has fewer than 2 characters counts as a
    // failure. Without a helper nothing starts and nothing is called back.
    static void authentSocial(OnLoginService onLoginService);
    // Whether the platform's games app is installed (never, on this platform).
    [[nodiscard]] static bool checkGamePlayInstalled();

    // Each acts at once when signed in; otherwise, unless a sign-in runs, it waits for one it starts.
    void submitScore(LEADER_BOARD_TYPE type, int score);
    void showLeaderBoard();
    void submitArchivement(const std::string& archivement, double progress);
    void showArchivement();
    void incrementAchievement(const std::string& archivement, int stepAchive);
    // The leaderboard id of a type (none configured in this game).
    [[nodiscard]] static std::string getLeaderBoardId(LEADER_BOARD_TYPE type);

    // The package of the platform's games app.
    static constexpr std::string_view kGamesPackage = "com.google.android.play.games";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartSignIn(OnLoginService onLoginService);

    enum Pending {
        kNone = -1,
        kScore = 1,
        kLeaderboard = 2,
        kProgress = 3,
        kAchievements = 4,
        kIncrement = 5
    };

    void OnAnswer(bool success, const platform::SignInUser& user, const OnLoginService& onLoginService);
    // Stores the action until a sign-in and starts one, unless one runs.
    void WaitForSignIn(Pending action);
    void RunPending();
};

}  // namespace kalvo::sdk
