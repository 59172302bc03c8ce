/*
 * Routes named messages from the plugin to the ads scheduler. Awake claims the static instance and
 * registers a handler per message name, each unpacking its argument to text. An app-open message
 * passes a gate before it asks for an interstitial. The background and foreground messages work as
 * a pair: the first moves a watched status from 1 to 2, the second schedules a delayed check for a
 * status of 2. Handlers look the scheduler up on each call and do nothing to it when it is null.
 */
#include "ads/MyAdsHelperBridge.h"

#include <variant>

#include "ads/AdsHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"
#include "sdk/AppOpenGate.h"

using kalvo::sdk::AdsHelper;

namespace {

std::string TextOf(const engine::MethodArg& arg) {
    // std::get_if gives null when the argument holds another type, so such a message arrives as an
    // empty string instead of throwing.
    const std::string* text = std::get_if<std::string>(&arg);
    return text ? *text : std::string();
}

}  // namespace

void MyAdsHelperBridge::Awake() {
    // A duplicate leaves before it registers handlers or resets isFirst, so the live bridge's
    // state is not disturbed.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    isFirst = true;
    gameObject().SetName(kObjectName);
    RegisterMethod("showOpenAds", [this](const engine::MethodArg& arg) { showOpenAds(TextOf(arg)); });
    RegisterMethod("gameIsResignActive",
                   [this](const engine::MethodArg& arg) { gameIsResignActive(TextOf(arg)); });
    RegisterMethod("gameIsBecomeActive",
                   [this](const engine::MethodArg& arg) { gameIsBecomeActive(TextOf(arg)); });
    RegisterMethod("requestIDFACallBack",
                   [this](const engine::MethodArg& arg) { requestIDFACallBack(TextOf(arg)); });
    RegisterMethod("waitCheckAdsCloseErr", [this] { waitCheckAdsCloseErr(); });
}

void MyAdsHelperBridge::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the pointer to the live bridge.
    if (Instance == this) Instance = nullptr;
}

void MyAdsHelperBridge::showOpenAds(const std::string& description) {
    engine::Log::Debug("mysdk: call here=" + description);
    const kalvo::sdk::AppOpenGate gate;
    AdsHelper* ads = AdsHelper::Instance;
    const bool showing = ads && ads->isAdsShowing;
    engine::Log::Debug(std::string("mysdk: isAdsShowing=") + (showing ? "True" : "False") + ", " +
                       gate.Describe());
    // Both minimums are inclusive: with cfCountOpenShow 3, a countOpenShow of 2 is refused and 3
    // passes. A cfCountOpenShow of 0 or less turns the show off whatever the count.
    if (gate.countOpenShow < gate.cfCountOpenShow || showing || gate.cfCountOpenShow <= 0 ||
        gate.level < gate.cfLevel)
        return;
    // A message that comes before the scheduler exists (or after it is gone) has nobody to show it.
    if (!ads) return;
    (void)ads->showFull(isFirst, 99, "OpenAds", false, nullptr);
    // Cleared after the call, which needs the old value, and whatever showFull returns; a request
    // stopped earlier leaves the splash turn unused.
    isFirst = false;
}

void MyAdsHelperBridge::gameIsResignActive(const std::string& /*description*/) {
    engine::Log::Debug("MyAdsHelperBridge gameIsResignActive");
    AdsHelper* ads = AdsHelper::Instance;
    if (!ads) return;
    // Only 1 advances, so a format in another state is left alone and the foreground notice
    // schedules nothing for it unless it is already 2.
    if (ads->statuschekAdsFullErr == 1) ads->statuschekAdsFullErr = 2;
    if (ads->statuschekAdsGiftErr == 1) ads->statuschekAdsGiftErr = 2;
}

void MyAdsHelperBridge::gameIsBecomeActive(const std::string& /*description*/) {
    engine::Log::Debug("MyAdsHelperBridge gameIsBecomeActive");
    const AdsHelper* ads = AdsHelper::Instance;
    if (!ads) return;
    if (ads->statuschekAdsFullErr == 2) Invoke("waitCheckAdsCloseErr", kBecomeActiveWaitSeconds);
    if (ads->statuschekAdsGiftErr == 2) Invoke("waitCheckAdsCloseErr", kBecomeActiveWaitSeconds);
}

void MyAdsHelperBridge::requestIDFACallBack(const std::string& /*description*/) {}

void MyAdsHelperBridge::waitCheckAdsCloseErr() {
    engine::Log::Debug("MyAdsHelperBridge waitCheckAdsCloseErr");
    // The scheduler is fetched again because it can disappear during the delay between the
    // foreground notice and this call.
    if (AdsHelper* ads = AdsHelper::Instance) ads->waitStatusAdsCloseErr();
}
