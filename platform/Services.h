#pragma once

#include <filesystem>
#include <memory>

#include "platform/AdMediationService.h"
#include "platform/AnalyticsService.h"
#include "platform/AndroidPlugin.h"
#include "platform/AttributionService.h"
#include "platform/CallJournal.h"
#include "platform/EngineAnalytics.h"
#include "platform/PushService.h"
#include "platform/RemoteConfigService.h"
#include "platform/SignInService.h"
#include "platform/StoreService.h"

namespace engine {
class Scene;
}

namespace platform {

class SimulatedAdMediation;
class SimulatedAnalytics;
class SimulatedEngineAnalytics;
class SimulatedPush;
class SimulatedAttribution;
class SimulatedAndroidPlugin;
class SimulatedRemoteConfig;
class SimulatedSignIn;
class SimulatedStore;

// The simulated services installed together, for tests that configure or inspect them. The
// pointers stay valid until the next Install… or Reset.
struct SimulatedServices {
    SimulatedAnalytics* analytics = nullptr;
    SimulatedEngineAnalytics* engineAnalytics = nullptr;
    SimulatedPush* push = nullptr;
    SimulatedAttribution* attribution = nullptr;
    SimulatedAndroidPlugin* android = nullptr;
    SimulatedAdMediation* adMediation = nullptr;
    SimulatedRemoteConfig* remoteConfig = nullptr;
    SimulatedSignIn* signIn = nullptr;
    SimulatedStore* store = nullptr;
    CallJournal* journal = nullptr;
};

// The locator of the phone services game code talks to. A getter whose service is not installed
// installs the simulated one first (recording into the shared journal). Main thread only; install and reset
// while no answer of the old services is expected (their threads are stopped and joined when they are
// replaced).
class Services final {
public:
    Services() = delete;

    [[nodiscard]] static AnalyticsService& Analytics();
    [[nodiscard]] static EngineAnalytics& EngineAnalyticsService();
    [[nodiscard]] static PushService& Push();
    [[nodiscard]] static AttributionService& Attribution();
    [[nodiscard]] static AndroidPlugin& Android();
    [[nodiscard]] static AdMediationService& AdMediation();
    [[nodiscard]] static RemoteConfigService& RemoteConfig();
    [[nodiscard]] static SignInService& SignIn();
    [[nodiscard]] static StoreService& Store();
    // The journal the simulated services record into.
    [[nodiscard]] static CallJournal& Journal();

    // Replaces one service; null uninstalls it (the next getter then installs the simulated one).
    static void Install(std::unique_ptr<AnalyticsService> service);
    static void Install(std::unique_ptr<EngineAnalytics> service);
    static void Install(std::unique_ptr<PushService> service);
    static void Install(std::unique_ptr<AttributionService> service);
    static void Install(std::unique_ptr<AndroidPlugin> service);
    static void Install(std::unique_ptr<AdMediationService> service);
    static void Install(std::unique_ptr<RemoteConfigService> service);
    static void Install(std::unique_ptr<SignInService> service);
    static void Install(std::unique_ptr<StoreService> service);

    // Hooks the simulated services that need the frame into phase 2 of `scene`, before the
    // main-thread queue is drained: the ad network delivers the events that fell due, remote
    // configuration, sign-in and the store their scene-clock answers, and the simulated analytics' dependency
    // answer is waited for, so a run is the same every time.
    static void AttachScene(engine::Scene& scene);

    // Replaces every service by a fresh simulated one, all recording into a fresh journal that is
    // mirrored to `logFile` when it is not empty.
    static SimulatedServices InstallSimulated(const std::filesystem::path& logFile = {});
    // Uninstalls every service (threads joined) and forgets the journal.
    static void Reset();

    // The service log of a game run: "services.log" beside the preference store.
    [[nodiscard]] static std::filesystem::path DefaultLogPath();
};

}  // namespace platform
