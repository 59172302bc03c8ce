#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsRegionReader.h"
#include "ads/ObjectAdsCf.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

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

class AdsBase;

// A rectangle on screen in pixels (custom banner and native-ad placement).
struct AdsRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Ad network kinds of an older numbering (not the adapter ids); nothing uses them.
enum class AD_TYPE { TYPE_ADMODE = 0, TYPE_FB = 1, TYPE_IRON = 2, TYPE_UNITY = 3, TYPE_START = 4 };
// Attribution events of the ad formats; nothing uses them.
enum class ADJUST_ADS_event { Event_ShowFUll = 0, Event_ShowGift = 1 };

// The ids of one network per platform; nothing uses them.
struct AdsId {
    std::string android_app_id, android_bn_id, android_full_id, android_gift_id;
    std::string ios_app_id, ios_bn_id, ios_full_id, ios_gift_id;
};

// Orientation of the plugin's own app-open ad (a scene setting nothing reads).
enum class App_Open_ad_Orien { Orien_Portraid = 0, Orien_Landscape = 1 };

// The ad scheduler: the one place through which the game preloads and shows interstitials
// ("full", with an app-open "splash" variant), rewarded ads ("gift") and the banner. It owns the
// adapters, orders them per format from the ads configuration in force and applies the pacing:
// remove-ads, first level, every-N-th opportunity, daily budgets reset on a new calendar day, a
// minimum interval per format, and a 3 s watchdog standing in for a missing close notice.
// Each started show keeps its own caller's callback, miss flag and watchdog, so a later request,
// a stale watchdog or a late close never reaches another show's caller.
// Scene component with a static `Instance`; a second copy destroys its object. Main thread only.
class AdsHelper : public engine::Component {
public:
    // The live scheduler, null while there is none.
    inline static AdsHelper* Instance = nullptr;

    // Scene build settings; nothing reads them at run time.
    bool isMultidexApp = false;
    std::string AdmobAppID4Android, AdmobAppID4iOS, OpenAdIdAndroid, OpenAdIdiOS;
    // Scene: the default of the stored app-open type "cf_open_ad_type".
    int typeShowAnd = 0;
    int typeShowiOS = 0;
    App_Open_ad_Orien OpenAdOrientation = App_Open_ad_Orien::Orien_Portraid;
    int OpenAdshowAt = 0, OpenAdshowFirst = 0, OpenAddeltaTime = 0;
    bool iSCommentAndroidSupport = false;
    std::string gradleVersion = "3.4.3", AdsVersion, AdsIdentifierVersion;
    // Scene: the viewer-score event fires above `LowPoint4LogVipAds`, in steps of `StepPoint4LogVipAds`.
    int LowPoint4LogVipAds = 15;
    int StepPoint4LogVipAds = 5;

    // Scene references to the adapters, registered under ids 0, 10, 1, 2, 3, 4, 5, 6, 7.
    engine::Ref<AdsBase> adsAdmob, adsAdmobLower, adsFb, adsUnity, adsIron, adsStart, adsVungle,
        adsApplovinMax, adsMopb;
    // The native-ad order (dormant): the adapter under id 0.
    std::vector<engine::Ref<AdsBase>> listStepShowNative;
    // Registered adapters by id, in registration order.
    std::vector<std::pair<int, engine::Ref<AdsBase>>> listAds;
    // The ads configuration per region code, and the one in force.
    AdsRegionTable adsConfigAllRegion;
    std::shared_ptr<ObjectAdsCf> currConfig;

    // ---- banner
    bool isShowBanner = false;
    int bnLocation = 0;
    int idxBNLoad = 0;
    int stepBNLoad = 0;
    int countBNLoad = 0;
    int idxBNShowCircle = 0;
    int typeBn = -1;
    int typeBnShowing = -1;
    bool isCallReloadBanner = false;
    // 1 loaded, −1 failed, 0 reset by the status loop.
    int statusLoadBanner = 0;
    std::int64_t tbnLoadFail = 0;
    std::int64_t tbnLoadOk = 0;
    std::vector<engine::Ref<AdsBase>> listStepShowBNCircle, listStepShowBNRe;
    // House banner (dormant): image address and action of the stored "key_my_banner".
    std::string imgBanner, actionBanner;
    int stateMybanner = 0;
    // Native ads (dormant).
    AdsRect posNative;
    bool isShowNatie = false;
    int idxNative = 0;

    // ---- interstitial
    bool fullIsloadWhenErr = false;
    // Start of the last interstitial show, ms (0 at start).
    std::int64_t tFullShow = 0;
    // Every-N-th counter, in memory only; starts high so the first opportunity of a launch passes.
    int deltaloverCountFull = 100;
    int countFullShowOfDay = 0;
    int idxFullLoad = 0, stepFullLoad = 0, countFullLoad = 0;
    int idxFullShowCircle = 0;
    // Scene: preload an interstitial 1 s after start / when one closes.
    bool isFullLoadStart = false;
    bool isFullLoadWhenClose = false;
    // The current interstitial show has ended or its watchdog has fired.
    bool isFullCallMissCB = false;
    std::vector<engine::Ref<AdsBase>> listStepShowFullCircle, listStepShowFullRe;

    // ---- rewarded
    bool giftIsloadWhenErr = false;
    std::int64_t tGiftShow = 0;
    int countGiftShowOfDay = 0;
    int idxGiftLoad = 0, stepGiftLoad = 0, countGiftLoad = 0;
    int idxGiftShowCircle = 0;
    bool isGiftLoadStart = false;
    bool isGiftLoadWhenClose = false;
    bool isGiftCallMissCB = false;
    std::vector<engine::Ref<AdsBase>> listStepShowGiftCircle, listStepShowGiftRe;

    // An interstitial or rewarded ad is on screen.
    bool isAdsShowing = false;
    // Start of the last rewarded show, ms (gate of showGift; 0 at start).
    std::int64_t tShowGift4CheckContinue = 0;
    // 1: adapters hand the network's events to the main thread.
    int isUseUnityMainThreadinCb = 1;
    // Background watch status per format: 2 after the game went to the background during a show.
    int statuschekAdsFullErr = 0;
    int statuschekAdsGiftErr = 0;

    // ---- operations the game calls

    // Shows an interstitial now if the pacing allows and an adapter shows one. true: `cb` gets
    // AD_SHOW, then AD_CLOSE or AD_SHOW_FAIL, and AD_SHOW_MISS_CB 3 s (frame time) after the show
    // when neither came by then. false: nothing shown, `cb` is never called; a refusal for a show
    // too soon or for no ad starts a preload. `showWhere` names the placement only.
    bool showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover, AdCallBack cb);
    // 1 may show, 0 level below the first level, −1 daily budget spent, 2 too soon.
    [[nodiscard]] int checkShowFull(bool isSplash, int level) const;
    // Preloads an interstitial through the adapters in turn; `cb` (may be empty) gets AD_LOAD_OK from
    // the first that loads, else AD_LOAD_FAIL, and AD_LOAD_FAIL at once when the pacing refuses.
    void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    // Shows a rewarded ad: 0 shown (`cb` gets AD_SHOW, AD_REWARD_OK or AD_REWARD_FAIL, then AD_CLOSE
    // or AD_SHOW_FAIL; AD_SHOW_MISS_CB after 3 s without either); −1 budget spent or too soon
    // (a preload starts); −2 no adapter held an ad (a preload starts); −3 an ad is flagged on screen
    // and the last rewarded show began more than 9999 ms ago. Ignores remove-ads.
    int showGift(const std::string& showWhere, AdCallBack cb);
    // 1 may show, −1 budget spent, 2 too soon.
    [[nodiscard]] int checkShowGift() const;
    // True when an adapter of the rewarded circle list holds an ad; the fallback list is asked too
    // when `isAll` or when the circle list is empty.
    [[nodiscard]] bool isGift4Show(bool isAll) const;
    // The interstitial twin of isGift4Show.
    [[nodiscard]] bool isFull4Show(bool isOpenAds, bool isAll) const;
    // Preloads a rewarded ad through the adapters in turn; `cb` gets AD_LOAD_OK from the first that
    // loads, AD_LOAD_FAIL when all failed or the daily budget is spent. Remove-ads does not stop it.
    void loadGift4ThisTurn(AdCallBack cb);
    // Shows the banner in slot `type` at `location` (0 top centre, other bottom centre) unless
    // remove-ads is on, the no-ads window is open or the Android API level is below the stored
    // "android_build_ver_show_bn".
    void showBanner(int type, int location);
    // No banner wanted; every adapter hides slot `type`.
    void hideBanner(int type);
    // Every adapter hides and forgets slot `type`.
    void destroyBanner(int type);
    // The stored remove-ads state "key_mem_rm_ads" (default 0); 1 once remove-ads was delivered.
    [[nodiscard]] static int isRemoveAds();
    // Stores remove-ads and, when the scheduler exists, hides banner slots 0 and 1 everywhere.
    static void setRemoveAds();
    // Selects the configuration of the device's country, else "default", saves it and rebuilds the
    // adapter lists. With neither in the table the configuration in force stays (a debug line).
    void configWithRegion();
    // Reads the remote ads document into `adsConfigAllRegion` and, when it went through, selects the
    // device's region. Returns the error that stopped the reading, or none.
    std::optional<std::string> readRegionConfig(std::string_view text);
    // `isUseUnityMainThreadinCb` = stored "cf_use_unity_main_cb" (default 1).
    void changeCfUseUnityMainCB();
    // Banner status reports of the adapters.
    void onBannerLoadOk(int adsType);
    void onBannerLoadFail(int adsType);
    // For each format whose background status is 2 (or 1 for the show twin): status 0 and, unless
    // the show has ended, AD_SHOW_MISS_CB to its caller.
    void waitStatusAdsCloseErr();
    void waitStatusAdsShowErr();
    // The no-ads window: open while the current minute minus the stored "time_start_noads_fi" is at
    // most 240 (a negative difference included).
    [[nodiscard]] bool isNoAdsTime() const;
    // Stamps the current minute as the start of a no-ads window.
    static void setStartTimeNoAds();
    // Rebuilds the four adapter lists.
    void reinit();
    // Reads the stored house banner "key_my_banner" ("image;action", at least 6 characters).
    void initMyBanner();
    // Native ads: every adapter refuses them.
    void showNative(const AdsRect& pos);
    void hideNative();

    // After every counted show: the viewer score 2 × interstitials + 3 × rewarded ads, reduced to
    // a multiple of `StepPoint4LogVipAds`, is reported as "SR_" + three digits when it is above
    // `LowPoint4LogVipAds` and differs from the last one reported.
    void checkLogVipAds();

    // The registered adapter of `id`, or null.
    [[nodiscard]] AdsBase* FindAdapter(int id) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct ShowSession;
    enum class Format { Full, Gift };

    void RegisterAdapters();
    void checkTotalShowGiftFull();
    void initListBN();
    void initListFull();
    void initListGift();
    void initListNative();
    void BuildLists();
    // The N of the every-N-th rule at `level`.
    [[nodiscard]] int NumOverFor(int level) const;
    // The interstitial / rewarded walk at show time; the adapter that showed, or null.
    AdsBase* showFullCircle(bool isSplash, const std::shared_ptr<ShowSession>& session);
    AdsBase* showGiftCircle(const std::shared_ptr<ShowSession>& session);
    // The callback handed to an adapter for one show.
    [[nodiscard]] AdCallBack Forwarder(Format format, const std::shared_ptr<ShowSession>& session);
    void OnShowEnded(Format format, ShowSession& session);
    void StartWatchdog(Format format, const std::shared_ptr<ShowSession>& session);
    void waitCheckCbFullErr();
    void waitCheckCbGiftErr();
    void SendMiss(Format format, ShowSession& session);
    // Each format in background status `status`: status 0 and a miss report unless its show ended.
    void MissShowsInStatus(int status);
    void CountShow(Format format);
    void loadFullCircle();
    void loadGiftCircle();
    void showBNCircle();
    void showNativeCircle();
    // Every 20 s while remove-ads is off: ages the banner status when the network is reachable.
    engine::Routine BannerStatusLoop();
    // 1 s after the first frame: the app-open gate and the start-up preloads.
    engine::Routine loadStart();

    bool fullLoadIsSplash = false;
    std::shared_ptr<ShowSession> currentFull, currentGift;
    // The show started last of either format: only its end clears `isAdsShowing`.
    std::weak_ptr<ShowSession> lastShow;
    // Watchdogs in the order they were scheduled (all wait the same 3 s).
    std::deque<std::weak_ptr<ShowSession>> fullWatchdogs, giftWatchdogs;
    AdCallBack _cbFullLoad, _cbGiftLoad;
};

}  // namespace kalvo::sdk
