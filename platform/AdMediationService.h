#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The events of the ad-mediation service. Each carries the ad unit; the failure events also an
// error code.
enum class AdEventKind {
    SdkInitialized,
    BannerLoaded,
    BannerLoadFailed,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayed,
    InterstitialDisplayFailed,
    InterstitialHidden,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedHidden,
    RewardedReceivedReward,
};
inline constexpr int kAdEventKinds = 15;

// The SDK's own name of an event ("onInterstitialHidden"…), as the journal writes it.
[[nodiscard]] std::string_view AdEventName(AdEventKind kind);

struct AdEvent {
    AdEventKind kind = AdEventKind::SdkInitialized;
    std::string unit;
    int errorCode = 0;  // failure events only
};

// Receives the events of the kinds it was added for, on whatever thread the service delivers
// them (usually a thread of the service's own).
class AdEventListener {
public:
    virtual ~AdEventListener() = default;
    virtual void OnAdEvent(const AdEvent& event) = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The phone's ad-mediation service SDK: banners, interstitials and rewarded ads by unit id.
// Calls are made on the main thread; events arrive on the service's own thread.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual void SetSdkKey(std::string_view key) = 0;
    // Starts the SDK; SdkInitialized follows. Loads asked for before it fail.
    virtual void InitializeSdk() = 0;

    virtual void CreateBanner(std::string_view unit, BannerPosition position) = 0;
    virtual void ShowBanner(std::string_view unit) = 0;
    virtual void HideBanner(std::string_view unit) = 0;

    virtual void LoadInterstitial(std::string_view unit) = 0;
    [[nodiscard]] virtual bool IsInterstitialReady(std::string_view unit) = 0;
    virtual void ShowInterstitial(std::string_view unit) = 0;

    virtual void LoadRewardedAd(std::string_view unit) = 0;
    [[nodiscard]] virtual bool IsRewardedAdReady(std::string_view unit) = 0;
    virtual void ShowRewardedAd(std::string_view unit) = 0;

    // Adds `listener` for one kind of event; the service holds it weakly, so a listener that is
    // gone is skipped. Returns an id for RemoveListener.
    virtual int AddListener(AdEventKind kind, std::weak_ptr<AdEventListener> listener) = 0;
    // Removes one listener; once it returns, the listener is not called any more.
    virtual void RemoveListener(int id) = 0;
};

}  // namespace platform
