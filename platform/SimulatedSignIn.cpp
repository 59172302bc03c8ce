/*
 * Records game-services calls in the journal and answers sign-ins from a script set by
 * AnswerSuccess, AnswerFailure or Hang. Authenticate puts the answer into a timed queue, PumpScene
 * passes it to the worker thread, and the callback runs there. The other service calls leave a
 * journal line and nothing else, and Authenticate does not require Initialize or Activate first.
 */
#include "platform/SimulatedSignIn.h"

#include "engine/util/Format.h"

namespace platform {

SimulatedSignIn::SimulatedSignIn(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)), worker(std::make_unique<WorkerThread>("signin")) {}

SimulatedSignIn::~SimulatedSignIn() {
    // Answer tasks use the journal through this, so the worker goes first.
    worker.reset();
}

void SimulatedSignIn::AnswerSuccess(SignInUser signedIn) {
    std::lock_guard lock(mutex);
    answer = Answer::Success;
    user = std::move(signedIn);
}

void SimulatedSignIn::AnswerFailure() {
    std::lock_guard lock(mutex);
    answer = Answer::Failure;
}

void SimulatedSignIn::Hang() {
    std::lock_guard lock(mutex);
    answer = Answer::Hang;
}

void SimulatedSignIn::Initialize() {
    journal->Record("signin", "initialize");
}

void SimulatedSignIn::Activate() {
    journal->Record("signin", "activate");
}

void SimulatedSignIn::Authenticate(AuthCallback onDone) {
    journal->Record("signin", "authenticate");
    Answer scripted;
    SignInUser answered;
    {
        // Script and user are copied when the sign-in is asked, so a later AnswerFailure does not
        // change an answer under way, and the task needs no lock.
        std::lock_guard lock(mutex);
        scripted = answer;
        answered = user;
    }
    // The callback is dropped: the journal shows authenticate with no answer to it.
    if (scripted == Answer::Hang) return;
    timed.Schedule(kAnswerSeconds, [this, scripted, answered, onDone = std::move(onDone)] {
        const bool success = scripted == Answer::Success;
        journal->Record("signin", "answer", success ? "Success " + answered.id : "Failure");
        // A failure passes a default-constructed user, not the scripted one.
        if (onDone) onDone(success, success ? answered : SignInUser{});
    });
}

void SimulatedSignIn::ReportScore(std::string_view leaderboard, long long score) {
    journal->Record("signin", "reportScore", std::string(leaderboard) + ", " + std::to_string(score));
}

void SimulatedSignIn::ShowLeaderboard() {
    journal->Record("signin", "showLeaderboard");
}

void SimulatedSignIn::ReportProgress(std::string_view achievement, double progress) {
    journal->Record("signin", "reportProgress", engine::Format("{0}, {1}", achievement, progress));
}

void SimulatedSignIn::ShowAchievements() {
    journal->Record("signin", "showAchievements");
}

void SimulatedSignIn::IncrementAchievement(std::string_view achievement, int steps) {
    journal->Record("signin", "incrementAchievement",
                    std::string(achievement) + ", " + std::to_string(steps));
}

void SimulatedSignIn::PumpScene() {
    timed.Pump(*worker);
}

}  // namespace platform
