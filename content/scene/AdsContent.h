#pragma once

namespace engine {
class Scene;
}

namespace content {

// The unit ids the scene's live ad adapter uses (the simulated ad network fills any unit).
inline constexpr const char* kAdsSdkKey = "sim-sdk-key";
inline constexpr const char* kAdsBannerUnit = "sim-banner";
inline constexpr const char* kAdsInterstitialUnit = "sim-interstitial";
// Long enough (10 characters or more) for the app-open splash unit to be used.
inline constexpr const char* kAdsSplashUnit = "sim-app-open-splash";
inline constexpr const char* kAdsRewardedUnit = "sim-rewarded";

// The ad scheduler with its adapters (a stub under id 0, the live mediation adapter under id 6)
// and the bridge object the Android plugin addresses. Inside the scene's construction scope.
void CreateAds(engine::Scene& scene);

}  // namespace content
