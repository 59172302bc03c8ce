#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace kalvo::sdk {

// One banner slot of an adapter.
struct BannerType {
    bool isBNLoading = false;
    bool isBNloaded = false;
    // A show is wanted.
    bool isBNShow = false;
    bool isBNHide = false;
    bool isBNHasLoaded = false;
    // 0 top centre, other bottom centre.
    int posBanner = 0;
    int typeSize = 0;
    // The SDK was told to show it.
    bool isShowing = false;
};

// The adapter contract the scheduler drives: one ad network's loading, availability and show
// operations, reporting through `AdCallBack`. Scene component; configured fields are set before
// Awake. Main thread.
class AdsBase : public engine::Component {
public:
    // Scene: the scheduler (banner reports and close follow-ups).
    engine::Ref<AdsHelper> advhelper;
    // SDK load requests per load before the load is reported failed.
    int toTryLoad = 2;
    // Scene: the adapter id, its key in the scheduler's `listAds`.
    int adsType = 0;
    // Scene: SDK key and unit ids.
    std::string android_app_id, android_bn_id, android_native_id, android_splash_id, android_full_id,
        android_gift_id;
    // Nothing reads them.
    std::string ios_app_id, ios_bn_id, ios_native_id, ios_splash_id, ios_full_id, ios_gift_id;
    // The ids in use, copied from the Android ids at creation.
    std::string appId, bannerId, nativeId, splashId, fullId, giftId;
    bool isuse = false;
    std::int64_t timeLoadBN = 0;
    int BNTryLoad = 0;
    // Banner slots; 0 and 1 exist from creation.
    std::map<int, BannerType> dicBanner;
    AdCallBack cbBanner;
    bool isNTLoading = false;
    bool isNTloaded = false;
    int NTTryLoad = 0;
    AdCallBack cbNative;
    bool isFullLoading = false;
    bool isSplashLoading = false;
    bool isFullLoaded = false;
    bool isSplashLoaded = false;
    std::int64_t timeLoadFull = 0;
    int FullTryLoad = 0;
    int FullSplashTryLoad = 0;
    bool isSplash = false;
    AdCallBack cbSplashLoad, cbFullLoad, cbFullShow;
    bool isGiftLoading = false;
    bool isGiftLoaded = false;
    // Start of the running rewarded request in ms (0 when none).
    std::int64_t timeLoadGift = 0;
    // Seconds after which a rewarded request is given up.
    int tLoadGiftErr = 15;
    int GiftTryLoad = 0;
    // The viewer earned the reward of the rewarded ad on screen.
    bool isRewardCom = false;
    AdCallBack cbGiftLoad, cbGiftShow;

    // Short adapter name.
    [[nodiscard]] virtual std::string getname() = 0;
    virtual void tryLoadBanner(int type) = 0;
    virtual void loadBanner(int type, AdCallBack cb) = 0;
    // True when shown at once; else a load starts and `cb` hears of it.
    virtual bool showBanner(int type, int pos, AdCallBack cb) = 0;
    virtual bool showBanner(int type, const AdsRect& poscustom, AdCallBack cb) = 0;
    virtual void hideBanner(int type) = 0;
    virtual void destroyBanner(int type) = 0;
    virtual void tryLoadNative() = 0;
    virtual void loadNative(AdCallBack cb) = 0;
    virtual bool showNative(const AdsRect& pos, AdCallBack cb) = 0;
    virtual void hideNative() = 0;
    virtual void tryLoadFull(bool isSplashAds) = 0;
    virtual void loadFull(bool isSplashAds, AdCallBack cb) = 0;
    // True when an ad of the unit was asked to show; `cb` then receives the show states.
    virtual bool showFull(bool isSplashAds, AdCallBack cb) = 0;
    virtual void tryloadGift() = 0;
    virtual void loadGift(AdCallBack cb) = 0;
    virtual bool showGift(AdCallBack cb) = 0;
    // Network start-up, run at creation.
    virtual void InitAds() = 0;
    [[nodiscard]] virtual bool getFullLoaded(bool isSplashAds) {
        return isSplashAds ? isSplashLoaded : isFullLoaded;
    }
    [[nodiscard]] virtual bool getGiftLoaded() { return isGiftLoaded; }

    // After an interstitial ended: the next one is preloaded when the scheduler says so.
    void onFullClose();
    // After a rewarded ad ended: the next one is preloaded when the scheduler says so.
    void onGiftClose();

protected:
    void Awake() override;
};

// Sends `state` to `cb` when it is set.
void SendAdState(const AdCallBack& cb, AD_State state);
// Clears `slot` and sends `state` to what it held.
void TakeAndSend(AdCallBack& slot, AD_State state);

}  // namespace kalvo::sdk
