/*
 * Common ground of the ad adapters: prepares ids and load state before the network starts, passes
 * ad states to callbacks, and requests follow-up preloads.
 */
#include "ads/AdsBase.h"

namespace kalvo::sdk {

void SendAdState(const AdCallBack& cb, AD_State state) {
    if (cb) cb(state);
}

void TakeAndSend(AdCallBack& slot, AD_State state) {
    // Emptied before the call, so a new callback stored during it survives.
    AdCallBack taken = std::move(slot);
    slot = nullptr;
    SendAdState(taken, state);
}

void AdsBase::Awake() {
    timeLoadBN = timeLoadFull = timeLoadGift = 0;
    isFullLoading = isFullLoaded = isGiftLoading = isGiftLoaded = false;
    appId = android_app_id;
    bannerId = android_bn_id;
    nativeId = android_native_id;
    splashId = android_splash_id;
    fullId = android_full_id;
    giftId = android_gift_id;
    dicBanner[0] = BannerType{};
    dicBanner[1] = BannerType{};
    // Comes last so that start-up finds ids and banner slots ready.
    InitAds();
}

void AdsBase::onFullClose() {
    if (AdsHelper* ads = advhelper.Get(); ads && ads->isFullLoadWhenClose)
        ads->loadFull4ThisTurn(false, 100, false, nullptr);
}

void AdsBase::onGiftClose() {
    if (AdsHelper* ads = advhelper.Get(); ads && ads->isGiftLoadWhenClose) ads->loadGift4ThisTurn(nullptr);
}

}  // namespace kalvo::sdk
