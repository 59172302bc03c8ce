#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/CallJournal.h"
#include "platform/RemoteConfigService.h"
#include "platform/SceneTimedQueue.h"
#include "platform/WorkerThread.h"

namespace platform {

// The remote-configuration stand-in. A fetch ends 0.8 s of scene time after it was asked, an
// activation 0.05 s after; both answer on the service's thread through the frame's pump. Values
// come from a map or a JSON document of the tests' or the run's choosing. Journal service
// "remoteconfig": "fetch cacheExpiration=0", "fetchDone Success", "activated true", "getValue <key>".
class SimulatedRemoteConfig final : public RemoteConfigService, public ScenePumped {
public:
    static constexpr double kFetchSeconds = 0.8;
    static constexpr double kActivateSeconds = 0.05;

    explicit SimulatedRemoteConfig(std::shared_ptr<CallJournal> journal);
    ~SimulatedRemoteConfig() override;

    // The values the next fetch delivers (text as the service stores it).
    void SetValues(std::map<std::string, std::string> values);
    // The values of a JSON object: a string member is taken as it stands, any other member as its
    // JSON text, a null member is absent. False (values unchanged) with `error` set when `text`
    // is not a JSON object.
    bool SetValuesFromJson(std::string_view text, std::string* error = nullptr);
    bool LoadValuesFile(const std::filesystem::path& path, std::string* error = nullptr);
    // How the next fetches end (Success by default); a failed one delivers nothing new.
    void SetFetchOutcome(LastFetchStatus outcome);
    // Makes later activations fail (true) or succeed.
    void FailActivation(bool failing);
    // Keeps later answers back until Release (tests of the waiting state).
    void Hold();
    void Release();
    [[nodiscard]] std::thread::id ThreadId() const { return worker->Id(); }

    void FetchAsync(int cacheExpirationSeconds, FetchCallback onDone) override;
    [[nodiscard]] LastFetchStatus lastFetchStatus() const override;
    void ActivateAsync(ActivateCallback onDone) override;
    [[nodiscard]] RemoteValue GetValue(std::string_view key) override;
    void PumpScene() override;

    // The 64-bit form of a value's text: a decimal integer (optional sign), else 0.
    [[nodiscard]] static std::int64_t LongOf(std::string_view text);

private:
    void Schedule(double seconds, WorkerThread::Task task);

    std::shared_ptr<CallJournal> journal;
    mutable std::mutex mutex;
    std::map<std::string, std::string> configured;
    std::optional<std::map<std::string, std::string>> fetched;
    std::map<std::string, std::string> active;
    LastFetchStatus outcome = LastFetchStatus::Success;
    LastFetchStatus last = LastFetchStatus::Pending;
    bool activationFails = false;
    bool holding = false;
    std::vector<std::pair<double, WorkerThread::Task>> held;
    SceneTimedQueue timed;
    std::unique_ptr<WorkerThread> worker;  // last: stopped first
};

}  // namespace platform
