#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where the attribution service reports: its test environment or production.
enum class AttributionEnvironment { Sandbox = 0, Production = 1 };

// The attribution client's log level; Suppress silences it completely.
enum class AttributionLogLevel {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};

// How the attribution client is started.
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
};

// One event to track: its token and partner parameters, in order (names may repeat).
struct AttributionEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> partnerParameters;

    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }
};

// The phone's install-attribution service SDK. Main thread only.
class AttributionService {
public:
    virtual ~AttributionService() = default;

    // Starts the client.
    virtual void Start(const AttributionConfig& config) = 0;
    // Tracks one event.
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    // The app went to the background / came back.
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
};

}  // namespace platform
