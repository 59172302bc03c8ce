/*
 * Keeps what the analytics service is told and answers dependency checks from a worker thread. A
 * logging call writes a journal line first, then adds to the lists under `mutex`, which the
 * queries copy out. Dependency checks all end in Answer, which posts to the worker; while holding
 * is on they are parked in `held` until ReleaseDependencyCheck passes them on.
 */
#include "platform/SimulatedAnalytics.h"

namespace platform {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

SimulatedAnalytics::SimulatedAnalytics(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)), worker(std::make_unique<WorkerThread>("analytics")) {}

SimulatedAnalytics::~SimulatedAnalytics() {
    // Tasks posted by Answer carry a raw `this`, so the worker has to go before the members they
    // use.
    worker.reset();
}

void SimulatedAnalytics::SetDependencyResult(DependencyStatus status) {
    std::lock_guard lock(mutex);
    result = status;
}

void SimulatedAnalytics::HoldDependencyCheck() {
    std::lock_guard lock(mutex);
    holding = true;
}

void SimulatedAnalytics::ReleaseDependencyCheck() {
    std::vector<DependencyCallback> waiting;
    DependencyStatus status = DependencyStatus::Available;
    {
        std::lock_guard lock(mutex);
        holding = false;
        // The swap empties `held`, so a second release cannot answer the same callback twice, and
        // lets Answer run without the lock. The status is read here: a check held under Available
        // reports UnavailableMissing if that was set before the release.
        waiting.swap(held);
        status = result;
    }
    for (auto& callback : waiting)
        Answer(std::move(callback), status);
}

void SimulatedAnalytics::WaitIdle() {
    worker->WaitIdle();
}

std::vector<LoggedEvent> SimulatedAnalytics::Events() const {
    std::lock_guard lock(mutex);
    return events;
}

std::vector<std::pair<std::string, std::string>> SimulatedAnalytics::UserProperties() const {
    std::lock_guard lock(mutex);
    return properties;
}

int SimulatedAnalytics::DependencyChecks() const {
    std::lock_guard lock(mutex);
    return checks;
}

void SimulatedAnalytics::CheckAndFixDependencies(DependencyCallback onDone) {
    journal->Record("analytics", "checkAndFixDependencies");
    DependencyStatus status = DependencyStatus::Available;
    {
        std::lock_guard lock(mutex);
        ++checks;
        if (holding) {
            held.push_back(std::move(onDone));
            return;
        }
        status = result;
    }
    Answer(std::move(onDone), status);
}

void SimulatedAnalytics::Answer(DependencyCallback onDone, DependencyStatus status) {
    // The callback runs with `mutex` free, so it may log events or start another check. An empty
    // callback still leaves its journal line.
    worker->Post([this, onDone = std::move(onDone), status] {
        journal->Record("analytics", "dependencyStatus", DependencyStatusName(status));
        if (onDone) onDone(status);
    });
}

void SimulatedAnalytics::LogEvent(std::string_view name) {
    journal->Record("analytics", "logEvent", name);
    std::lock_guard lock(mutex);
    events.push_back({std::string(name), {}, std::nullopt, std::nullopt});
}

void SimulatedAnalytics::LogEvent(std::string_view name, std::string_view parameter, int value) {
    journal->Record("analytics", "logEvent",
                    std::string(name) + ", " + std::string(parameter) + "=" + std::to_string(value));
    std::lock_guard lock(mutex);
    events.push_back({std::string(name), std::string(parameter), value, std::nullopt});
}

void SimulatedAnalytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    // The quotes tell the two forms apart in the journal: text "3" for parameter "n" of "level"
    // gives `level, n="3"`, the integer 3 gives `level, n=3`.
    journal->Record("analytics", "logEvent",
                    std::string(name) + ", " + std::string(parameter) + "=\"" + std::string(value) + "\"");
    std::lock_guard lock(mutex);
    events.push_back({std::string(name), std::string(parameter), std::nullopt, std::string(value)});
}

void SimulatedAnalytics::LogLoginEvent() {
    LogEvent(kLoginEvent);
}

void SimulatedAnalytics::SetUserProperty(std::string_view name, std::string_view property) {
    journal->Record("analytics", "setUserProperty", std::string(name) + "=" + std::string(property));
    std::lock_guard lock(mutex);
    // Setting a name again appends a second entry; the latest value is the last one with that
    // name.
    properties.emplace_back(std::string(name), std::string(property));
}

}  // namespace platform
