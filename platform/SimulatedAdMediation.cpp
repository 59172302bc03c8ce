/*
 * Plays the part of an ad network: calls are journaled and turned into timed events, which wait in
 * `pending` until Pump finds them due, applies their effect on the state and delivers them to
 * listeners on the worker thread. Scripts decide, per unit or by default, how a load ends and how
 * a show runs. Apart from EmitNow, no event reaches a listener without Pump. One mutex guards the
 * state and another the listener list; the state mutex is released before delivery, so a listener
 * can call back into the service.
 */
#include "platform/SimulatedAdMediation.h"

#include <algorithm>

#include "engine/util/Clock.h"

namespace platform {

// These names are what the journal shows for delivered events. The switch has no default, so a
// compiler that checks enum switches can point out a new kind; the final return covers values
// outside the enum.
std::string_view AdEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::SdkInitialized:
            return "onSdkInitialized";
        case AdEventKind::BannerLoaded:
            return "onBannerAdLoaded";
        case AdEventKind::BannerLoadFailed:
            return "onBannerAdLoadFailed";
        case AdEventKind::InterstitialLoaded:
            return "onInterstitialLoaded";
        case AdEventKind::InterstitialLoadFailed:
            return "onInterstitialLoadFailed";
        case AdEventKind::InterstitialDisplayed:
            return "onInterstitialDisplayed";
        case AdEventKind::InterstitialDisplayFailed:
            return "onInterstitialAdFailedToDisplay";
        case AdEventKind::InterstitialHidden:
            return "onInterstitialHidden";
        case AdEventKind::RewardedLoaded:
            return "onRewardedAdLoaded";
        case AdEventKind::RewardedLoadFailed:
            return "onRewardedAdLoadFailed";
        case AdEventKind::RewardedDisplayFailed:
            return "onRewardedAdFailedToDisplay";
        case AdEventKind::RewardedDisplayed:
            return "onRewardedAdDisplayed";
        case AdEventKind::RewardedClicked:
            return "onRewardedAdClicked";
        case AdEventKind::RewardedHidden:
            return "onRewardedAdHidden";
        case AdEventKind::RewardedReceivedReward:
            return "onRewardedAdReceivedReward";
    }
    return "onUnknownEvent";
}

namespace {

// Failure events are the ones whose journal line also carries the error code.
bool IsFailure(AdEventKind kind) {
    return kind == AdEventKind::BannerLoadFailed || kind == AdEventKind::InterstitialLoadFailed ||
           kind == AdEventKind::InterstitialDisplayFailed || kind == AdEventKind::RewardedLoadFailed ||
           kind == AdEventKind::RewardedDisplayFailed;
}

}  // namespace

SimulatedAdMediation::SimulatedAdMediation(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)), worker(std::make_unique<WorkerThread>("ads")) {}

SimulatedAdMediation::~SimulatedAdMediation() {
    // The worker ends before the other members are destroyed, since its tasks use the journal and
    // the listener list.
    worker.reset();
}

// ---- scripts and queries ---------------------------------------------------------------------

void SimulatedAdMediation::SetDefaultLoad(LoadOutcome outcome) {
    std::lock_guard lock(mutex);
    defaultLoad = outcome;
}

void SimulatedAdMediation::ScriptLoad(const std::string& unit, LoadOutcome outcome) {
    std::lock_guard lock(mutex);
    // Read when a load is requested, so a change does not affect loads already scheduled.
    loadScripts[unit] = outcome;
}

void SimulatedAdMediation::SetDefaultShow(ShowScript script) {
    std::lock_guard lock(mutex);
    defaultShow = std::move(script);
}

void SimulatedAdMediation::ScriptShow(const std::string& unit, ShowScript script) {
    std::lock_guard lock(mutex);
    showScripts[unit] = std::move(script);
}

void SimulatedAdMediation::SetReady(const std::string& unit, bool ready) {
    std::lock_guard lock(mutex);
    // An unknown unit gets its slot here, so readiness can be set without any load. No event is
    // sent.
    Slot& slot = slots[unit];
    slot.ready = ready;
    slot.loading = false;
}

void SimulatedAdMediation::Emit(AdEvent event) {
    std::lock_guard lock(mutex);
    // Due at once, but the effect and the delivery both wait for the next Pump.
    Schedule(0, event.kind, std::move(event.unit), event.errorCode);
}

// Skips both the queue and the worker: listeners run on the calling thread, ahead of anything
// still pending. The inner block ends the state lock before they are called.
void SimulatedAdMediation::EmitNow(const AdEvent& event) {
    {
        std::lock_guard lock(mutex);
        ApplyEffect(event);
    }
    Deliver(event);
}

bool SimulatedAdMediation::Initialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

bool SimulatedAdMediation::BannerShown(const std::string& unit) const {
    std::lock_guard lock(mutex);
    const auto it = banners.find(unit);
    // A unit that was never shown or hidden counts as not shown.
    return it != banners.end() && it->second;
}

bool SimulatedAdMediation::AdOnScreen() const {
    std::lock_guard lock(mutex);
    return onScreen;
}

int SimulatedAdMediation::ListenerCount() const {
    std::lock_guard lock(listenerMutex);
    return static_cast<int>(listeners.size());
}

int SimulatedAdMediation::PendingEvents() const {
    std::lock_guard lock(mutex);
    // Silent events are counted too, although listeners will never see them.
    return static_cast<int>(pending.size());
}

// ---- delivery --------------------------------------------------------------------------------

void SimulatedAdMediation::Pump() {
    std::vector<AdEvent> due;
    {
        std::lock_guard lock(mutex);
        // Read once, so the whole batch is judged against the same moment.
        const std::int64_t now = engine::Clock::NowMilliseconds();
        // Orders by due time, then by request: an event due at 900 goes before one due at 1000
        // even if it was asked for later, and two due at 900 keep their request order.
        std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        auto firstLater =
            std::find_if(pending.begin(), pending.end(), [now](const Pending& p) { return p.due > now; });
        for (auto it = pending.begin(); it != firstLater; ++it) {
            // Effects of the whole batch are applied before any listener runs. If a displayed and
            // a hidden event fall due together, the listener of the first already finds no ad on
            // screen.
            ApplyEffect(it->event);
            // A silent event changes the state but is neither journaled nor delivered.
            if (!it->silent) due.push_back(std::move(it->event));
        }
        pending.erase(pending.begin(), firstLater);
    }
    if (due.empty()) return;
    // Posted after the state lock is released. A load requested by a listener goes into `pending`
    // and is answered by a later Pump.
    worker->Post([this, due = std::move(due)] {
        for (const AdEvent& event : due)
            Deliver(event);
    });
    // The calling thread is blocked until the listeners have finished, so a listener must not wait
    // for that thread.
    worker->WaitIdle();
}

void SimulatedAdMediation::Deliver(const AdEvent& event) {
    std::string args = event.unit;
    // A failure of unit "a" with code 5 is recorded as "a 5", any other event of it as "a".
    if (IsFailure(event.kind)) args += " " + std::to_string(event.errorCode);
    journal->Record("ads", AdEventName(event.kind), args);
    std::lock_guard lock(listenerMutex);
    // By index: a listener may add listeners while it runs.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i].kind != event.kind) continue;
        // The locked pointer keeps the listener alive during its call; one that has already
        // expired is skipped.
        if (auto listener = listeners[i].listener.lock()) listener->OnAdEvent(event);
    }
}

// The caller must hold the state mutex, as this changes the queue and the sequence counter. It
// only queues: no timer runs.
void SimulatedAdMediation::Schedule(std::int64_t afterMs, AdEventKind kind, std::string unit, int code,
                                    bool silent) {
    pending.push_back({engine::Clock::NowMilliseconds() + afterMs, nextSeq++,
                       AdEvent{kind, std::move(unit), code}, silent});
}

// The caller must hold the state mutex. Kinds that fall to the default, such as clicks and
// rewards, leave the state as it is.
void SimulatedAdMediation::ApplyEffect(const AdEvent& event) {
    switch (event.kind) {
        case AdEventKind::SdkInitialized:
            initialized = true;
            initializing = false;
            break;
        case AdEventKind::InterstitialLoaded:
        case AdEventKind::RewardedLoaded:
            // Interstitial and rewarded units share one table keyed by unit name.
            slots[event.unit] = {false, true};
            break;
        case AdEventKind::InterstitialLoadFailed:
        case AdEventKind::RewardedLoadFailed:
            slots[event.unit] = {false, false};
            break;
        case AdEventKind::InterstitialHidden:
        case AdEventKind::RewardedHidden:
            onScreen = false;
            break;
        default:
            break;
    }
}

SimulatedAdMediation::LoadOutcome SimulatedAdMediation::LoadOf(const std::string& unit) const {
    const auto it = loadScripts.find(unit);
    return it != loadScripts.end() ? it->second : defaultLoad;
}

SimulatedAdMediation::ShowScript SimulatedAdMediation::ShowOf(const std::string& unit) const {
    const auto it = showScripts.find(unit);
    return it != showScripts.end() ? it->second : defaultShow;
}

// ---- the SDK's calls ---------------------------------------------------------------------------

void SimulatedAdMediation::SetSdkKey(std::string_view key) {
    journal->Record("ads", "setSdkKey", key);
}

void SimulatedAdMediation::InitializeSdk() {
    journal->Record("ads", "initializeSdk");
    std::lock_guard lock(mutex);
    // Repeated calls are journaled but schedule no second event.
    if (initialized || initializing) return;
    initializing = true;
    // The SDK counts as initialised only once Pump has applied this event; loads requested before
    // then fail.
    Schedule(kInitMs, AdEventKind::SdkInitialized, {});
}

void SimulatedAdMediation::CreateBanner(std::string_view unit, BannerPosition position) {
    journal->Record(
        "ads", "createBanner",
        std::string(unit) + (position == BannerPosition::TopCenter ? " top_center" : " bottom_center"));
    std::lock_guard lock(mutex);
    const std::string name(unit);
    if (!initialized) {
        // An early request is not dropped: its failure arrives with the next Pump.
        Schedule(0, AdEventKind::BannerLoadFailed, name, kNotReadyCode);
        return;
    }
    switch (LoadOf(name)) {
        case LoadOutcome::Fill:
            Schedule(kBannerLoadMs, AdEventKind::BannerLoaded, name);
            break;
        case LoadOutcome::NoFill:
            Schedule(kBannerLoadMs, AdEventKind::BannerLoadFailed, name, kNoFillCode);
            break;
        // No event is scheduled, so the request stays unanswered.
        case LoadOutcome::Hang:
            break;
    }
}

void SimulatedAdMediation::ShowBanner(std::string_view unit) {
    journal->Record("ads", "showBanner", unit);
    std::lock_guard lock(mutex);
    // Only the flag changes; whether the banner has loaded is not checked.
    banners[std::string(unit)] = true;
}

void SimulatedAdMediation::HideBanner(std::string_view unit) {
    journal->Record("ads", "hideBanner", unit);
    std::lock_guard lock(mutex);
    banners[std::string(unit)] = false;
}

void SimulatedAdMediation::Load(std::string_view call, std::string_view unit, AdEventKind loaded,
                                AdEventKind failed) {
    journal->Record("ads", call, unit);
    std::lock_guard lock(mutex);
    const std::string name(unit);
    if (!initialized) {
        Schedule(0, failed, name, kNotReadyCode);
        return;
    }
    // An ad that was ready stays ready while the new load runs; the load's result then overwrites
    // that.
    slots[name].loading = true;
    switch (LoadOf(name)) {
        case LoadOutcome::Fill:
            Schedule(kLoadMs, loaded, name);
            break;
        case LoadOutcome::NoFill:
            Schedule(kLoadMs, failed, name, kNoFillCode);
            break;
        case LoadOutcome::Hang:
            break;
    }
}

void SimulatedAdMediation::Show(std::string_view call, std::string_view unit, bool rewarded) {
    journal->Record("ads", call, unit);
    std::lock_guard lock(mutex);
    const std::string name(unit);
    const ShowScript script = ShowOf(name);
    Slot& slot = slots[name];
    const AdEventKind failed =
        rewarded ? AdEventKind::RewardedDisplayFailed : AdEventKind::InterstitialDisplayFailed;
    // A show is refused when the unit has no ad ready, another ad is on screen or the script says
    // so. All three report the same code, and all three use up the unit's readiness, so it must be
    // loaded again. No hidden event follows a refusal.
    if (!slot.ready || onScreen || script.displayFails) {
        slot.ready = false;
        Schedule(kDisplayMs, failed, name, kNotReadyCode);
        return;
    }
    slot.ready = false;
    // Set at once, before the displayed event is due, so a second show in between is refused. The
    // hidden event clears it.
    onScreen = true;
    Schedule(kDisplayMs, rewarded ? AdEventKind::RewardedDisplayed : AdEventKind::InterstitialDisplayed,
             name);
    // A click happens only for a rewarded ad whose script gives a time for it.
    if (rewarded && script.clickAfterMs) Schedule(*script.clickAfterMs, AdEventKind::RewardedClicked, name);
    // Every delay counts from this call, not from the previous event: a reward at 500 ms with
    // hiding at 400 ms arrives after the ad has been hidden.
    if (rewarded && script.rewarded)
        Schedule(script.rewardAfterMs.value_or(kRewardMs), AdEventKind::RewardedReceivedReward, name);
    // Scheduled even when the script withholds the hidden event; it is then silent, so the screen
    // becomes free again without the listeners being told.
    Schedule(script.hideAfterMs.value_or(rewarded ? kRewardedHideMs : kInterstitialHideMs),
             rewarded ? AdEventKind::RewardedHidden : AdEventKind::InterstitialHidden, name, 0,
             !script.hidden);
}

void SimulatedAdMediation::LoadInterstitial(std::string_view unit) {
    Load("loadInterstitial", unit, AdEventKind::InterstitialLoaded, AdEventKind::InterstitialLoadFailed);
}

bool SimulatedAdMediation::IsInterstitialReady(std::string_view unit) {
    std::lock_guard lock(mutex);
    // Looks the unit up without creating a slot, so asking about an unknown unit leaves no trace.
    const auto it = slots.find(unit);
    return it != slots.end() && it->second.ready;
}

void SimulatedAdMediation::ShowInterstitial(std::string_view unit) {
    Show("showInterstitial", unit, false);
}

void SimulatedAdMediation::LoadRewardedAd(std::string_view unit) {
    Load("loadRewardedAd", unit, AdEventKind::RewardedLoaded, AdEventKind::RewardedLoadFailed);
}

bool SimulatedAdMediation::IsRewardedAdReady(std::string_view unit) {
    // Readiness belongs to the unit, whatever its ad format, so one lookup serves both.
    return IsInterstitialReady(unit);
}

void SimulatedAdMediation::ShowRewardedAd(std::string_view unit) {
    Show("showRewardedAd", unit, true);
}

// ---- listeners ---------------------------------------------------------------------------------

int SimulatedAdMediation::AddListener(AdEventKind kind, std::weak_ptr<AdEventListener> listener) {
    std::lock_guard lock(listenerMutex);
    // Ids only count up and are not reused, so an old id cannot remove a later listener.
    const int id = nextListenerId++;
    listeners.push_back({id, kind, std::move(listener)});
    return id;
}

void SimulatedAdMediation::RemoveListener(int id) {
    std::lock_guard lock(listenerMutex);
    // Deliver holds this mutex through its whole round, so a removal from another thread waits for
    // that round to end. An unknown id changes nothing.
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

}  // namespace platform
