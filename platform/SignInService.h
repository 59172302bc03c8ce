#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The signed-in player as the game-services SDK reports it.
struct SignInUser {
    std::string id;
    std::string name;
    std::string image;  // picture address

    friend bool operator==(const SignInUser&, const SignInUser&) = default;
};

// The phone's game-services sign-in SDK. The sign-in answer arrives on a thread of the service's
// own; everything else is called on the main thread.
class SignInService {
public:
    // `success` false: no user (the other fields are empty).
    using AuthCallback = std::function<void(bool success, const SignInUser& user)>;

    virtual ~SignInService() = default;

    // Initialises the SDK with its default configuration.
    virtual void Initialize() = 0;
    // Makes the SDK the active social platform.
    virtual void Activate() = 0;
    // Signs the local user in; `onDone` runs once, unless the service never answers.
    virtual void Authenticate(AuthCallback onDone) = 0;

    // Leaderboards and achievements of a signed-in user.
    virtual void ReportScore(std::string_view leaderboard, long long score) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ReportProgress(std::string_view achievement, double progress) = 0;
    virtual void ShowAchievements() = 0;
    virtual void IncrementAchievement(std::string_view achievement, int steps) = 0;
};

}  // namespace platform
