/*
 * Wraps the platform's attribution client. Awake claims the static Instance and starts the client
 * from the configured fields, and isInit then lets LogEvent through. LogEvent finds its token by
 * the event's position in listEvent, adds the shared counters and passes the result on, while
 * LogPurchase builds its event from a fixed token. Pause and resume are forwarded to the client.
 */
#include "sdk/AdjustHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "platform/Services.h"
#include "sdk/AnalyticCommonParam.h"

namespace kalvo::sdk {

std::string AdjustEventNameText(AdjustEventName name) {
    switch (name) {
        case AdjustEventName::Show_ads:
            return "Show_ads";
        case AdjustEventName::Watch_ads:
            return "Watch_ads";
        case AdjustEventName::Level_Fail:
            return "Level_Fail";
        case AdjustEventName::Level_Pass:
            return "Level_Pass";
        case AdjustEventName::Inapp:
            return "Inapp";
        case AdjustEventName::Upgrade:
            return "Upgrade";
    }
    // Reached only by a number cast to the enum that matches no enumerator: 9 gives
    // "AdjustEventName(9)".
    return "AdjustEventName(" + std::to_string(static_cast<int>(name)) + ")";
}

void AdjustHelper::Awake() {
    // A second helper leaves before StartClient, so it neither replaces the live instance nor
    // starts the client again.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    StartClient();
}

void AdjustHelper::OnDestroy() {
    // A duplicate being destroyed gets here too; without the comparison it would clear the pointer
    // to the helper still in use.
    if (Instance == this) Instance = nullptr;
}

void AdjustHelper::StartClient() {
    // Stays false until the client's Start has returned, because LogEvent takes it as leave to
    // send.
    isInit = false;
    platform::AttributionConfig config;
    config.appToken = appTokenAndroid;
    config.environment = environment;
    // Suppressing the log needs this flag as well as the level, so it is derived from the level to
    // keep the two in agreement.
    config.allowSuppressLogLevel = logLevel == platform::AttributionLogLevel::Suppress;
    config.logLevel = logLevel;
    config.sendInBackground = sendInBackground;
    config.eventBuffering = eventBuffering;
    config.launchDeferredDeeplink = launchDeferredDeeplink;
    platform::Services::Attribution().Start(config);
    isInit = true;
}

void AdjustHelper::LogEvent(AdjustEventName nameEvent, const AdjustParams& dicparam) {
    if (!Instance || !Instance->isInit) return;
    // The enumerator's value is the position in the list. The default list has two entries, so
    // Level_Fail, with value 2, fails the range test below and is logged instead of sent. A
    // negative value turns into a huge unsigned one and fails the same test.
    const auto index = static_cast<size_t>(nameEvent);
    const std::vector<MyAdjustEvent>& events = Instance->listEvent;
    // The scene may configure fewer events than the game sends, or leave a token blank.
    if (index >= events.size() || events[index].getEventToken().empty()) {
        engine::Log::Debug("mysdk: adjust event " + AdjustEventNameText(nameEvent) +
                           " has no token, not sent");
        return;
    }
    platform::AttributionEvent event{events[index].getEventToken(), {}};
    // The counters are read from the store at the moment of sending, so a caller that wants the
    // current ad counted must raise its counter before logging.
    event.AddPartnerParameter("Count_show_full", std::to_string(AnalyticCommonParam::countShowAdsFull.Get()));
    event.AddPartnerParameter("Count_show_gift", std::to_string(AnalyticCommonParam::countShowAdsGift.Get()));
    event.AddPartnerParameter("gcm_key", engine::Prefs::Installed().GetString("get_gcm_id", ""));
    for (const auto& [key, value] : dicparam)
        event.AddPartnerParameter(key, value);
    platform::Services::Attribution().TrackEvent(event);
}

void AdjustHelper::LogPurchase(std::string_view sku) {
    // Carries only the sku, without the counters and push token that LogEvent adds.
    platform::AttributionEvent event{std::string(kPurchaseToken), {}};
    event.AddPartnerParameter("sku", std::string(sku));
    platform::Services::Attribution().TrackEvent(event);
}

void AdjustHelper::OnApplicationPause(bool paused) {
    if (paused)
        platform::Services::Attribution().OnPause();
    else
        platform::Services::Attribution().OnResume();
}

}  // namespace kalvo::sdk
