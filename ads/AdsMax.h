#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "ads/AdsBase.h"
#include "engine/core/Routine.h"
#include "platform/AdMediationService.h"

namespace kalvo::sdk {

// The live adapter (id 6) over the ad-mediation service: the banner (slot 0 only), the
// interstitial with an optional splash unit for app-open use, and the rewarded format. The
// service's events arrive on its own thread; the listener only hands each whole event to the main
// thread (the scheduler's switch `isUseUnityMainThreadinCb` = 0 lets an event that arrives on the
// main thread run at once), so every state change and callback happens on the main thread.
class AdsMax final : public AdsBase {
public:
    // A splash request uses `splashId` only when it is at least this long; else the interstitial unit.
    static constexpr std::size_t kMinSplashIdLength = 10;
    // Seconds a later rewarded request may hang before it is given up (the first gets 15).
    static constexpr int kLaterGiftTimeout = 45;

    ~AdsMax() override;

    [[nodiscard]] std::string getname() override { return "max"; }
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    bool showBanner(int type, const AdsRect& poscustom, AdCallBack cb) override;
    void hideBanner(int type) override;
    void destroyBanner(int type) override;
    void tryLoadNative() override {}
    void loadNative(AdCallBack cb) override;
    bool showNative(const AdsRect& pos, AdCallBack cb) override;
    void hideNative() override {}
    void tryLoadFull(bool isSplashAds) override;
    // A unit that already holds an ad answers AD_LOAD_OK at once.
    void loadFull(bool isSplashAds, AdCallBack cb) override;
    bool showFull(bool isSplashAds, AdCallBack cb) override;
    void tryloadGift() override;
    // A rewarded ad already held answers AD_LOAD_OK at once; a later load answers when it loads.
    void loadGift(AdCallBack cb) override;
    bool showGift(AdCallBack cb) override;
    void InitAds() override {}
    [[nodiscard]] bool getFullLoaded(bool isSplashAds) override;
    [[nodiscard]] bool getGiftLoaded() override;

    // One event of the service, on the main thread.
    void HandleEvent(const platform::AdEvent& event);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    class Listener;

    // The splash unit is used for this request.
    [[nodiscard]] bool UsesSplash(bool isSplashAds) const;
    [[nodiscard]] BannerType& Slot0() { return dicBanner[0]; }
    void OnInterstitialLoaded(const std::string& unit);
    void OnInterstitialLoadFailed(const std::string& unit);
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    void OnRewardedLoaded(const std::string& unit);
    void OnRewardedLoadFailed(const std::string& unit);
    void OnRewardedDisplayFailed();
    void OnRewardedHidden();
    // Checks the rewarded request `request` once a second; gives it up after `tLoadGiftErr` s.
    engine::Routine WatchGiftLoad(std::uint64_t request);

    std::shared_ptr<Listener> listener;
    std::vector<int> listenerIds;
    std::thread::id mainThread;
    // The rewarded request in flight; an older request's watchdog ends when it sees a newer one.
    std::uint64_t giftRequest = 0;
    // Shows started so far, so a close does not clear the callback of a show its callbacks started.
    std::uint64_t fullShows = 0;
    std::uint64_t giftShows = 0;
};

}  // namespace kalvo::sdk
