/*
 * Starts analytics, push messaging and remote configuration one after another and holds analytics
 * events back until they can be sent. Awake claims the shared instance and loads saved values;
 * Start asks for the dependency check, whose answer leads through OnServicesReady to the event
 * replay, the push handlers and the configuration fetch. A successful fetch is activated and then
 * read by parserConfig. Service callbacks post their work to the main thread, except the push
 * message handler, which only logs. The state of the check is static, so it outlives a single
 * helper.
 */
#include "sdk/FIRhelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "sdk/AdsConfigurationReader.h"
#include "sdk/MainCallbackSwitch.h"
#include "sdk/PromoGames.h"
#include "sdk/RemoteConfigReader.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkUtil.h"
#include "sdk/UpdatePrompt.h"

namespace kalvo::sdk {
namespace {

using platform::DependencyStatus;

// The dependency check and the callbacks waiting for it. Every field is read and written under
// `mutex` only; callbacks run outside it, since they may call Initialize again.
struct InitState {
    std::mutex mutex;
    std::vector<FIRhelper::InitCallback> initializedMethods;
    // Holds UnavailableOther until the check answers, so this value alone does not tell a failed
    // check from an unfinished one; `initialized` does.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool initialized = false;
    // True from the first Initialize until the answer, so that callers in between join the wait
    // and do not start a second check.
    bool checking = false;
};

InitState& Init() {
    // Built on the first call; C++ guarantees a single construction even when several threads
    // arrive together.
    static InitState state;
    return state;
}

// False again once the helper is destroyed, since Instance is then null; events logged after that
// go to the queue.
bool ServicesRunning() {
    return FIRhelper::Instance && FIRhelper::Instance->statusInitFir == 1;
}

}  // namespace

// ---- the analytics call ---------------------------------------------------------------------------

void FIRhelper::logEvent(std::string_view title) {
    if (ServicesRunning()) {
        platform::Services::Analytics().LogEvent(title);
    } else {
        // The sentinel and the two empty strings mark an event that has a name alone;
        // ReplayQueuedEvents tells the three kinds apart by these fields.
        listWaitLog.push_back({std::string(title), {}, QueueLogFir::kNoIntValue, {}});
        engine::Log::Debug("mysdk: firhelper memlog=" + std::string(title));
    }
    platform::Services::EngineAnalyticsService().CustomEvent(title, {});
    engine::Log::Debug("mysdk: fir log1 event=" + std::string(title));
}

void FIRhelper::logEvent(std::string_view name, std::string_view parameter, int value) {
    if (ServicesRunning()) {
        platform::Services::Analytics().LogEvent(name, parameter, value);
    } else {
        listWaitLog.push_back({std::string(name), std::string(parameter), value, {}});
        engine::Log::Debug("mysdk: firhelper memlog=" + std::string(name) +
                           ", param=" + std::string(parameter) + ", int value=" + std::to_string(value));
    }
    platform::Services::EngineAnalyticsService().CustomEvent(name, {{std::string(parameter), value}});
    engine::Log::Debug("mysdk: fir log2 event=" + std::string(name));
}

void FIRhelper::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    if (ServicesRunning()) {
        platform::Services::Analytics().LogEvent(name, parameter, value);
    } else {
        listWaitLog.push_back(
            {std::string(name), std::string(parameter), QueueLogFir::kNoIntValue, std::string(value)});
        engine::Log::Debug("mysdk: firhelper memlog=" + std::string(name) +
                           ", param=" + std::string(parameter) + ", string value=" + std::string(value));
    }
    platform::Services::EngineAnalyticsService().CustomEvent(name,
                                                             {{std::string(parameter), std::string(value)}});
    engine::Log::Debug("mysdk: fir log3 event=" + std::string(name));
}

void FIRhelper::setUserProperty(std::string_view name, std::string_view property) {
    if (ServicesRunning()) platform::Services::Analytics().SetUserProperty(name, property);
}

// ---- dependency check -------------------------------------------------------------------------------

void FIRhelper::Initialize(InitCallback callback) {
    InitState& state = Init();
    bool startCheck = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    {
        // The test and the enqueueing share one lock, as do the update and the emptying in
        // OnDependencyChecked, so a callback is either in the list when it is taken or finds the
        // check finished.
        std::lock_guard lock(state.mutex);
        if (!state.initialized) {
            state.initializedMethods.push_back(std::move(callback));
            // Only the caller that finds no check running starts one: of three early calls, the
            // first gets true here and the other two just add their callbacks.
            startCheck = !state.checking;
            state.checking = true;
        } else {
            status = state.dependencyStatus;
        }
    }
    if (startCheck) {
        // The answer comes on the service's thread; the waiting callbacks run on the main thread.
        platform::Services::Analytics().CheckAndFixDependencies([](DependencyStatus result) {
            engine::MainThreadDispatcher::Main().Post([result] { OnDependencyChecked(result); });
        });
        return;
    }
    if (callback) callback(status);
}

void FIRhelper::OnDependencyChecked(DependencyStatus status) {
    InitState& state = Init();
    std::vector<InitCallback> waiting;
    {
        std::lock_guard lock(state.mutex);
        state.dependencyStatus = status;
        state.initialized = true;
        state.checking = false;
        // The swap takes the whole list and leaves it empty, so each callback is run once. They
        // run after the lock is released because Initialize locks the same mutex, which is not
        // recursive.
        waiting.swap(state.initializedMethods);
    }
    for (auto& callback : waiting)
        if (callback) callback(status);
}

DependencyStatus FIRhelper::dependencyStatus() {
    std::lock_guard lock(Init().mutex);
    return Init().dependencyStatus;
}

bool FIRhelper::initialized() {
    std::lock_guard lock(Init().mutex);
    return Init().initialized;
}

void FIRhelper::ResetRunState() {
    InitState& state = Init();
    // Declared outside the locked block so that the dropped callbacks, and whatever they captured,
    // are destroyed after the mutex is released.
    std::vector<InitCallback> dropped;
    {
        std::lock_guard lock(state.mutex);
        dropped.swap(state.initializedMethods);
        state.dependencyStatus = DependencyStatus::UnavailableOther;
        state.initialized = false;
        state.checking = false;
    }
    listWaitLog.clear();
}

// ---- creation and start-up chain ----------------------------------------------------------------

void FIRhelper::Awake() {
    // A second copy leaves before the saved values are touched, so it does not raise the launch
    // counter.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::Prefs& prefs = engine::Prefs::Installed();
    verapp = prefs.GetInt("mem_verapp", 1);
    isPostData = prefs.GetInt("mem_post_data", 0);
    gcm_id = prefs.GetString("get_gcm_id", "");
    // AppOpenGate tests this count. A missing value becomes 1, and with a setting of 3 the gate's
    // count test first passes when 2 becomes 3.
    prefs.SetInt("count_open_show_ads_open", prefs.GetInt("count_open_show_ads_open", 0) + 1);
    listOtherGame.clear();
    platform::Services::EngineAnalyticsService().CustomEvent("Login", {{"Login", 1}});
    PrunePromoClicks();
    listWaitLog.clear();
}

void FIRhelper::Start() {
    // A copy that gave way in Awake must not run the start-up chain a second time.
    if (Instance != this) return;
    engine::Log::Debug("mysdk: firhelper start");
    checkUpdate();
    // Must come before Initialize, which calls back at once if the check has already finished; a
    // later reset would undo the 1 set by OnServicesReady.
    statusInitFir = 0;
    // The answer may come after the helper is gone, so the callback holds a Ref and does nothing
    // when Get returns null.
    Initialize([self = engine::Ref<FIRhelper>(this)](platform::DependencyStatus status) {
        if (FIRhelper* helper = self.Get()) helper->OnServicesReady(status);
    });
}

void FIRhelper::OnDestroy() {
    if (Instance != this) return;
    // Cleared only if this helper got as far as attaching them in StartPushMessaging.
    if (pushAttached) platform::Services::Push().ClearHandlers();
    Instance = nullptr;
}

void FIRhelper::OnServicesReady(platform::DependencyStatus status) {
    // Any other status ends the chain here: statusInitFir stays 0, events go on queuing, and
    // neither push messaging nor the configuration fetch is started.
    if (status != DependencyStatus::Available) {
        engine::Log::Debug("mysdk: firhelper could not resolve all dependencies: " +
                           std::string(platform::DependencyStatusName(status)));
        return;
    }
    // From here on logEvent sends directly. The login event below goes out ahead of the queued
    // ones.
    statusInitFir = 1;
    platform::Services::Analytics().LogLoginEvent();
    ReplayQueuedEvents();
    StartPushMessaging();
    FetchRemoteConfig();
}

void FIRhelper::ReplayQueuedEvents() {
    platform::AnalyticsService& analytics = platform::Services::Analytics();
    for (const QueueLogFir& event : listWaitLog) {
        // The integer is tested first, then the text. A queued ("win", "lv", 3) has vaInt 3 and
        // goes out as an integer event; ("win", "mode", "easy") has the sentinel in vaInt and goes
        // out with its text.
        if (event.vaInt != QueueLogFir::kNoIntValue)
            analytics.LogEvent(event.nameevent, event.paramName, event.vaInt);
        else if (!event.vaString.empty())
            analytics.LogEvent(event.nameevent, event.paramName, event.vaString);
        else
            analytics.LogEvent(event.nameevent);
    }
    // Emptied so that a later replay does not send the same events twice.
    listWaitLog.clear();
}

void FIRhelper::StartPushMessaging() {
    platform::PushService& push = platform::Services::Push();
    push.SetTokenRegistrationOnInitEnabled(true);
    // Both handlers run on the push service's thread: the token is handed whole to the main
    // thread, since it writes `gcm_id` and the preference store.
    push.SetHandlers(
        [](const std::string& token) {
            engine::MainThreadDispatcher::Main().Post([token] { HandleToken(token); });
        },
        [](const platform::PushMessage& message) { HandleMessage(message); });
    pushAttached = true;
    engine::Log::Debug("mysdk: firhelper messaging ready");
}

// ---- push messaging -------------------------------------------------------------------------------

void FIRhelper::HandleToken(const std::string& token) {
    engine::Log::Debug("mysdk: Token: " + token);
    // An empty token must not overwrite the one already saved.
    if (token.empty()) return;
    engine::Prefs& prefs = engine::Prefs::Installed();
    // This may run after the helper is destroyed; the preference is still written below, and the
    // next helper loads it in Awake.
    if (Instance) Instance->gcm_id = token;
    prefs.SetString("get_gcm_id", token);
    // A missing key counts as 0, so each new token asks for the follow-up unless 1 is stored
    // there.
    if (prefs.GetInt("mem_send_gcm_ok", 0) != 1) {
        engine::MainThreadDispatcher::Main().Post([] {
            // Checked when the posted call runs, because the helper may have been destroyed or its
            // object switched off since the post.
            if (Instance && Instance->gameObject().activeInHierarchy())
                Instance->StartRoutine(Instance->WaitTokenFollowUp());
        });
    }
}

void FIRhelper::HandleMessage(const platform::PushMessage& message) {
    engine::Log::Debug("Receied a new message");
    engine::Log::Debug("from: " + message.from);
    engine::Log::Debug("data:");
    for (const auto& [key, value] : message.data)
        engine::Log::Debug(key + ": " + value);
}

engine::Routine FIRhelper::WaitTokenFollowUp() {
    co_await engine::Wait(5.0);
}

// ---- remote configuration and cross-promotion --------------------------------------------------

std::optional<PromoGameOb> FIRhelper::getGamePromo() {
    return PromoGames::getGamePromo(gamePromoCurr);
}

void FIRhelper::onClickPromoGame() {
    PromoGames::onClickPromoGame(gamePromoCurr);
}

std::optional<PromoGameOb> FIRhelper::nextGamePromo() {
    gamePromoCurr.reset();
    return getGamePromo();
}

void FIRhelper::parserConfig() {
    RemoteReaders readers;
    readers.adsConfiguration = ReadAdsConfiguration;
    // The one reader that needs the helper itself, because the parser is given this helper's
    // current offer.
    readers.promo = [this](std::string_view text) { return PromoGames::parserPromo(text, gamePromoCurr); };
    readers.updateGame = UpdatePrompt::parserUpdateGame;
    readers.mainCallbackSwitch = ChangeMainCallbackSwitch;
    readers.frameRate = SDKManager::changeFrameRate;
    (void)sdk::parserConfig(
        [](std::string_view key) { return platform::Services::RemoteConfig().GetValue(key); }, readers);
}

void FIRhelper::FetchRemoteConfig() {
    // Both answers come on the service's thread; the work is done on the main thread.
    platform::Services::RemoteConfig().FetchAsync(0, [self = engine::Ref<FIRhelper>(this)] {
        engine::MainThreadDispatcher::Main().Post([self] {
            if (FIRhelper* helper = self.Get()) helper->OnFetchDone();
        });
    });
}

void FIRhelper::OnFetchDone() {
    platform::RemoteConfigService& remote = platform::Services::RemoteConfig();
    // The fetch callback carries no result, so the outcome is asked for here. Any status but
    // Success returns without activation or parserConfig.
    const platform::LastFetchStatus status = remote.lastFetchStatus();
    if (status != platform::LastFetchStatus::Success) {
        engine::Log::Debug("mysdk: remote config fetch " +
                           std::string(platform::LastFetchStatusName(status)));
        return;
    }
    // The second flag is ignored, so only `ok` decides whether the values are read.
    remote.ActivateAsync([self = engine::Ref<FIRhelper>(this)](bool ok, bool) {
        // Activation is a second wait, so the helper is looked up again before use.
        engine::MainThreadDispatcher::Main().Post([self, ok] {
            if (FIRhelper* helper = self.Get()) helper->OnActivated(ok);
        });
    });
}

void FIRhelper::OnActivated(bool ok) {
    // "Nothing new" still reads: the values stored at the previous launch may have been lost.
    if (!ok) {
        engine::Log::Debug("mysdk: remote config activation failed");
        return;
    }
    parserConfig();
}

void FIRhelper::checkUpdate() {
    UpdatePrompt::checkUpdate();
}

void FIRhelper::PrunePromoClicks() {
    PromoGames::PruneClicks(SdkUtil::systemCurrentMiliseconds());
}

}  // namespace kalvo::sdk
