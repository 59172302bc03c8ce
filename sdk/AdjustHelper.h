#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "platform/AttributionService.h"

namespace kalvo::sdk {

// The attribution events the game sends; each indexes `AdjustHelper::listEvent`.
enum class AdjustEventName {
    Show_ads = 0,
    Watch_ads = 1,
    Level_Fail = 2,
    Level_Pass = 3,
    Inapp = 4,
    Upgrade = 5
};

// The name of an event ("Show_ads"…), "AdjustEventName(<n>)" for a value outside the list.
[[nodiscard]] std::string AdjustEventNameText(AdjustEventName name);

// One configured attribution event: a name and its token per mobile platform.
struct MyAdjustEvent {
    std::string name;
    std::string TokenAndroid;  // the token sent on this platform
    std::string TokenIOS;      // the other platform's token; not sent here

    explicit MyAdjustEvent(std::string name) : name(std::move(name)) {}
    MyAdjustEvent(std::string name, std::string tokenAndroid, std::string tokenIOS)
        : name(std::move(name)), TokenAndroid(std::move(tokenAndroid)), TokenIOS(std::move(tokenIOS)) {}

    // The token sent on this platform.
    [[nodiscard]] const std::string& getEventToken() const { return TokenAndroid; }
};

// Pairs a caller adds to an attribution event, in order.
using AdjustParams = std::vector<std::pair<std::string, std::string>>;

// Reports key moments to the install-attribution service: starts its client at creation and sends
// events by name, each with the player's ad counters and push token as partner parameters. Scene
// component with a static `Instance`; a later copy destroys its object. Configured fields are set
// before creation. Main thread only.
class AdjustHelper final : public engine::Component {
public:
    // The token of the purchase event.
    static constexpr std::string_view kPurchaseToken = "q9tv4e";

    // The live helper, null while there is none.
    inline static AdjustHelper* Instance = nullptr;

    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    std::string appTokenAndroid = "{Your App Token}";
    std::string appTokeniOS = "{Your App Token}";
    platform::AttributionLogLevel logLevel = platform::AttributionLogLevel::Info;
    platform::AttributionEnvironment environment = platform::AttributionEnvironment::Production;
    // The configured events, in AdjustEventName order.
    std::vector<MyAdjustEvent> listEvent{MyAdjustEvent("Show_ads"), MyAdjustEvent("Watch_ads")};
    // The client has been started.
    bool isInit = false;

    // Sends one event with the standard partner parameters, then the caller's pairs. Nothing happens
    // before the client has started; an event without a configured token is skipped with a debug line.
    static void LogEvent(AdjustEventName nameEvent, const AdjustParams& dicparam = {});
    // The purchase event: token "q9tv4e" with "sku" = `sku`, straight to the client.
    static void LogPurchase(std::string_view sku);
    // The app went to the background (true) or came back (false): the client pauses or resumes.
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartClient();
};

}  // namespace kalvo::sdk
