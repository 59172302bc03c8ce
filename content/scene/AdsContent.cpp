/*
 * Puts the ad scheduler and its two adapters on one scene object and links them in both
 * directions: the scheduler holds each adapter and each adapter points back at it. The bridge goes
 * on an object of its own.
 */
#include "content/scene/AdsContent.h"

#include "ads/AdsHelper.h"
#include "ads/AdsMax.h"
#include "ads/AdsStubs.h"
#include "ads/MyAdsHelperBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// The caller's construction scope must still be open here, so that the links and unit ids are set
// before the components start.
void CreateAds(engine::Scene& scene) {
    using namespace kalvo::sdk;
    engine::GameObject* object = scene.CreateGameObject("AdsHelper");
    auto* ads = object->AddComponent<AdsHelper>();
    ads->isFullLoadStart = true;
    ads->isGiftLoadStart = true;
    ads->isFullLoadWhenClose = true;
    ads->isGiftLoadWhenClose = true;
    // The game shows the app-open interstitial itself (not the plugin).
    ads->typeShowAnd = 1;

    auto* admob = object->AddComponent<AdsAdmod>();
    admob->adsType = 0;
    admob->advhelper = ads;
    ads->adsAdmob = admob;

    auto* max = object->AddComponent<AdsMax>();
    max->adsType = 6;
    max->advhelper = ads;
    max->android_app_id = kAdsSdkKey;
    max->android_bn_id = kAdsBannerUnit;
    max->android_full_id = kAdsInterstitialUnit;
    max->android_splash_id = kAdsSplashUnit;
    max->android_gift_id = kAdsRewardedUnit;
    ads->adsApplovinMax = max;

    // The name comes from the bridge class, since the plugin addresses the object by it.
    scene.CreateGameObject(MyAdsHelperBridge::kObjectName)->AddComponent<MyAdsHelperBridge>();
}

}  // namespace content
