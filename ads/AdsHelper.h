#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace kalvo::sdk {

// The outcome passed to an `AdCallBack`.
enum class AD_State : std::int32_t {
    AD_NONE = 0,
    AD_LOAD_FAIL = 1,
    AD_LOAD_OK = 2,
    AD_SHOW_FAIL = 3,
    AD_SHOW = 4,
    AD_SHOW_MISS_CB = 5,
    AD_REWARD_FAIL = 6,
    AD_REWARD_OK = 7,
    AD_CLOSE = 8,
};

// A callback taking one ad state; may be empty.
using AdCallBack = std::function<void(AD_State)>;

// The ad scheduler, reached through `Instance`. Main thread only.
//
// Not built yet: only the operations the device services call are declared, and they do what
// "nothing happened" means to their callers (no ad shown, no preload made).
class AdsHelper : public engine::Component {
public:
    // The live scheduler, null while there is none.
    inline static AdsHelper* Instance = nullptr;

    // Scene setting: the default app-open type.
    int typeShowAnd = 0;
    // An ad is on screen.
    bool isAdsShowing = false;

    // Selects the ads configuration of the device's country. Does nothing yet.
    void configWithRegion();
    // Shows an interstitial when pacing allows. Returns false yet: nothing is shown, `cb` is never called.
    bool showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover, AdCallBack cb);
    // Preloads an interstitial. Does nothing yet.
    void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    // Preloads a rewarded ad. Does nothing yet: no preload is made, `cb` is never called.
    void loadGift4ThisTurn(AdCallBack /*cb*/) {}
    // True when a rewarded ad is ready. False yet: no adapter holds an ad.
    [[nodiscard]] bool isGift4Show(bool /*isAll*/) const { return false; }
    // Shows a rewarded ad; 0 when shown. Returns -2 yet ("no adapter held an ad"); `cb` is never called.
    int showGift(const std::string& /*showWhere*/, AdCallBack /*cb*/) { return -2; }
    // A banner is wanted (set by showBanner).
    bool isShowBanner = false;
    // Shows the banner in slot `type` at `location` (0 top centre, other bottom centre) unless
    // remove-ads is on. Not built yet: it only records that a banner is wanted; no adapter shows one.
    void showBanner(int /*type*/, int /*location*/) {
        if (isRemoveAds() != 1) isShowBanner = true;
    }
    // The stored remove-ads state "key_mem_rm_ads" (default 0); 1 once remove-ads was delivered.
    [[nodiscard]] static int isRemoveAds();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kalvo::sdk
