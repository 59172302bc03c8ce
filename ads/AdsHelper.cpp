/*
 * Paces interstitial and rewarded ads and spreads them over the registered network adapters. A
 * show request passes the pacing checks, walks a rotating circle list and then a fallback list,
 * and on success leaves a session, a stored count and a running watchdog. A preload walks the same
 * two lists one adapter at a time, with a failed load triggering the next step. Show states return
 * through a forwarder tied to one session, which keeps the callers of overlapping shows apart.
 * Awake must come first, because the budgets and lists are read from the configuration it
 * installs.
 */
#include "ads/AdsHelper.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "ads/AdsBase.h"
#include "ads/AdsWalk.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/util/Clock.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "sdk/SdkUtil.h"

namespace kalvo::sdk {

using namespace ads_walk;

// One started show: its caller's callback and whether it has ended (close, failure or watchdog).
struct AdsHelper::ShowSession {
    AdCallBack cb;
    // Also set when the miss report goes out, so AD_SHOW_MISS_CB reaches a caller at most once per
    // show.
    bool missed = false;
};

namespace {

// The watchdog's wait for a close or failure after a show started, frame time.
constexpr float kShowWatchdogSeconds = 3.0f;
// `showGift` refuses while an ad is flagged on screen and the last rewarded start is older than this.
constexpr std::int64_t kStuckShowMs = 9999;
// The no-ads window, minutes.
constexpr std::int64_t kNoAdsMinutes = 240;

}  // namespace

// ---- creation and start -------------------------------------------------------------------------

void AdsHelper::Awake() {
    // A duplicate leaves before it registers anything. Start repeats the test, and OnDestroy
    // clears Instance only for its owner, so a dying duplicate cannot disturb the live scheduler.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // StartWatchdog schedules these two by name, so the strings here and there must stay
    // identical.
    RegisterMethod("waitCheckCbFullErr", [this] { waitCheckCbFullErr(); });
    RegisterMethod("waitCheckCbGiftErr", [this] { waitCheckCbGiftErr(); });
    RegisterAdapters();
    auto config = std::make_shared<ObjectAdsCf>("default");
    adsConfigAllRegion.clear();
    // The table and currConfig share this one object. It has to exist before
    // checkTotalShowGiftFull, which dereferences currConfig for the daily totals.
    adsConfigAllRegion[config->countrycode] = config;
    currConfig = config;
    isAdsShowing = false;
    typeBnShowing = -1;
    checkTotalShowGiftFull();
    changeCfUseUnityMainCB();
}

void AdsHelper::Start() {
    if (Instance != this) return;
    typeBn = typeBnShowing = -1;
    idxBNLoad = stepBNLoad = countBNLoad = idxBNShowCircle = 0;
    idxFullLoad = stepFullLoad = countFullLoad = idxFullShowCircle = 0;
    idxGiftLoad = stepGiftLoad = countGiftLoad = idxGiftShowCircle = 0;
    BuildLists();
    StartRoutine(loadStart());
}

void AdsHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsHelper::RegisterAdapters() {
    // Unset scene references are left out, so FindAdapter returns null for their ids and the list
    // builders drop them.
    listAds.clear();
    const std::pair<int, const engine::Ref<AdsBase>*> fields[] = {
        {0, &adsAdmob}, {10, &adsAdmobLower}, {1, &adsFb},          {2, &adsUnity}, {3, &adsIron},
        {4, &adsStart}, {5, &adsVungle},      {6, &adsApplovinMax}, {7, &adsMopb}};
    for (const auto& [id, field] : fields)
        if (*field) listAds.emplace_back(id, *field);
}

AdsBase* AdsHelper::FindAdapter(int id) const {
    for (const auto& [key, adapter] : listAds)
        if (key == id) return adapter.Get();
    return nullptr;
}

engine::Routine AdsHelper::loadStart() {
    co_await engine::Wait(1.0);
    GameHelper::loadAppOpenAdFull();
    // The level is raised by 2 so that loading starts ahead of the first permitted show. With
    // fullLevelStart 5 and a stored level of 3, the load is checked with 5 and goes ahead, while
    // checkShowFull at level 3 still answers 0. The false skips the every-N-th test.
    if (isFullLoadStart)
        loadFull4ThisTurn(false, SaturatingAdd(PlayerPrefsUtil::Level.Get(), 2), false, nullptr);
    if (isGiftLoadStart) loadGift4ThisTurn(nullptr);
}

void AdsHelper::changeCfUseUnityMainCB() {
    isUseUnityMainThreadinCb = Store().GetInt("cf_use_unity_main_cb", 1);
}

// ---- daily budgets ------------------------------------------------------------------------------

void AdsHelper::checkTotalShowGiftFull() {
    engine::Prefs& prefs = Store();
    // What is left of today's budget; with nothing stored yet, the full daily total of the
    // configuration.
    countFullShowOfDay = prefs.GetInt("mem_ads_count_showFull", currConfig->fullTotalOfday);
    countGiftShowOfDay = prefs.GetInt("mem_ads_count_showGift", currConfig->giftTotalOfday);
    const engine::LocalDate today = engine::Clock::Today();
    const auto stored =
        std::make_tuple(prefs.GetInt("mem_ads_year_showGift", 0), prefs.GetInt("mem_ads_month_showGift", 0),
                        prefs.GetInt("mem_ads_day_showGift", 0));
    // A stored date later than today (a clock set back) leaves the budgets as they are.
    if (!(stored < std::make_tuple(today.year, today.month, today.day))) return;
    // Reached only when the stored date is earlier than today. Tuples compare year first, then
    // month, then day, so 31 December sorts before 1 January of the next year. The missing date of
    // a first launch reads as 0, 0, 0 and also counts as earlier. One stored date serves both
    // budgets, so they are refilled together.
    countGiftShowOfDay = currConfig->giftTotalOfday;
    prefs.SetInt("mem_ads_count_showGift", countGiftShowOfDay);
    prefs.SetInt("mem_ads_day_showGift", today.day);
    prefs.SetInt("mem_ads_month_showGift", today.month);
    prefs.SetInt("mem_ads_year_showGift", today.year);
    countFullShowOfDay = currConfig->fullTotalOfday;
    prefs.SetInt("mem_ads_count_showFull", countFullShowOfDay);
    // Counts the days on which a refill took place after the first: the default of -1 makes the
    // first one store 0, the next 1.
    prefs.SetInt("analy_pr_dayReturn", prefs.GetInt("analy_pr_dayReturn", -1) + 1);
}

// ---- adapter lists ------------------------------------------------------------------------------

namespace {

// Keeps the configured order and skips ids without a registered adapter. An id listed twice yields
// two entries, which gives that adapter two turns per round.
void FillList(std::vector<engine::Ref<AdsBase>>& list, const std::vector<int>& ids, const AdsHelper& ads) {
    list.clear();
    for (int id : ids)
        if (AdsBase* adapter = ads.FindAdapter(id)) list.emplace_back(adapter);
}

}  // namespace

void AdsHelper::initListBN() {
    FillList(listStepShowBNCircle, currConfig->bnStepShowCircle, *this);
    FillList(listStepShowBNRe, currConfig->bnStepShowRe, *this);
    // The rebuilt list may be shorter than the one this position was kept for.
    idxBNShowCircle = Wrapped(idxBNShowCircle, listStepShowBNCircle.size());
}

void AdsHelper::initListFull() {
    FillList(listStepShowFullCircle, currConfig->fullStepShowCircle, *this);
    FillList(listStepShowFullRe, currConfig->fullStepShowRe, *this);
    idxFullShowCircle = Wrapped(idxFullShowCircle, listStepShowFullCircle.size());
}

void AdsHelper::initListGift() {
    FillList(listStepShowGiftCircle, currConfig->giftStepShowCircle, *this);
    FillList(listStepShowGiftRe, currConfig->giftStepShowRe, *this);
    idxGiftShowCircle = Wrapped(idxGiftShowCircle, listStepShowGiftCircle.size());
}

void AdsHelper::initListNative() {
    listStepShowNative.clear();
    // Whatever the configuration says, native ads go to the adapter under id 0 (when there is one).
    if (AdsBase* adapter = FindAdapter(0)) listStepShowNative.emplace_back(adapter);
}

void AdsHelper::BuildLists() {
    initListBN();
    initListNative();
    initListFull();
    initListGift();
}

void AdsHelper::reinit() {
    BuildLists();
}

// ---- region -------------------------------------------------------------------------------------

void AdsHelper::configWithRegion() {
    std::string country = GameHelper::Instance ? GameHelper::Instance->countryCode : std::string();
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = adsConfigAllRegion.find(country);
    if (found == adsConfigAllRegion.end()) found = adsConfigAllRegion.find("default");
    // An entry found for the country but holding null also ends here, without a second look at
    // "default".
    if (found == adsConfigAllRegion.end() || !found->second) {
        engine::Log::Debug("mysdk: ads config has neither \"" + country +
                           "\" nor \"default\"; the configuration in force stays");
        return;
    }
    // The switch comes first, since both the saving and the list building work on currConfig. The
    // remaining daily budgets are not recomputed here; a new total counts from the next refill.
    currConfig = found->second;
    currConfig->saveAllConfig();
    BuildLists();
}

std::optional<std::string> AdsHelper::readRegionConfig(std::string_view text) {
    const AdsRegionReading reading = ReadAdsRegions(text, adsConfigAllRegion, typeShowAnd);
    // An error leaves before a region is selected, so the adapter lists stay as built. No error is
    // returned either when nothing was rebuilt, so an empty result does not prove that a new
    // configuration is in force.
    if (reading.error) return reading.error;
    if (reading.rebuilt) configWithRegion();
    return std::nullopt;
}

// ---- pacing -------------------------------------------------------------------------------------

int AdsHelper::isRemoveAds() {
    return Store().GetInt("key_mem_rm_ads", 0);
}

void AdsHelper::setRemoveAds() {
    // Stored before the Instance check, so the state also holds when no scheduler is alive to hide
    // banners.
    Store().SetInt("key_mem_rm_ads", 1);
    if (!Instance) return;
    Instance->hideBanner(0);
    Instance->hideBanner(1);
}

bool AdsHelper::isNoAdsTime() const {
    // Whole minutes, with the last one included: a window stamped at minute 1000 is open at 1240
    // (difference 240) and closed at 1241.
    const std::int64_t minute = Now() / 60000;
    return minute - Store().GetInt("time_start_noads_fi", 0) <= kNoAdsMinutes;
}

void AdsHelper::setStartTimeNoAds() {
    // Minutes keep the stamp within an int; a millisecond count passes the 32-bit limit after
    // about 25 days.
    Store().SetInt("time_start_noads_fi", static_cast<int>(Now() / 60000));
}

int AdsHelper::NumOverFor(int level) const {
    // Both bounds are inclusive and the first matching row wins, so where rows overlap their order
    // decides.
    for (const IntervalLevelShowfull& row : currConfig->listIntervalShow)
        if (row.startlevel <= level && level <= row.endLevel) return row.deltal4Show;
    return currConfig->fullDefaultNumover;
}

int AdsHelper::checkShowFull(bool isSplash, int level) const {
    // A splash show skips the level, budget and interval tests alike.
    if (isSplash) return 1;
    // The order of the tests decides the answer when several apply. showFull refuses on 0 and -1
    // without loading, but on 2 it also starts a preload, so a spent budget must be found before
    // the interval is looked at.
    if (level < currConfig->fullLevelStart) return 0;
    if (countFullShowOfDay <= 0) return -1;
    if (Now() - tFullShow < currConfig->fullDeltatime) return 2;
    return 1;
}

int AdsHelper::checkShowGift() const {
    // Budget before interval, as for interstitials: showGift preloads on 2 but not on -1.
    if (countGiftShowOfDay <= 0) return -1;
    if (Now() - tGiftShow < currConfig->giftDeltatime) return 2;
    return 1;
}

// ---- interstitial -------------------------------------------------------------------------------

bool AdsHelper::showFull(bool isSplash, int level, const std::string& /*showWhere*/, bool ischecknumover,
                         AdCallBack cb) {
    // Stands before the counter, so calls made while ads are removed or paused do not count as
    // opportunities.
    if (isRemoveAds() == 1 || isNoAdsTime()) return false;
    if (!isSplash && ischecknumover) {
        // Cleared only by a started show. With N = 3 the first two calls after a show are refused
        // and the third passes; if that one is then too soon or finds no ad, the counter stays at
        // 3 and the next call passes this test as well.
        ++deltaloverCountFull;
        if (deltaloverCountFull < NumOverFor(level)) return false;
    }
    idxFullShowCircle = Wrapped(idxFullShowCircle, listStepShowFullCircle.size());
    const int verdict = checkShowFull(isSplash, level);
    if (verdict == 0 || verdict == -1) return false;
    if (verdict == 2) {
        loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
        return false;
    }
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    // Read inside showFullCircle, where it lets the walk request loads from empty adapters, so it
    // is set before the walk.
    fullIsloadWhenErr = true;
    if (listStepShowFullCircle.empty() && listStepShowFullRe.empty()) initListFull();
    // Shared between the scheduler and the callback handed to the adapter, so it outlives this
    // call.
    auto session = std::make_shared<ShowSession>();
    session->cb = std::move(cb);
    if (!showFullCircle(isSplash, session)) {
        loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
        return false;
    }
    // Replaced only once a show has started. The previous session can live on in its adapter's
    // callback and still reach its own caller.
    currentFull = session;
    lastShow = session;
    deltaloverCountFull = 0;
    isFullCallMissCB = false;
    CountShow(Format::Full);
    AdjustHelper::LogEvent(AdjustEventName::Show_ads);
    StartWatchdog(Format::Full, session);
    return true;
}

AdsBase* AdsHelper::showFullCircle(bool isSplash, const std::shared_ptr<ShowSession>& session) {
    isAdsShowing = false;
    const auto tryShow = [&](AdsBase& adapter) {
        // An adapter that says it holds an ad and then shows none is passed over, uncounted.
        if (!adapter.getFullLoaded(isSplash) || !adapter.showFull(isSplash, Forwarder(Format::Full, session)))
            return false;
        // The guard matters for splash shows, which may run on a spent budget: the stored count
        // then stays at 0 instead of turning negative.
        if (countFullShowOfDay > 0) Store().SetInt("mem_ads_count_showFull", --countFullShowOfDay);
        isAdsShowing = true;
        tFullShow = Now();
        FIRhelper::logEvent("show_ads_full");
        if (isSplash) FIRhelper::logEvent("show_ads_full_open");
        FIRhelper::logEvent("show_ads_full_" + std::to_string(adapter.adsType));
        return true;
    };
    const std::size_t circle = listStepShowFullCircle.size();
    for (std::size_t attempt = 0; attempt < circle; ++attempt) {
        AdsBase* adapter = At(listStepShowFullCircle, idxFullShowCircle);
        // Moved on before the attempt, so the next show starts behind the adapter that showed. In
        // a circle A, B, C at position 1, B is tried and the position becomes 2; if B shows, the
        // next request begins with C.
        idxFullShowCircle = NextPosition(idxFullShowCircle, circle);
        if (!adapter) continue;
        if (tryShow(*adapter)) return adapter;
        // Only an adapter without an ad is asked to load. One that holds an ad but did not show it
        // keeps it and gets no request.
        if (fullIsloadWhenErr && !adapter->getFullLoaded(isSplash)) adapter->loadFull(isSplash, nullptr);
    }
    // The fallback list is tried from its front each time, with no rotation and no load requests.
    for (const auto& ref : listStepShowFullRe)
        if (AdsBase* adapter = ref.Get(); adapter && tryShow(*adapter)) return adapter;
    return nullptr;
}

void AdsHelper::loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    // One waiting load callback is kept per format; a new request drops the older one, even when
    // the new request is refused below.
    _cbFullLoad = nullptr;
    // The counter is tested one ahead, for the opportunity still to come. With N = 3 and a counter
    // of 1, 2 < 3 refuses the load; at 2, 3 < 3 is false and the ad can be ready for the third
    // call. Unlike in checkShowFull, a spent budget also refuses a splash load.
    const bool refused = isRemoveAds() == 1 || isNoAdsTime() ||
                         (!isSplash && ischecknumover && deltaloverCountFull + 1 < NumOverFor(level)) ||
                         (!isSplash && level < currConfig->fullLevelStart) || countFullShowOfDay <= 0;
    if (refused) {
        SendAdState(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    _cbFullLoad = std::move(cb);
    // Kept in a member because later steps of the walk start from load callbacks, where the
    // argument is gone.
    fullLoadIsSplash = isSplash;
    if (listStepShowFullCircle.empty() && listStepShowFullRe.empty()) initListFull();
    BeginLoadWalk(idxFullShowCircle, idxFullLoad, stepFullLoad, countFullLoad, listStepShowFullCircle.size(),
                  listStepShowFullRe.size());
    loadFullCircle();
}

namespace {

// One step of a preload walk: the adapter to ask next, or null when the walk has ended. Advances
// the position, uses up an attempt and moves from the circle phase (0) to the fallback phase (1).
AdsBase* NextToLoad(int& idx, int& step, int& count, const std::vector<engine::Ref<AdsBase>>& circle,
                    const std::vector<engine::Ref<AdsBase>>& fallback) {
    if (count <= 0) return nullptr;
    // The list is chosen before the phase can change below, so the last circle attempt still
    // returns an adapter of the circle although step is already 1 by then.
    const auto& list = step == 0 ? circle : fallback;
    const int position = idx;
    idx = NextPosition(idx, list.size());
    --count;
    // With two circle entries and one fallback entry, count runs 2, 1, and the second call
    // switches phase and sets it to 1. The third call returns the fallback adapter, leaving 0, and
    // the fourth returns null.
    if (step == 0 && count == 0) {
        step = 1;
        idx = 0;
        count = static_cast<int>(fallback.size());
    }
    return At(list, position);
}

}  // namespace

void AdsHelper::loadFullCircle() {
    AdsBase* adapter =
        NextToLoad(idxFullLoad, stepFullLoad, countFullLoad, listStepShowFullCircle, listStepShowFullRe);
    if (!adapter) {
        // The slot is emptied before the callback runs, so the callback may request a new load
        // from here.
        TakeAndSend(_cbFullLoad, AD_State::AD_LOAD_FAIL);
        return;
    }
    // The load can finish after the scheduler is gone, hence the reference that is checked instead
    // of a bare this. An adapter that fails at once re-enters loadFullCircle from within this
    // call; each step uses up one attempt, which bounds the nesting.
    adapter->loadFull(fullLoadIsSplash, [self = engine::Ref<AdsHelper>(this)](AD_State state) {
        AdsHelper* ads = self.Get();
        if (!ads) return;
        // Any state other than AD_LOAD_OK moves the interstitial walk on to the next adapter.
        if (state == AD_State::AD_LOAD_OK)
            TakeAndSend(ads->_cbFullLoad, AD_State::AD_LOAD_OK);
        else
            ads->loadFullCircle();
    });
}

bool AdsHelper::isFull4Show(bool isOpenAds, bool isAll) const {
    for (const auto& ref : listStepShowFullCircle)
        if (AdsBase* adapter = ref.Get(); adapter && adapter->getFullLoaded(isOpenAds)) return true;
    if (!isAll && !listStepShowFullCircle.empty()) return false;
    for (const auto& ref : listStepShowFullRe)
        if (AdsBase* adapter = ref.Get(); adapter && adapter->getFullLoaded(isOpenAds)) return true;
    return false;
}

// ---- rewarded -----------------------------------------------------------------------------------

int AdsHelper::showGift(const std::string& /*showWhere*/, AdCallBack cb) {
    // The stamp is written by rewarded shows alone and is 0 until the first of them. An
    // interstitial on screen before that therefore refuses the request as soon as Now() is above
    // 9999.
    if (isAdsShowing && Now() - tShowGift4CheckContinue > kStuckShowMs) return -3;
    idxGiftShowCircle = Wrapped(idxGiftShowCircle, listStepShowGiftCircle.size());
    const int verdict = checkShowGift();
    // Too soon to show, but the ad can be fetched meanwhile; with the budget spent, nothing is
    // loaded.
    if (verdict == 2) loadGift4ThisTurn(nullptr);
    if (verdict == 2 || verdict == -1) return -1;
    FIRhelper::logEvent("show_ads_reward_call");
    giftIsloadWhenErr = true;
    if (listStepShowGiftCircle.empty() && listStepShowGiftRe.empty()) initListGift();
    auto session = std::make_shared<ShowSession>();
    session->cb = std::move(cb);
    if (!showGiftCircle(session)) {
        loadGift4ThisTurn(nullptr);
        return -2;
    }
    // Set only after a successful walk, so a refused request leaves the record of the previous
    // rewarded show as it was.
    currentGift = session;
    lastShow = session;
    isGiftCallMissCB = false;
    CountShow(Format::Gift);
    AdjustHelper::LogEvent(AdjustEventName::Watch_ads);
    StartWatchdog(Format::Gift, session);
    return 0;
}

AdsBase* AdsHelper::showGiftCircle(const std::shared_ptr<ShowSession>& session) {
    isAdsShowing = false;
    const auto tryShow = [&](AdsBase& adapter) {
        if (!adapter.getGiftLoaded() || !adapter.showGift(Forwarder(Format::Gift, session))) return false;
        if (countGiftShowOfDay > 0) Store().SetInt("mem_ads_count_showGift", --countGiftShowOfDay);
        isAdsShowing = true;
        // Two stamps with separate uses: tGiftShow for the minimum interval in checkShowGift, the
        // other for the on-screen gate of showGift.
        tGiftShow = tShowGift4CheckContinue = Now();
        FIRhelper::logEvent("show_ads_reward");
        FIRhelper::logEvent("show_ads_reward_" + std::to_string(adapter.adsType));
        return true;
    };
    const std::size_t circle = listStepShowGiftCircle.size();
    for (std::size_t attempt = 0; attempt < circle; ++attempt) {
        AdsBase* adapter = At(listStepShowGiftCircle, idxGiftShowCircle);
        // Same rotation as in showFullCircle: moved before the attempt, so the next request begins
        // with the following adapter.
        idxGiftShowCircle = NextPosition(idxGiftShowCircle, circle);
        if (!adapter) continue;
        if (tryShow(*adapter)) return adapter;
        if (giftIsloadWhenErr && !adapter->getGiftLoaded()) adapter->loadGift(nullptr);
    }
    for (const auto& ref : listStepShowGiftRe)
        if (AdsBase* adapter = ref.Get(); adapter && tryShow(*adapter)) return adapter;
    return nullptr;
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
    _cbGiftLoad = nullptr;
    // The budget is the one condition here. The interval is not tested, because showGift calls
    // this precisely when a show comes too soon.
    if (countGiftShowOfDay <= 0) {
        SendAdState(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    _cbGiftLoad = std::move(cb);
    if (listStepShowGiftCircle.empty() && listStepShowGiftRe.empty()) initListGift();
    BeginLoadWalk(idxGiftShowCircle, idxGiftLoad, stepGiftLoad, countGiftLoad, listStepShowGiftCircle.size(),
                  listStepShowGiftRe.size());
    loadGiftCircle();
}

void AdsHelper::loadGiftCircle() {
    AdsBase* adapter =
        NextToLoad(idxGiftLoad, stepGiftLoad, countGiftLoad, listStepShowGiftCircle, listStepShowGiftRe);
    if (!adapter) {
        TakeAndSend(_cbGiftLoad, AD_State::AD_LOAD_FAIL);
        return;
    }
    adapter->loadGift([self = engine::Ref<AdsHelper>(this)](AD_State state) {
        AdsHelper* ads = self.Get();
        if (!ads) return;
        // States other than these two leave the rewarded walk where it is, waiting for a later
        // report.
        if (state == AD_State::AD_LOAD_OK)
            TakeAndSend(ads->_cbGiftLoad, AD_State::AD_LOAD_OK);
        else if (state == AD_State::AD_LOAD_FAIL)
            ads->loadGiftCircle();
    });
}

bool AdsHelper::isGift4Show(bool isAll) const {
    for (const auto& ref : listStepShowGiftCircle)
        if (AdsBase* adapter = ref.Get(); adapter && adapter->getGiftLoaded()) return true;
    if (!isAll && !listStepShowGiftCircle.empty()) return false;
    for (const auto& ref : listStepShowGiftRe)
        if (AdsBase* adapter = ref.Get(); adapter && adapter->getGiftLoaded()) return true;
    return false;
}

// ---- show outcomes and watchdogs ------------------------------------------------------------------

AdCallBack AdsHelper::Forwarder(Format format, const std::shared_ptr<ShowSession>& session) {
    // The captured session keeps the caller's callback alive for as long as the adapter holds this
    // function. States still reach the caller after the scheduler is destroyed; only the
    // bookkeeping is skipped.
    return [self = engine::Ref<AdsHelper>(this), format, session](AD_State state) {
        AdsHelper* ads = self.Get();
        // The bookkeeping runs before the caller hears of the end, so a caller that reacts by
        // asking for the next ad finds isAdsShowing already updated.
        if (ads && (state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL))
            ads->OnShowEnded(format, *session);
        // A close or failure after the watchdog is still told: the caller hears of the end twice.
        const AdCallBack cb = session->cb;
        // Called through the local copy, which stays valid even if the callee causes this session
        // to be released.
        SendAdState(cb, state);
    };
}

void AdsHelper::OnShowEnded(Format format, ShowSession& session) {
    // Tells the pending watchdog that there is nothing left to report.
    session.missed = true;
    // The end of an older show must not clear the flag of the one on screen now.
    if (lastShow.lock().get() == &session) isAdsShowing = false;
    // Being current is judged per format, apart from lastShow. If a rewarded ad starts over an
    // interstitial, the interstitial's close leaves isAdsShowing alone but still sets its own miss
    // flag and clears its own background status.
    const bool current = (format == Format::Full ? currentFull : currentGift).get() == &session;
    if (!current) return;
    (format == Format::Full ? isFullCallMissCB : isGiftCallMissCB) = true;
    (format == Format::Full ? statuschekAdsFullErr : statuschekAdsGiftErr) = 0;
}

// Queues one entry per timer. The equal delay makes timers fire in the order of the entries, so a
// different delay for some shows would pair a timer with the wrong session. Entries are weak and
// do not keep a finished show alive.
void AdsHelper::StartWatchdog(Format format, const std::shared_ptr<ShowSession>& session) {
    const bool full = format == Format::Full;
    (full ? fullWatchdogs : giftWatchdogs).push_back(session);
    Invoke(full ? "waitCheckCbFullErr" : "waitCheckCbGiftErr", kShowWatchdogSeconds);
}

void AdsHelper::waitCheckCbFullErr() {
    if (fullWatchdogs.empty()) return;
    const std::shared_ptr<ShowSession> session = fullWatchdogs.front().lock();
    // Popped even when the session is gone or has ended; otherwise the next timer would meet this
    // entry instead of its own.
    fullWatchdogs.pop_front();
    if (session && !session->missed) SendMiss(Format::Full, *session);
}

void AdsHelper::waitCheckCbGiftErr() {
    if (giftWatchdogs.empty()) return;
    const std::shared_ptr<ShowSession> session = giftWatchdogs.front().lock();
    // Removed before the report, so a callback that starts another rewarded show adds to a queue
    // that no longer holds this entry.
    giftWatchdogs.pop_front();
    if (session && !session->missed) SendMiss(Format::Gift, *session);
}

void AdsHelper::SendMiss(Format format, ShowSession& session) {
    // Set before the caller is told, so a status check made from within the callback cannot report
    // the same show again. isAdsShowing is left as it is: a missing notice does not prove that the
    // ad has left the screen.
    session.missed = true;
    if ((format == Format::Full ? currentFull : currentGift).get() == &session)
        (format == Format::Full ? isFullCallMissCB : isGiftCallMissCB) = true;
    // A copy, because the callback may start a new show that replaces the session it is stored in.
    const AdCallBack cb = session.cb;
    SendAdState(cb, AD_State::AD_SHOW_MISS_CB);
}

void AdsHelper::waitStatusAdsCloseErr() {
    MissShowsInStatus(2);
}

void AdsHelper::waitStatusAdsShowErr() {
    MissShowsInStatus(1);
}

void AdsHelper::MissShowsInStatus(int status) {
    // The two formats are checked independently, so one call can report both. The status returns
    // to 0 before the report, so a repeated call does not find it again.
    if (statuschekAdsFullErr == status) {
        statuschekAdsFullErr = 0;
        if (currentFull && !currentFull->missed) SendMiss(Format::Full, *currentFull);
    }
    if (statuschekAdsGiftErr == status) {
        statuschekAdsGiftErr = 0;
        if (currentGift && !currentGift->missed) SendMiss(Format::Gift, *currentGift);
    }
}

void AdsHelper::CountShow(Format format) {
    const bool full = format == Format::Full;
    engine::Prefs& prefs = Store();
    const char* key = full ? "count_full_4_point" : "count_gift_4_point";
    const int count = prefs.GetInt(key, 0) + 1;
    // Written before checkLogVipAds runs, which reads both counts back from the store. These
    // counts are not part of the daily refill.
    prefs.SetInt(key, count);
    (full ? AnalyticCommonParam::countShowAdsFull : AnalyticCommonParam::countShowAdsGift).Set(count);
    checkLogVipAds();
}

void AdsHelper::checkLogVipAds() {
    engine::Prefs& prefs = Store();
    // Computed in 64 bits, since doubling or tripling a large stored count could overflow an int.
    const std::int64_t score =
        2LL * prefs.GetInt("count_full_4_point", 0) + 3LL * prefs.GetInt("count_gift_4_point", 0);
    // A step of 0 or less has no multiples to report.
    if (score <= LowPoint4LogVipAds || StepPoint4LogVipAds <= 0) return;
    // With a limit of 15 and a step of 5, four interstitials and three rewarded ads score 8 + 9 =
    // 17, which is reduced to 15 and sent as "SR_015". A score of 19 gives 15 again and is dropped
    // below; 20 sends "SR_020". A score of exactly 15 never gets this far.
    const int reached = static_cast<int>(score - score % StepPoint4LogVipAds);
    if (reached == prefs.GetInt("point_last_log_vipads", 0)) return;
    prefs.SetInt("point_last_log_vipads", reached);
    FIRhelper::logEvent(engine::Format("SR_{0:000}", reached));
}

}  // namespace kalvo::sdk
