/*
 * Moves values through three stages: configured by SetValues, fetched by a successful fetch, and
 * active once an activation takes them over; GetValue reads only the active ones. FetchAsync and
 * ActivateAsync put their work into a timed queue, PumpScene passes it to the worker, and the
 * callback runs there. The mutex guards the value maps and outcome settings, while callbacks run
 * outside it, so a callback may read values or status.
 */
#include "platform/SimulatedRemoteConfig.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {

std::string_view LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Throttled:
            return "Throttled";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

SimulatedRemoteConfig::SimulatedRemoteConfig(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)), worker(std::make_unique<WorkerThread>("remoteconfig")) {}

SimulatedRemoteConfig::~SimulatedRemoteConfig() {
    // Tasks use the mutex, maps and journal through this, so the worker must end before them.
    worker.reset();
}

void SimulatedRemoteConfig::SetValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(mutex);
    configured = std::move(values);
}

bool SimulatedRemoteConfig::SetValuesFromJson(std::string_view text, std::string* error) {
    // With exceptions off, a parse error gives a discarded value instead of a throw.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (error) *error = document.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        if (value.is_null()) continue;
        // The string "5" and the number 5 both become the text 5.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    SetValues(std::move(values));
    return true;
}

bool SimulatedRemoteConfig::LoadValuesFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file gets this far and fails as not valid JSON.
    return SetValuesFromJson(text.str(), error);
}

void SimulatedRemoteConfig::SetFetchOutcome(LastFetchStatus status) {
    std::lock_guard lock(mutex);
    outcome = status;
}

void SimulatedRemoteConfig::FailActivation(bool failing) {
    std::lock_guard lock(mutex);
    activationFails = failing;
}

void SimulatedRemoteConfig::Hold() {
    holding = true;
}

void SimulatedRemoteConfig::Release() {
    holding = false;
    // Held tasks lose their own delay: a fetch asked with 0.8 s is queued with 0.
    for (auto& [seconds, task] : held)
        timed.Schedule(0, std::move(task));
    held.clear();
}

void SimulatedRemoteConfig::Schedule(double seconds, WorkerThread::Task task) {
    if (holding)
        held.emplace_back(seconds, std::move(task));
    else
        timed.Schedule(seconds, std::move(task));
}

void SimulatedRemoteConfig::FetchAsync(int cacheExpirationSeconds, FetchCallback onDone) {
    journal->Record("remoteconfig", "fetch", "cacheExpiration=" + std::to_string(cacheExpirationSeconds));
    {
        std::lock_guard lock(mutex);
        last = LastFetchStatus::Pending;
    }
    Schedule(kFetchSeconds, [this, onDone = std::move(onDone)] {
        LastFetchStatus status;
        {
            std::lock_guard lock(mutex);
            // Outcome and values are read when the answer runs, so changes made after FetchAsync
            // still count; a failure keeps what an earlier fetch left in fetched.
            status = last = outcome;
            if (status == LastFetchStatus::Success) fetched = configured;
        }
        journal->Record("remoteconfig", "fetchDone", LastFetchStatusName(status));
        if (onDone) onDone();
    });
}

LastFetchStatus SimulatedRemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex);
    return last;
}

void SimulatedRemoteConfig::ActivateAsync(ActivateCallback onDone) {
    journal->Record("remoteconfig", "activate");
    Schedule(kActivateSeconds, [this, onDone = std::move(onDone)] {
        bool ok = true;
        bool changed = false;
        {
            std::lock_guard lock(mutex);
            ok = !activationFails;
            // A failed activation keeps fetched for a later try, and one with nothing fetched
            // succeeds with changed false.
            if (ok && fetched) {
                changed = *fetched != active;
                active = std::move(*fetched);
                // The moved-from map must go, or the next activation would take it as newly
                // fetched values.
                fetched.reset();
            }
        }
        journal->Record("remoteconfig", "activated", ok ? (changed ? "true" : "false") : "failed");
        if (onDone) onDone(ok, changed);
    });
}

RemoteValue SimulatedRemoteConfig::GetValue(std::string_view key) {
    journal->Record("remoteconfig", "getValue", key);
    std::lock_guard lock(mutex);
    const auto found = active.find(std::string(key));
    if (found == active.end()) return {};
    return {found->second, LongOf(found->second)};
}

void SimulatedRemoteConfig::PumpScene() {
    timed.Pump(*worker);
}

std::int64_t SimulatedRemoteConfig::LongOf(std::string_view text) {
    // from_chars accepts a minus but no plus, hence the strip. "+12" gives 12, while "12a", "1.5",
    // a lone "+" and numbers beyond 64 bits give 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

}  // namespace platform
