/*
 * Answers ad requests with failure at once, without contacting a network. Banner, full-screen and
 * gift loads store the callback, reset the try counter and call the matching try method, which
 * passes that callback to TakeAndSend with AD_LOAD_FAIL. Native loads and banner shows keep
 * nothing and report straight to the callback they were given.
 */
#include "ads/AdsStubs.h"

namespace kalvo::sdk {

void AdsStub::tryLoadBanner(int /*type*/) {
    TakeAndSend(cbBanner, AD_State::AD_LOAD_FAIL);
}

void AdsStub::loadBanner(int type, AdCallBack cb) {
    cbBanner = std::move(cb);
    const BannerType& slot = dicBanner[type];
    if (slot.isBNLoading || slot.isBNloaded) return;
    BNTryLoad = 0;
    tryLoadBanner(type);
}

bool AdsStub::showBanner(int type, int /*pos*/, AdCallBack cb) {
    dicBanner[type].isBNShow = true;
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

bool AdsStub::showBanner(int /*type*/, const AdsRect& /*poscustom*/, AdCallBack cb) {
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsStub::hideBanner(int type) {
    dicBanner[type].isBNShow = false;
}

void AdsStub::destroyBanner(int type) {
    BannerType& slot = dicBanner[type];
    slot.isBNLoading = false;
    slot.isBNloaded = false;
}

void AdsStub::loadNative(AdCallBack cb) {
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
}

bool AdsStub::showNative(const AdsRect& /*pos*/, AdCallBack cb) {
    SendAdState(cb, AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsStub::tryLoadFull(bool isSplashAds) {
    // Splash and ordinary loads have separate callback slots, so failing one kind leaves a
    // callback waiting on the other in place.
    TakeAndSend(isSplashAds ? cbSplashLoad : cbFullLoad, AD_State::AD_LOAD_FAIL);
}

void AdsStub::loadFull(bool isSplashAds, AdCallBack cb) {
    (isSplashAds ? cbSplashLoad : cbFullLoad) = std::move(cb);
    (isSplashAds ? FullSplashTryLoad : FullTryLoad) = 0;
    tryLoadFull(isSplashAds);
}

bool AdsStub::showFull(bool /*isSplashAds*/, AdCallBack /*cb*/) {
    // The false return is the only answer here: the callback passed in is not called, unlike in
    // showBanner.
    cbFullShow = nullptr;
    return false;
}

void AdsStub::tryloadGift() {
    TakeAndSend(cbGiftLoad, AD_State::AD_LOAD_FAIL);
}

void AdsStub::loadGift(AdCallBack cb) {
    cbGiftLoad = std::move(cb);
    GiftTryLoad = 0;
    tryloadGift();
}

bool AdsStub::showGift(AdCallBack /*cb*/) {
    cbGiftShow = nullptr;
    return false;
}

}  // namespace kalvo::sdk
