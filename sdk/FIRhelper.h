#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/AnalyticsService.h"
#include "platform/PushService.h"
#include "sdk/PromoGameOb.h"

namespace kalvo::sdk {

// One analytics event raised before the analytics service was ready.
struct QueueLogFir {
    // Marks "no integer value": an integer parameter of exactly this value is replayed without it.
    static constexpr int kNoIntValue = -1000000;

    std::string nameevent;
    std::string paramName;  // empty for an event without a parameter
    int vaInt = kNoIntValue;
    std::string vaString;  // empty: no text value
};

// The front of the analytics, remote-configuration and push-messaging services. Starts them in a
// fixed chain when first active, offers the one analytics call `logEvent` (safe from the first
// frame: events queue until the service is ready and are then replayed in order), mirrors every
// event to the engine's own analytics and keeps the push token. Scene component with a static
// `Instance`; a second copy destroys its object. Main thread, except where said.
class FIRhelper final : public engine::Component {
public:
    using InitCallback = std::function<void(platform::DependencyStatus)>;

    // The live helper, null while there is none.
    inline static FIRhelper* Instance = nullptr;
    // Events raised before the analytics service was ready, oldest first. Main thread.
    inline static std::vector<QueueLogFir> listWaitLog;

    // Set on the object; nothing reads it.
    engine::Ref<engine::GameObject> pnlistOtherGame;
    // Saved "mem_verapp", read at creation.
    int verapp = 1;
    // Saved "mem_post_data", read at creation.
    int isPostData = 0;
    std::vector<OtherGameModel> listOtherGame;
    int idxOther = 0;
    // 0 until the services are running, then 1 for good.
    int statusInitFir = 0;
    bool statelogData = false;
    std::string playerName;
    // The push token: saved "get_gcm_id", read at creation and replaced by every new token.
    std::string gcm_id;
    int countRewardAd4heart = 0;
    // The promoted game now on offer.
    std::optional<PromoGameOb> gamePromoCurr;

    // The one analytics call: the name alone, or with one parameter of integer or text value. Goes
    // to the analytics service at once when it is running, else into `listWaitLog`; the engine's
    // analytics receives it at once either way.
    static void logEvent(std::string_view title);
    static void logEvent(std::string_view name, std::string_view parameter, int value);
    static void logEvent(std::string_view name, std::string_view parameter, std::string_view value);
    // Sets an analytics user property while the services are running, else does nothing.
    static void setUserProperty(std::string_view name, std::string_view property);
    // Runs `callback` with the dependency status: now when the check has finished, else when it
    // finishes (on the main thread, in the order the callbacks were given). A callback may call
    // Initialize again.
    static void Initialize(InitCallback callback);
    // The result of the dependency check, and whether it has finished.
    [[nodiscard]] static platform::DependencyStatus dependencyStatus();
    [[nodiscard]] static bool initialized();
    // Forgets the dependency check, its waiting callbacks and the event queue (tests: a new run).
    static void ResetRunState();

    // Cross-promotion: the game on offer, or none (see PromoGames::getGamePromo).
    [[nodiscard]] std::optional<PromoGameOb> getGamePromo();
    // The player pressed the offer (see PromoGames::onClickPromoGame); nothing without an offer.
    void onClickPromoGame();
    // Forgets the current offer and returns getGamePromo().
    [[nodiscard]] std::optional<PromoGameOb> nextGamePromo();
    // Reads the activated remote configuration: ads configuration, promotion, update prompt and
    // tuning values inside one guard (see sdk::parserConfig).
    void parserConfig();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The dependency check's result, on the main thread.
    static void OnDependencyChecked(platform::DependencyStatus status);
    // The rest of the start-up chain once the check has answered.
    void OnServicesReady(platform::DependencyStatus status);
    void ReplayQueuedEvents();
    void StartPushMessaging();
    // Fetches the remote configuration with a cache age of zero; a successful fetch is activated
    // and read (parserConfig) on the main thread, whatever else reads nothing.
    void FetchRemoteConfig();
    void OnFetchDone();
    void OnActivated(bool ok);
    // Shows the stored update prompt when one is due.
    void checkUpdate();
    // Drops promotion clicks older than a day.
    void PrunePromoClicks();

    // The push token, on the main thread.
    static void HandleToken(const std::string& token);
    // A push message, on the push service's thread: debug lines only.
    static void HandleMessage(const platform::PushMessage& message);
    // The follow-up of a token not yet reported to the game server: waits 5 s and ends.
    engine::Routine WaitTokenFollowUp();

    bool pushAttached = false;
};

}  // namespace kalvo::sdk
