// The scheduler's banner walk and status loop, the house banner and the native ads.
#include "ads/AdsBase.h"
#include "ads/AdsHelper.h"
#include "ads/AdsWalk.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "sdk/FIRhelper.h"
#include "sdk/SdkUtil.h"

namespace kalvo::sdk {

using namespace ads_walk;

namespace {

// The banner status loop's period and the ages at which it resets a status.
constexpr double kBannerLoopSeconds = 20.0;
constexpr std::int64_t kBannerOkAgeMs = 60000;
// Just under the 20 s loop period, so a failure stamped right at one check is old enough (20000 >
// 19999) to be reset at the next.
constexpr std::int64_t kBannerFailAgeMs = 19999;
// The house banner's stored text is "image;action", at least this long.
constexpr std::size_t kMinMyBannerLength = 6;

}  // namespace

// ---- banner -------------------------------------------------------------------------------------

void AdsHelper::showBanner(int type, int location) {
    if (isRemoveAds() == 1 || isNoAdsTime() ||
        SdkUtil::getAndroidBuildVersion() < Store().GetInt("android_build_ver_show_bn", 0))
        return;
    // Kept in members because showBNCircle asks again with the same values for each further
    // adapter after a failure.
    isShowBanner = true;
    typeBn = type;
    bnLocation = location;
    if (listStepShowBNCircle.empty() && listStepShowBNRe.empty()) initListBN();
    // The circle position carries over from the previous show, while the second list starts again
    // from 0 on each show.
    idxBNShowCircle = Wrapped(idxBNShowCircle, listStepShowBNCircle.size());
    idxBNLoad = 0;
    if (!listStepShowBNCircle.empty()) {
        stepBNLoad = 0;
        countBNLoad = static_cast<int>(listStepShowBNCircle.size());
    } else {
        stepBNLoad = 1;
        countBNLoad = static_cast<int>(listStepShowBNRe.size());
    }
    showBNCircle();
}

// Makes one attempt per call and uses up the count before calling the adapter, since an adapter
// may report failure inside that call and re-enter here. With 2 entries in the circle list and 3
// in the second, the count runs 2, 1, then 3, 2, 1, so one show makes at most five attempts before
// the error event.
void AdsHelper::showBNCircle() {
    AdsBase* adapter = nullptr;
    if (countBNLoad > 0) {
        if (stepBNLoad == 0) {
            adapter = At(listStepShowBNCircle, idxBNShowCircle);
            idxBNShowCircle = NextPosition(idxBNShowCircle, listStepShowBNCircle.size());
            if (--countBNLoad == 0) {
                stepBNLoad = 1;
                idxBNLoad = 0;
                countBNLoad = static_cast<int>(listStepShowBNRe.size());
            }
        } else {
            idxBNLoad = Wrapped(idxBNLoad, listStepShowBNRe.size());
            adapter = At(listStepShowBNRe, idxBNLoad);
            ++idxBNLoad;
            --countBNLoad;
        }
    }
    if (!adapter) {
        engine::Log::Debug("mysdk: err showbanner");
        FIRhelper::logEvent("ErrShowBanner");
        return;
    }
    // The flag keeps later shows and retries from starting a second status loop. Both times are
    // stamped first so the loop measures ages from now.
    if (!isCallReloadBanner) {
        isCallReloadBanner = true;
        tbnLoadFail = tbnLoadOk = Now();
        StartRoutine(BannerStatusLoop());
    }
    // The handle covers a helper that is gone by the time the adapter answers. A failure moves on
    // only while isShowBanner is set, so one that arrives after hideBanner ends the walk.
    adapter->showBanner(typeBn, bnLocation, [self = engine::Ref<AdsHelper>(this)](AD_State state) {
        AdsHelper* ads = self.Get();
        if (!ads) return;
        if (state == AD_State::AD_SHOW || state == AD_State::AD_LOAD_OK)
            ads->stateMybanner = -1;
        else if (state == AD_State::AD_LOAD_FAIL && ads->isShowBanner)
            ads->showBNCircle();
    });
}

engine::Routine AdsHelper::BannerStatusLoop() {
    while (isRemoveAds() == 0) {
        co_await engine::Wait(kBannerLoopSeconds);
        // The wait comes first, so being offline skips a check without spinning. Statuses then
        // keep their value, however old, until a check finds a connection.
        if (!engine::Application::internetReachable()) continue;
        const std::int64_t now = Now();
        if (statusLoadBanner == 1 && now - tbnLoadOk > kBannerOkAgeMs) {
            statusLoadBanner = 0;
            tbnLoadOk = tbnLoadFail = now;
        } else if (statusLoadBanner == -1 && now - tbnLoadFail > kBannerFailAgeMs) {
            statusLoadBanner = 0;
            tbnLoadFail = now;
        }
    }
}

void AdsHelper::onBannerLoadOk(int /*adsType*/) {
    statusLoadBanner = 1;
    tbnLoadOk = tbnLoadFail = Now();
}

void AdsHelper::onBannerLoadFail(int /*adsType*/) {
    // A repeated failure keeps the time of the first one; restamping it would let frequent
    // failures hold the status at -1 indefinitely.
    if (statusLoadBanner == -1) return;
    statusLoadBanner = -1;
    tbnLoadFail = Now();
}

void AdsHelper::hideBanner(int type) {
    isShowBanner = false;
    // The walk does not record which adapter is showing, so each live one is told to hide.
    for (const auto& [id, ref] : listAds)
        if (AdsBase* adapter = ref.Get()) adapter->hideBanner(type);
}

void AdsHelper::destroyBanner(int type) {
    for (const auto& [id, ref] : listAds)
        if (AdsBase* adapter = ref.Get()) adapter->destroyBanner(type);
}

void AdsHelper::initMyBanner() {
    const std::string stored = Store().GetString("key_my_banner", "");
    if (stored.size() < kMinMyBannerLength) return;
    // Splits at the first semicolon: "a.png;x;y" gives the image "a.png" and the action "x;y".
    // Text that is too short or has no semicolon leaves both members as they were.
    const std::size_t at = stored.find(';');
    if (at == std::string::npos) return;
    imgBanner = stored.substr(0, at);
    actionBanner = stored.substr(at + 1);
}

// ---- native ads (no adapter carries them) ----------------------------------------------------------

void AdsHelper::showNative(const AdsRect& pos) {
    posNative = pos;
    isShowNatie = true;
    idxNative = 0;
    showNativeCircle();
}

// A failure answered inside showNative re-enters this method, so idxNative is advanced before the
// next call. The walk ends quietly when no adapter is found at the position.
void AdsHelper::showNativeCircle() {
    AdsBase* adapter = At(listStepShowNative, idxNative);
    if (!adapter) return;
    adapter->showNative(posNative, [self = engine::Ref<AdsHelper>(this)](AD_State state) {
        AdsHelper* ads = self.Get();
        if (!ads || state != AD_State::AD_LOAD_FAIL || !ads->isShowNatie) return;
        ++ads->idxNative;
        ads->showNativeCircle();
    });
}

void AdsHelper::hideNative() {
    isShowNatie = false;
    for (const auto& ref : listStepShowNative)
        if (AdsBase* adapter = ref.Get()) adapter->hideNative();
}

}  // namespace kalvo::sdk
