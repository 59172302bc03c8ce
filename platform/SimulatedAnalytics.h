#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/CallJournal.h"
#include "platform/WorkerThread.h"

namespace platform {

// One event as the analytics service received it.
struct LoggedEvent {
    std::string name;
    std::string parameter;                 // empty for an event without a parameter
    std::optional<int> intValue;           // set for the integer form
    std::optional<std::string> textValue;  // set for the text form

    friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

// The analytics service stand-in: records what it receives and answers the dependency check on a
// thread of its own with a configurable result. Journal service name "analytics".
class SimulatedAnalytics final : public AnalyticsService {
public:
    // The name of the service's standard login event.
    static constexpr std::string_view kLoginEvent = "login";

    explicit SimulatedAnalytics(std::shared_ptr<CallJournal> journal);
    ~SimulatedAnalytics() override;

    // The result the next dependency checks report (Available by default).
    void SetDependencyResult(DependencyStatus status);
    // Keeps later checks unanswered until ReleaseDependencyCheck (tests of the waiting state).
    void HoldDependencyCheck();
    // Answers the held checks (on the service's thread) and stops holding.
    void ReleaseDependencyCheck();
    // Blocks until every answer started so far has been delivered.
    void WaitIdle();
    // The thread the answers come on.
    [[nodiscard]] std::thread::id ThreadId() const { return worker->Id(); }

    // What was received, oldest first.
    [[nodiscard]] std::vector<LoggedEvent> Events() const;
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> UserProperties() const;
    [[nodiscard]] int DependencyChecks() const;

    void CheckAndFixDependencies(DependencyCallback onDone) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, int value) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
    void LogLoginEvent() override;
    void SetUserProperty(std::string_view name, std::string_view property) override;

private:
    void Answer(DependencyCallback onDone, DependencyStatus status);

    std::shared_ptr<CallJournal> journal;
    mutable std::mutex mutex;
    DependencyStatus result = DependencyStatus::Available;
    bool holding = false;
    std::vector<DependencyCallback> held;
    int checks = 0;
    std::vector<LoggedEvent> events;
    std::vector<std::pair<std::string, std::string>> properties;
    std::unique_ptr<WorkerThread> worker;  // last: stopped first
};

}  // namespace platform
