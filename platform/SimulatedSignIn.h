#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/CallJournal.h"
#include "platform/SceneTimedQueue.h"
#include "platform/SignInService.h"
#include "platform/WorkerThread.h"

namespace platform {

// The game-services sign-in stand-in. A sign-in is answered 1.5 s of scene time after it was asked,
// on the service's thread (through the frame's pump), with the scripted answer. Journal service
// "signin": "initialize", "activate", "authenticate", "answer Success <id>" / "answer Failure", and
// the leaderboard and achievement calls.
class SimulatedSignIn final : public SignInService, public ScenePumped {
public:
    static constexpr double kAnswerSeconds = 1.5;
    // The user a fresh stand-in signs in.
    static SignInUser DefaultUser() {
        return {"g-sim-0001", "Sim Player", "https://games.example/g-sim-0001.png"};
    }

    explicit SimulatedSignIn(std::shared_ptr<CallJournal> journal);
    ~SimulatedSignIn() override;

    // Later sign-ins succeed with `user`, fail, or are never answered.
    void AnswerSuccess(SignInUser user);
    void AnswerFailure();
    void Hang();
    [[nodiscard]] std::thread::id ThreadId() const { return worker->Id(); }

    void Initialize() override;
    void Activate() override;
    void Authenticate(AuthCallback onDone) override;
    void ReportScore(std::string_view leaderboard, long long score) override;
    void ShowLeaderboard() override;
    void ReportProgress(std::string_view achievement, double progress) override;
    void ShowAchievements() override;
    void IncrementAchievement(std::string_view achievement, int steps) override;
    void PumpScene() override;

private:
    enum class Answer { Success, Failure, Hang };

    std::shared_ptr<CallJournal> journal;
    std::mutex mutex;
    Answer answer = Answer::Success;
    SignInUser user = DefaultUser();
    SceneTimedQueue timed;
    std::unique_ptr<WorkerThread> worker;  // last: stopped first
};

}  // namespace platform
