/*
 * Turns load and show requests into calls on the mediation service and turns the service's events
 * back into callbacks. A load stores its callback, answers at once if an ad is held, and otherwise
 * sends a request whose outcome reaches HandleEvent, which picks a handler by unit id and event
 * kind. Failed interstitial and rewarded loads are repeated until the try counter reaches
 * toTryLoad, and then the callback gets AD_LOAD_FAIL. A show uses up the loaded flag and keeps its
 * callback until the close, because one show reports several states. Handlers update flags before
 * they call back, since a callback may start the next load or show.
 */
#include "ads/AdsMax.h"

#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "sdk/SdkUtil.h"

namespace kalvo::sdk {

using platform::AdEvent;
using platform::AdEventKind;

namespace {

platform::AdMediationService& Sdk() {
    return platform::Services::AdMediation();
}

}  // namespace

// Receives the service's events on its thread and hands them to the adapter on the main thread.
// Holds the adapter by handle, so an event that arrives after the adapter is gone does nothing.
class AdsMax::Listener final : public platform::AdEventListener {
public:
    Listener(engine::Ref<AdsMax> owner, std::thread::id mainThread)
        : owner(std::move(owner)), mainThread(mainThread) {}

    void OnAdEvent(const AdEvent& event) override {
        // Off the main thread nothing of the game may be touched, not even the switch.
        if (std::this_thread::get_id() == mainThread) {
            AdsMax* adapter = owner.Get();
            if (!adapter) return;
            const AdsHelper* ads = adapter->advhelper.Get();
            // Running at once needs the main thread, a live helper and the switch at 0. In the
            // remaining cases the event is queued, even when it arrived on the main thread.
            if (ads && ads->isUseUnityMainThreadinCb == 0) {
                adapter->HandleEvent(event);
                return;
            }
        }
        // Handle and event are captured by value because the task runs after this call has
        // returned. The adapter is looked up again then, as it may be destroyed while the event
        // waits.
        engine::MainThreadDispatcher::Main().Post([owner = owner, event] {
            if (AdsMax* adapter = owner.Get()) adapter->HandleEvent(event);
        });
    }

private:
    engine::Ref<AdsMax> owner;
    std::thread::id mainThread;
};

AdsMax::~AdsMax() = default;

void AdsMax::Start() {
    // Whatever thread runs Start is taken as the main thread, and the listener compares arriving
    // events with it.
    mainThread = std::this_thread::get_id();
    listener = std::make_shared<Listener>(engine::Ref<AdsMax>(this), mainThread);
    platform::AdMediationService& sdk = Sdk();
    // The SDK-initialised event is heard and ignored.
    listenerIds.push_back(sdk.AddListener(AdEventKind::SdkInitialized, listener));
    // The key is set before initialisation, and the listener above is already registered by then,
    // so the initialised event cannot come before it.
    sdk.SetSdkKey(appId);
    sdk.InitializeSdk();
    for (AdEventKind kind :
         {AdEventKind::BannerLoaded, AdEventKind::BannerLoadFailed, AdEventKind::InterstitialLoaded,
          AdEventKind::InterstitialLoadFailed, AdEventKind::InterstitialDisplayed,
          AdEventKind::InterstitialDisplayFailed, AdEventKind::InterstitialHidden,
          AdEventKind::RewardedLoaded, AdEventKind::RewardedLoadFailed, AdEventKind::RewardedDisplayFailed,
          AdEventKind::RewardedDisplayed, AdEventKind::RewardedClicked, AdEventKind::RewardedHidden,
          AdEventKind::RewardedReceivedReward})
        listenerIds.push_back(sdk.AddListener(kind, listener));
}

void AdsMax::OnDestroy() {
    // The service holds the listener weakly: dropping it is enough, and it asks nothing of a
    // service that may already be gone.
    listener.reset();
    listenerIds.clear();
}

bool AdsMax::UsesSplash(bool isSplashAds) const {
    // With a splashId of 9 characters a splash request shares the interstitial unit, its flags,
    // its counter and its callback slot. Methods here pass the result on as isSplashAds, and
    // testing it a second time gives the same answer.
    return isSplashAds && splashId.size() >= kMinSplashIdLength;
}

// ---- banner (slot 0 whatever slot is named) ----------------------------------------------------

bool AdsMax::showBanner(int /*type*/, int pos, AdCallBack cb) {
    BannerType& slot = Slot0();
    // Set before loading because tryLoadBanner reads it to decide between showing and hiding the
    // new banner.
    slot.isBNShow = true;
    // For a banner that already exists, the return value is the only answer: cb is not called and
    // pos is not applied, since the position is used only at creation.
    if (slot.isBNloaded) {
        slot.isShowing = true;
        Sdk().ShowBanner(bannerId);
        return true;
    }
    slot.posBanner = pos;
    loadBanner(0, std::move(cb));
    return false;
}

bool AdsMax::showBanner(int /*type*/, const AdsRect& /*poscustom*/, AdCallBack cb) {
    // Placing by rectangle is not supported, so the failure is answered inside the call.
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsMax::loadBanner(int /*type*/, AdCallBack cb) {
    // A newer request replaces the callback of one still waiting.
    cbBanner = std::move(cb);
    if (Slot0().isBNLoading) return;
    BNTryLoad = 0;
    tryLoadBanner(0);
}

void AdsMax::tryLoadBanner(int /*type*/) {
    if (BNTryLoad >= toTryLoad) {
        TakeAndSend(cbBanner, AD_State::AD_LOAD_FAIL);
        return;
    }
    BannerType& slot = Slot0();
    slot.isBNLoading = false;
    // Set as soon as the banner is created, not when an ad arrives. The later BannerLoaded and
    // BannerLoadFailed events only report to the callback and the helper.
    slot.isBNloaded = true;
    Sdk().CreateBanner(bannerId, slot.posBanner == 0 ? platform::BannerPosition::TopCenter
                                                     : platform::BannerPosition::BottomCenter);
    BNTryLoad = 0;
    if (slot.isBNShow && !slot.isShowing) {
        slot.isShowing = true;
        Sdk().ShowBanner(bannerId);
    } else if (!slot.isBNShow) {
        slot.isShowing = false;
        Sdk().HideBanner(bannerId);
    }
}

void AdsMax::hideBanner(int /*type*/) {
    // The banner stays created, so the next showBanner can display it without another load.
    Slot0().isBNShow = false;
    Sdk().HideBanner(bannerId);
}

void AdsMax::destroyBanner(int /*type*/) {
    hideBanner(0);
    Slot0().isBNLoading = false;
    Slot0().isBNloaded = false;
}

void AdsMax::loadNative(AdCallBack cb) {
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
}

bool AdsMax::showNative(const AdsRect& /*pos*/, AdCallBack cb) {
    // Answering inside the call lets AdsHelper::showNativeCircle step to its next adapter straight
    // away.
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

// ---- interstitial ------------------------------------------------------------------------------

bool AdsMax::getFullLoaded(bool isSplashAds) {
    const bool splash = UsesSplash(isSplashAds);
    if (splash ? isSplashLoaded : isFullLoaded) return true;
    // The service is asked as well because it may hold an ad whose loaded event has not been
    // handled here yet.
    return Sdk().IsInterstitialReady(splash ? splashId : fullId);
}

void AdsMax::loadFull(bool isSplashAds, AdCallBack cb) {
    const bool splash = UsesSplash(isSplashAds);
    // A reference to the chosen member, so the code below serves either unit without repeating the
    // choice.
    AdCallBack& slot = splash ? cbSplashLoad : cbFullLoad;
    slot = std::move(cb);
    if (getFullLoaded(splash)) {
        TakeAndSend(slot, AD_State::AD_LOAD_OK);
        return;
    }
    // A request already in flight is not doubled; its result will answer the callback just stored.
    // Otherwise the counter restarts, giving this load the full number of tries.
    if (splash ? isSplashLoading : isFullLoading) return;
    (splash ? FullSplashTryLoad : FullTryLoad) = 0;
    tryLoadFull(splash);
}

// Sends one request, or reports failure once the tries are used up. If toTryLoad is 2, requests go
// out at counts 0 and 1, and the second failure raises the count to 2 and ends in AD_LOAD_FAIL.
void AdsMax::tryLoadFull(bool isSplashAds) {
    const bool splash = UsesSplash(isSplashAds);
    if ((splash ? FullSplashTryLoad : FullTryLoad) >= toTryLoad) {
        TakeAndSend(splash ? cbSplashLoad : cbFullLoad, AD_State::AD_LOAD_FAIL);
        return;
    }
    (splash ? isSplashLoading : isFullLoading) = true;
    (splash ? isSplashLoaded : isFullLoaded) = false;
    Sdk().LoadInterstitial(splash ? splashId : fullId);
}

bool AdsMax::showFull(bool isSplashAds, AdCallBack cb) {
    const bool splash = UsesSplash(isSplashAds);
    // Dropped first, so a show refused for lack of an ad leaves no old callback behind. The
    // refusal itself is told only by the false return, not through cb.
    cbFullShow = nullptr;
    if (!getFullLoaded(splash)) return false;
    (splash ? isSplashLoaded : isFullLoaded) = false;
    (splash ? FullSplashTryLoad : FullTryLoad) = 0;
    cbFullShow = std::move(cb);
    // Callback and count are in place before the service is called, because its events may be
    // handled at once and OnInterstitialHidden depends on both.
    ++fullShows;
    Sdk().ShowInterstitial(splash ? splashId : fullId);
    return true;
}

// ---- rewarded ----------------------------------------------------------------------------------

bool AdsMax::getGiftLoaded() {
    return isGiftLoaded || Sdk().IsRewardedAdReady(giftId);
}

void AdsMax::loadGift(AdCallBack cb) {
    // Stored before the checks, so it gets the answer whether an ad is held, a request is in
    // flight or a new one is sent.
    cbGiftLoad = std::move(cb);
    if (getGiftLoaded()) {
        TakeAndSend(cbGiftLoad, AD_State::AD_LOAD_OK);
        return;
    }
    if (isGiftLoading) return;
    GiftTryLoad = 0;
    tryloadGift();
}

void AdsMax::tryloadGift() {
    if (GiftTryLoad >= toTryLoad) {
        TakeAndSend(cbGiftLoad, AD_State::AD_LOAD_FAIL);
        return;
    }
    isGiftLoading = true;
    isGiftLoaded = false;
    Sdk().LoadRewardedAd(giftId);
    // A non-zero time marks a request still unanswered; the load handlers set it back to 0, and
    // the watchdog gives up only while it is set.
    timeLoadGift = SdkUtil::systemCurrentMiliseconds();
    // Raising the number makes the watchdog of any earlier request stop at its next tick.
    StartRoutine(WatchGiftLoad(++giftRequest));
}

engine::Routine AdsMax::WatchGiftLoad(std::uint64_t request) {
    int counter = 0;
    while (true) {
        co_await engine::Wait(1.0);
        if (request != giftRequest) co_return;  // a newer request has its own watchdog
        // The request was answered, so this watchdog is done and later requests get the longer
        // limit.
        if (!isGiftLoading) {
            tLoadGiftErr = kLaterGiftTimeout;
            co_return;
        }
        // The counter is 0 at the first tick, one second in, so with a limit of 15 this holds at
        // the fifteenth tick, when the counter is 14.
        if (counter == tLoadGiftErr - 1 && timeLoadGift != 0) {
            engine::Log::Debug("mysdk: max gift load timed out after " + std::to_string(tLoadGiftErr) + " s");
            timeLoadGift = 0;
            tLoadGiftErr = kLaterGiftTimeout;
            // A timeout counts as a failed try, just as in OnRewardedLoadFailed, so a service that
            // stays silent still leads to AD_LOAD_FAIL.
            ++GiftTryLoad;
            isGiftLoading = false;
            isGiftLoaded = false;
            // This starts a new watchdog under a new number if tries remain, so this one has to
            // end here.
            tryloadGift();
            co_return;
        }
        if (++counter >= tLoadGiftErr) co_return;
    }
}

bool AdsMax::showGift(AdCallBack cb) {
    // A false return is the only sign of a refused show; cb is not called.
    if (!getGiftLoaded()) return false;
    isGiftLoaded = false;
    // A reward or click of an earlier ad must not pay for this one.
    isRewardCom = false;
    cbGiftShow = std::move(cb);
    ++giftShows;
    Sdk().ShowRewardedAd(giftId);
    return true;
}

// ---- events (main thread) -----------------------------------------------------------------------

void AdsMax::HandleEvent(const AdEvent& event) {
    const bool banner = event.unit == bannerId;
    // The length test keeps a splashId too short to be used from matching an event's unit.
    const bool interstitial = event.unit == fullId || (UsesSplash(true) && event.unit == splashId);
    const bool rewarded = event.unit == giftId;
    switch (event.kind) {
        case AdEventKind::SdkInitialized:
            return;
        case AdEventKind::BannerLoaded:
            if (!banner) return;
            TakeAndSend(cbBanner, AD_State::AD_LOAD_OK);
            // Told on each loaded event of this unit, whether or not a callback is waiting, so the
            // helper's status time is refreshed.
            if (AdsHelper* ads = advhelper.Get()) ads->onBannerLoadOk(adsType);
            return;
        case AdEventKind::BannerLoadFailed:
            if (!banner) return;
            engine::Log::Debug("mysdk: max banner load failed err=" + std::to_string(event.errorCode));
            TakeAndSend(cbBanner, AD_State::AD_LOAD_FAIL);
            if (AdsHelper* ads = advhelper.Get()) ads->onBannerLoadFail(adsType);
            return;
        default:
            break;
    }
    if (interstitial) {
        switch (event.kind) {
            case AdEventKind::InterstitialLoaded:
                return OnInterstitialLoaded(event.unit);
            case AdEventKind::InterstitialLoadFailed:
                engine::Log::Debug("mysdk: max full load failed err=" + std::to_string(event.errorCode));
                return OnInterstitialLoadFailed(event.unit);
            case AdEventKind::InterstitialDisplayed:
                return SendAdState(cbFullShow, AD_State::AD_SHOW);
            case AdEventKind::InterstitialDisplayFailed:
                engine::Log::Debug("mysdk: max full show failed err=" + std::to_string(event.errorCode));
                return OnInterstitialDisplayFailed();
            case AdEventKind::InterstitialHidden:
                return OnInterstitialHidden();
            default:
                // Other kinds go on to the rewarded test below, so rewarded events still arrive if
                // both formats share one unit id.
                break;
        }
    }
    if (!rewarded) return;
    switch (event.kind) {
        case AdEventKind::RewardedLoaded:
            return OnRewardedLoaded(event.unit);
        case AdEventKind::RewardedLoadFailed:
            engine::Log::Debug("mysdk: max gift load failed err=" + std::to_string(event.errorCode));
            return OnRewardedLoadFailed(event.unit);
        case AdEventKind::RewardedDisplayed:
            return SendAdState(cbGiftShow, AD_State::AD_SHOW);
        case AdEventKind::RewardedClicked:
        case AdEventKind::RewardedReceivedReward:
            // A click counts the same as a reward. The flag is only noted here and turned into a
            // result when the ad is hidden.
            isRewardCom = true;
            return;
        case AdEventKind::RewardedDisplayFailed:
            engine::Log::Debug("mysdk: max gift show failed err=" + std::to_string(event.errorCode));
            return OnRewardedDisplayFailed();
        case AdEventKind::RewardedHidden:
            return OnRewardedHidden();
        default:
            return;
    }
}

void AdsMax::OnInterstitialLoaded(const std::string& unit) {
    // HandleEvent lets only the two interstitial units through, so anything other than fullId is
    // the splash unit.
    const bool splash = unit != fullId;
    (splash ? isSplashLoading : isFullLoading) = false;
    (splash ? FullSplashTryLoad : FullTryLoad) = 0;
    (splash ? isSplashLoaded : isFullLoaded) = true;
    // Sent last, so a callback that calls showFull at once finds the unit marked as loaded.
    TakeAndSend(splash ? cbSplashLoad : cbFullLoad, AD_State::AD_LOAD_OK);
}

void AdsMax::OnInterstitialLoadFailed(const std::string& unit) {
    const bool splash = unit != fullId;
    (splash ? isSplashLoaded : isFullLoaded) = false;
    (splash ? isSplashLoading : isFullLoading) = false;
    // Counted before the retry, because tryLoadFull compares this number with the limit to choose
    // between another request and AD_LOAD_FAIL.
    ++(splash ? FullSplashTryLoad : FullTryLoad);
    tryLoadFull(splash);
}

void AdsMax::OnInterstitialDisplayFailed() {
    isFullLoaded = false;
    isFullLoading = false;
    SendAdState(cbFullShow, AD_State::AD_SHOW_FAIL);
    onFullClose();
}

void AdsMax::OnInterstitialHidden() {
    isFullLoaded = false;
    isFullLoading = false;
    // The callback may call showFull, which replaces the member, so a local copy is what runs. If
    // fullShows was 3 and a new show makes it 4, the test below leaves the new callback alone.
    const AdCallBack cb = cbFullShow;
    const std::uint64_t show = fullShows;
    SendAdState(cb, AD_State::AD_CLOSE);
    onFullClose();
    // A show started by the callbacks keeps its own callback.
    if (show == fullShows) cbFullShow = nullptr;
    FullTryLoad = 0;
}

void AdsMax::OnRewardedLoaded(const std::string& /*unit*/) {
    isGiftLoading = false;
    isGiftLoaded = true;
    timeLoadGift = 0;
    tLoadGiftErr = kLaterGiftTimeout;
    GiftTryLoad = 0;
    // By now the flags are set and the watchdog's mark is cleared, so the callback can show the ad
    // directly.
    TakeAndSend(cbGiftLoad, AD_State::AD_LOAD_OK);
}

void AdsMax::OnRewardedLoadFailed(const std::string& /*unit*/) {
    isGiftLoading = false;
    isGiftLoaded = false;
    timeLoadGift = 0;
    tLoadGiftErr = kLaterGiftTimeout;
    ++GiftTryLoad;
    tryloadGift();
}

void AdsMax::OnRewardedDisplayFailed() {
    isGiftLoading = false;
    isGiftLoaded = false;
    // Both states go to this copy, so the second still reaches the failed show's callback if the
    // first one starts another show.
    const AdCallBack cb = cbGiftShow;
    SendAdState(cb, AD_State::AD_REWARD_FAIL);
    SendAdState(cb, AD_State::AD_SHOW_FAIL);
    onGiftClose();
}

void AdsMax::OnRewardedHidden() {
    isGiftLoading = false;
    isGiftLoaded = false;
    // Read before any callback runs, because a showGift started from one resets isRewardCom. The
    // reward result is sent before AD_CLOSE, so the receiver knows the outcome when the close
    // arrives.
    const bool earned = isRewardCom;
    const AdCallBack cb = cbGiftShow;
    const std::uint64_t show = giftShows;
    SendAdState(cb, earned ? AD_State::AD_REWARD_OK : AD_State::AD_REWARD_FAIL);
    SendAdState(cb, AD_State::AD_CLOSE);
    onGiftClose();
    GiftTryLoad = 0;
    // A show started by the callbacks keeps its own callback and reward flag.
    if (show != giftShows) return;
    isRewardCom = false;
    cbGiftShow = nullptr;
}

}  // namespace kalvo::sdk
