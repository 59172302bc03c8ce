/*
 * Drives the ad scheduler on simulated time and checks what callers hear, what is counted and
 * which adapter is asked. A typical test builds a scene, may bend the simulated SDK or the pacing
 * fields, calls showFull or showGift with a StateLog callback, and then advances the clock with
 * Play, which lets SDK events and watchdogs arrive. The order matters: preferences that are read
 * at creation must be set before Build or BuildReady, and states are compared after Play because
 * most of them arrive later. Fake adapters stand in for the live one where rotation, fallback or
 * late callbacks must be controlled exactly.
 */
#include "ads/AdsHelper.h"

#include "sdk/SdkUtil.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using States = std::vector<AD_State>;
constexpr AD_State SHOW = AD_State::AD_SHOW;
constexpr AD_State CLOSE = AD_State::AD_CLOSE;
constexpr AD_State MISS = AD_State::AD_SHOW_MISS_CB;
constexpr AD_State SHOW_FAIL = AD_State::AD_SHOW_FAIL;
constexpr AD_State REWARD_OK = AD_State::AD_REWARD_OK;
constexpr AD_State REWARD_FAIL = AD_State::AD_REWARD_FAIL;
constexpr AD_State LOAD_OK = AD_State::AD_LOAD_OK;
constexpr AD_State LOAD_FAIL = AD_State::AD_LOAD_FAIL;

// Reads the clock against which the scheduler's tFullShow and tGiftShow stamps are compared, so a
// test can place a past show to the millisecond, such as 29999 ms ago.
std::int64_t Now() {
    return kalvo::sdk::SdkUtil::systemCurrentMiliseconds();
}

// Gives these tests their own suite name and serves as the base of the parameterised suites below,
// which share its fixture.
class AdsHelperTest : public AdsTest {};

// ---- start-up ----------------------------------------------------------------------------------

TEST_F(AdsHelperTest, StartsTheSdkThenPreloadsAfterOneSecondAndTheAdsLoadOnTheNetwork) {
    // Both preload switches are on, which is why the second Play must find one interstitial and
    // one rewarded request.
    Build({.fullLoadStart = true, .giftLoadStart = true});
    EXPECT_EQ(AdsHelper::Instance, ads);
    ASSERT_EQ(ads->listAds.size(), 2u);
    EXPECT_EQ(ads->listAds[0].first, 0);
    EXPECT_EQ(ads->listAds[1].first, 6);
    // The preload is due one second after start. Stopping at 0.9 s shows the SDK started but no ad
    // requested; the next 0.2 s reach 1.1 s and cross the mark.
    Play(0.9);
    EXPECT_EQ(Calls("initializeSdk"), 1);
    EXPECT_EQ(Calls("loadInterstitial"), 0);
    ASSERT_EQ(ads->listStepShowFullCircle.size(), 1u);
    EXPECT_EQ(ads->listStepShowFullCircle[0].Get(), max);
    ASSERT_EQ(ads->listStepShowNative.size(), 1u) << "the adapter under id 0";
    Play(0.2);
    EXPECT_TRUE(log.Contains("mysdk: loadAppOpenAdFull cfcountopenshow=-1, countopenshow=0, cflv=3, lv=1"));
    EXPECT_EQ(Calls("loadInterstitial"), 1);
    EXPECT_EQ(Calls("loadRewardedAd"), 1);
    Play(1.6);
    EXPECT_TRUE(ads->isFull4Show(false, true));
    EXPECT_TRUE(ads->isGift4Show(true));
}

TEST_F(AdsHelperTest, ASecondSchedulerDestroysItsObject) {
    Build();
    engine::GameObject* second = Create("Second");
    // The component gives up its whole object while being added, so the result of AddComponent is
    // not kept and the object is asked through IsAlive instead.
    second->AddComponent<AdsHelper>();
    EXPECT_EQ(AdsHelper::Instance, ads);
    EXPECT_FALSE(second->IsAlive());
}

TEST_F(AdsHelperTest, SceneWithoutAdaptersFindsNoAdInsteadOfFailing) {
    Create("Ads")->AddComponent<AdsHelper>();
    Play(1.5);
    StateLog calls;
    // With no adapter in the scene each entry point still answers in its own way: showFull returns
    // false, showGift returns -2 for no ad found, and the load request reports LOAD_FAIL through
    // its callback before returning.
    EXPECT_FALSE(AdsHelper::Instance->showFull(false, 5, "x", true, calls.Callback()));
    EXPECT_EQ(AdsHelper::Instance->showGift("x", calls.Callback()), -2);
    AdsHelper::Instance->loadFull4ThisTurn(false, 5, false, calls.Callback());
    EXPECT_EQ(calls.states, States{LOAD_FAIL});
    EXPECT_TRUE(AdsHelper::Instance->listStepShowNative.empty());
}

// ---- interstitial outcomes ---------------------------------------------------------------------

TEST_F(AdsHelperTest, AnInterstitialIsShownCountedAndClosed) {
    BuildReady();
    StateLog calls;
    ASSERT_TRUE(ads->showFull(false, 5, "test", true, calls.Callback()));
    EXPECT_TRUE(ads->isAdsShowing);
    // The stored number is what remains of the daily budget, not the shows made: a fresh day
    // starts at 200, and one show leaves 199.
    EXPECT_EQ(prefs().GetInt("mem_ads_count_showFull"), 199);
    EXPECT_EQ(prefs().GetInt("count_full_4_point"), 1);
    EXPECT_EQ(prefs().GetInt("analy_pr_countShowAdsFull"), 1);
    EXPECT_EQ(Logged("show_ads_full_call"), 1);
    EXPECT_EQ(Logged("show_ads_full"), 1);
    // The suffix is the id of the adapter that showed the ad, here 6, the second entry of listAds.
    // The open variant stays at 0 because this is not a splash request.
    EXPECT_EQ(Logged("show_ads_full_6"), 1);
    EXPECT_EQ(Logged("show_ads_full_open"), 0);
    Play(2.8);
    EXPECT_EQ(calls.states, (States{SHOW, CLOSE}));
    EXPECT_FALSE(ads->isAdsShowing);
    EXPECT_TRUE(ads->isFullCallMissCB);
    // The close came before the three-second watchdog. Running on to 3.8 s takes the clock past
    // its due time, so an unwanted MISS would appear in the list.
    Play(1.0);
    EXPECT_EQ(calls.states, (States{SHOW, CLOSE})) << "the watchdog found the show ended";
    // StateLog records the thread of each call. Comparing it with the test's own thread proves
    // that SDK events were handed over before the caller heard of them.
    for (std::thread::id thread : calls.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(AdsHelperTest, AMissingCloseIsReportedAfterThreeSecondsAndALateCloseIsToldToo) {
    BuildReady();
    // The script leaves out the hidden event, so the watchdog is what ends the caller's wait.
    sim.adMediation->ScriptShow(kFull, ShowScript{.hidden = false});
    StateLog calls;
    ASSERT_TRUE(ads->showFull(false, 5, "test", true, calls.Callback()));
    Play(2.9);
    EXPECT_EQ(calls.states, States{SHOW});
    // 2.9 s plus 0.15 s is 3.05 s, just past the watchdog. The miss informs the caller but does
    // not end the show, so the callback must stay attached for the close that follows.
    Play(0.15);
    EXPECT_EQ(calls.states, (States{SHOW, MISS}));
    EXPECT_TRUE(ads->isAdsShowing) << "flagged until a close or failure arrives";
    sim.adMediation->Emit({platform::AdEventKind::InterstitialHidden, kFull, 0});
    Play(0.05);
    EXPECT_EQ(calls.states, (States{SHOW, MISS, CLOSE}));
    EXPECT_FALSE(ads->isAdsShowing);
}

TEST_F(AdsHelperTest, ADisplayFailureEndsTheShowAndKeepsItCounted) {
    BuildReady();
    // A display failure replies with SHOW_FAIL alone. Playing 3.5 s also passes the watchdog's due
    // time and shows that no MISS follows an ended show, while the budget stays reduced from 200
    // to 199.
    sim.adMediation->ScriptShow(kFull, ShowScript{.displayFails = true});
    StateLog calls;
    ASSERT_TRUE(ads->showFull(false, 5, "test", true, calls.Callback()));
    Play(3.5);
    EXPECT_EQ(calls.states, States{SHOW_FAIL});
    EXPECT_FALSE(ads->isAdsShowing);
    EXPECT_EQ(prefs().GetInt("mem_ads_count_showFull"), 199);
}

TEST_F(AdsHelperTest, ARefusedRequestDuringAShowLeavesThatShowsCallerInformed) {
    BuildReady();
    StateLog first;
    StateLog refused;
    ASSERT_TRUE(ads->showFull(false, 5, "a", true, first.Callback()));
    // The two refusals take different paths: the ordinary request is stopped by the interval,
    // while the splash request passes pacing and then finds the ad already used. Neither may
    // replace the callback of the show on screen.
    EXPECT_FALSE(ads->showFull(false, 5, "b", true, refused.Callback())) << "too soon";
    EXPECT_FALSE(ads->showFull(true, 99, "OpenAds", false, refused.Callback())) << "no ad loaded";
    Play(3.5);
    EXPECT_EQ(first.states, (States{SHOW, CLOSE}));
    EXPECT_TRUE(refused.states.empty());

    StateLog gift;
    ASSERT_EQ(ads->showGift("a", gift.Callback()), 0);
    // Returns -1 for a pacing refusal, as the first rewarded show has just started; 0 above means
    // shown. The refused caller's log must stay empty throughout.
    EXPECT_EQ(ads->showGift("b", refused.Callback()), -1);
    Play(6);
    // A rewarded ad plays longer than the watchdog waits: the caller hears of a miss, then the reward.
    EXPECT_EQ(gift.states, (States{SHOW, MISS, REWARD_OK, CLOSE})) << "the reward reaches its caller";
    EXPECT_TRUE(refused.states.empty());
}

// Each show needs its own identity. Timeline: first show at 0 s with its watchdog due at 3 s,
// second show at 2 s with its watchdog due at 5 s. The checks at 3.5 s and 5.1 s fall just after
// each of these.
TEST_F(AdsHelperTest, AnOlderShowsWatchdogAndLateCloseNeverReachTheNextShow) {
    Build({.fakes = 1});
    Play(0.1);
    UseFullOrder({1});
    FakeAdapter& fake = *fakes[0];
    fake.fullHeld = true;
    StateLog first;
    StateLog second;
    ASSERT_TRUE(ads->showFull(true, 99, "OpenAds", false, first.Callback()));
    Play(2.0);
    // The fake keeps the callback of each show, so the test can close the first one at a chosen
    // moment and call the same callback again later.
    fake.fullShows[0](CLOSE);
    ASSERT_TRUE(ads->showFull(true, 99, "OpenAds", false, second.Callback()))
        << "a splash ignores the interval";
    Play(1.5);  // the first show's watchdog falls due
    EXPECT_TRUE(second.states.empty()) << "the first show's watchdog is not the second's";
    // The repeated close still goes to the first caller, which now holds two CLOSE states. It must
    // not clear isAdsShowing, because that flag now belongs to the second show.
    fake.fullShows[0](CLOSE);  // a repeated close of the first show
    EXPECT_EQ(first.states, (States{CLOSE, CLOSE}));
    EXPECT_TRUE(second.states.empty());
    EXPECT_TRUE(ads->isAdsShowing) << "the second ad is still on screen";
    Play(1.6);
    EXPECT_EQ(second.states, States{MISS});
}

TEST_F(AdsHelperTest, AnAdapterThatShowsNothingIsPassedOverUncounted) {
    Build({.fakes = 2});
    Play(0.1);
    UseFullOrder({1, 2});
    fakes[0]->fullHeld = true;
    // This adapter claims to hold an ad but its show fails. The walk has to go on to the next
    // adapter and count the show after one succeeds, so the budget drops by one and not by two.
    fakes[0]->showWorks = false;
    fakes[1]->fullHeld = true;
    StateLog calls;
    ASSERT_TRUE(ads->showFull(false, 5, "x", true, calls.Callback()));
    EXPECT_TRUE(fakes[0]->fullShows.empty());
    ASSERT_EQ(fakes[1]->fullShows.size(), 1u);
    EXPECT_EQ(prefs().GetInt("mem_ads_count_showFull"), 199) << "counted once";
    EXPECT_EQ(Logged("show_ads_full_2"), 1);
    EXPECT_EQ(Logged("show_ads_full_1"), 0);

    fakes[1]->fullHeld = false;
    // Clears the interval and puts the opportunity counter high enough to pass, so that the
    // refusal below can come only from the walk finding no adapter able to show.
    ads->tFullShow = 0;
    ads->deltaloverCountFull = 100;
    EXPECT_FALSE(ads->showFull(false, 5, "x", true, calls.Callback()));
    EXPECT_FALSE(ads->isAdsShowing) << "nothing on screen, nothing flagged";
    EXPECT_EQ(ads->showGift("x", calls.Callback()), -2);
}

// The circle remembers where it stopped: with adapters 1 and 2, three shows go to 1, 2 and 1,
// giving counts of 2 and 1.
TEST_F(AdsHelperTest, ConsecutiveShowsRotateThroughTheCircleAndFallBackInOrder) {
    Build({.fakes = 3});
    Play(0.1);
    UseFullOrder({1, 2}, {3});
    for (FakeAdapter* fake : fakes)
        fake->fullHeld = true;
    for (int i = 0; i < 3; ++i) {
        ads->tFullShow = 0;
        ASSERT_TRUE(ads->showFull(true, 99, "x", false, nullptr));
    }
    EXPECT_EQ(fakes[0]->fullShows.size(), 2u);
    EXPECT_EQ(fakes[1]->fullShows.size(), 1u);
    // Both circle adapters lose their ads, so the fourth walk passes each once, asks it to load
    // and ends at adapter 3. The sum of 2 means one load request for each circle adapter.
    fakes[0]->fullHeld = fakes[1]->fullHeld = false;
    ASSERT_TRUE(ads->showFull(true, 99, "x", false, nullptr));
    EXPECT_EQ(fakes[2]->fullShows.size(), 1u) << "the fallback list after the circle";
    EXPECT_EQ(fakes[0]->fullLoads + fakes[1]->fullLoads, 2)
        << "circle adapters without an ad are asked to load";
    EXPECT_EQ(fakes[2]->fullLoads, 0) << "no load requests in the fallback list";
}

// ---- interstitial pacing -----------------------------------------------------------------------

TEST_F(AdsHelperTest, RemoveAdsAndTheNoAdsWindowRefuseInterstitialsAndTheBanner) {
    BuildReady();
    StateLog calls;
    prefs().SetInt("key_mem_rm_ads", 1);
    // These requests carry the splash flag, which passes the pacing rules. A refusal therefore
    // shows that bought ad removal and the no-ads window are checked separately from pacing.
    EXPECT_FALSE(ads->showFull(true, 99, "x", false, calls.Callback()));
    ads->loadFull4ThisTurn(true, 99, false, calls.Callback());
    EXPECT_EQ(calls.states, States{LOAD_FAIL});
    ads->showBanner(0, 0);
    EXPECT_FALSE(ads->isShowBanner);
    prefs().SetInt("key_mem_rm_ads", 0);

    // The window's start is stored in whole minutes and the window is 240 minutes long, with the
    // last one included: an age of 240 still refuses, 241 does not. A start five minutes ahead
    // gives a negative age, which also counts as inside.
    const int minute = static_cast<int>(Now() / 60000);
    prefs().SetInt("time_start_noads_fi", minute - 240);
    EXPECT_TRUE(ads->isNoAdsTime());
    EXPECT_FALSE(ads->showFull(true, 99, "x", false, nullptr));
    prefs().SetInt("time_start_noads_fi", minute + 5);
    EXPECT_TRUE(ads->isNoAdsTime()) << "a stamp in the future keeps the window open";
    prefs().SetInt("time_start_noads_fi", minute - 241);
    EXPECT_FALSE(ads->isNoAdsTime());
    EXPECT_TRUE(ads->showFull(false, 5, "x", false, nullptr));
}

// Verdicts are 1 for allowed, 0 for a level too low, 2 for too soon and -1 for a spent budget. The
// order is visible when two reasons hold at once: with no budget left, level 1 still yields 0.
TEST_F(AdsHelperTest, PacingVerdictsComeInTheirOrder) {
    BuildReady();
    EXPECT_EQ(ads->checkShowFull(false, 1), 0) << "below the first level";
    EXPECT_EQ(ads->checkShowFull(false, 2), 1);
    // The interval is 30000 ms and its end is open to shows: an age of 29999 ms yields 2, and
    // exactly 30000 ms yields 1.
    ads->tFullShow = Now() - 29999;
    EXPECT_EQ(ads->checkShowFull(false, 2), 2);
    ads->tFullShow = Now() - 30000;
    EXPECT_EQ(ads->checkShowFull(false, 2), 1);
    ads->countFullShowOfDay = 0;
    EXPECT_EQ(ads->checkShowFull(false, 2), -1);
    EXPECT_EQ(ads->checkShowFull(false, 1), 0) << "the level is tested first";
    EXPECT_EQ(ads->checkShowFull(true, 1), 1) << "a splash request passes them all";
    ads->tGiftShow = Now() - 29999;
    EXPECT_EQ(ads->checkShowGift(), 2);
    ads->tGiftShow = Now() - 30000;
    EXPECT_EQ(ads->checkShowGift(), 1);
    ads->countGiftShowOfDay = 0;
    EXPECT_EQ(ads->checkShowGift(), -1);
}

TEST_F(AdsHelperTest, TooSoonStartsAPreloadButASpentBudgetOrALowLevelDoesNot) {
    BuildReady();
    ASSERT_TRUE(ads->showFull(false, 5, "x", true, nullptr));
    Play(3);
    // Takes the count after the first show has run its course, so the comparison below sees just
    // the request made by the refused call.
    const int loads = Calls("loadInterstitial");
    EXPECT_FALSE(ads->showFull(false, 5, "x", true, nullptr));
    EXPECT_EQ(Calls("loadInterstitial"), loads + 1);
    // Clears the interval, so that the level and then the budget become the reason for refusal.
    // Both leave the load count at loads + 1, since an ad loaded now could not be used.
    ads->tFullShow = 0;
    EXPECT_FALSE(ads->showFull(false, 1, "x", false, nullptr));
    ads->countFullShowOfDay = 0;
    EXPECT_FALSE(ads->showFull(false, 5, "x", false, nullptr));
    EXPECT_EQ(Calls("loadInterstitial"), loads + 1);
    StateLog calls;
    ads->loadFull4ThisTurn(false, 5, false, calls.Callback());
    EXPECT_EQ(calls.states, States{LOAD_FAIL});
}

TEST_F(AdsHelperTest, EveryNthOpportunityCountsOnlyOpportunitiesThatReachIt) {
    BuildReady();
    // The counter starts at 100 and rises by one before the comparison, so the first opportunity
    // reaches 101 and passes. Passing sets it back to 0.
    ads->currConfig->fullDefaultNumover = 101;
    ASSERT_TRUE(ads->showFull(false, 5, "x", true, nullptr)) << "the counter starts at 100, so 101 passes";
    EXPECT_EQ(ads->deltaloverCountFull, 0);
    Play(3);
    ads->currConfig->fullDefaultNumover = 3;
    const auto opportunity = [&] {
        // The interval is tested before the counter, so a request made too soon would not be
        // counted. Clearing the stamp and supplying an ad leaves the counter as the one thing that
        // decides.
        ads->tFullShow = 0;
        sim.adMediation->SetReady(kFull);
        StateLog calls;
        const bool shown = ads->showFull(false, 5, "x", true, calls.Callback());
        if (!shown) {
            EXPECT_TRUE(calls.states.empty());
        }
        return shown;
    };
    // With N at 3 and the counter at 0, the three calls count 1, 2 and 3; the third one shows.
    EXPECT_FALSE(opportunity());
    EXPECT_FALSE(opportunity());
    EXPECT_TRUE(opportunity());
}

TEST_F(AdsHelperTest, IntervalRowsChooseTheNOfTheLevel) {
    BuildReady();
    // The row reads as first level, last level and N, with both ends included. The parser returns
    // an error or nothing, so a false result means success.
    ASSERT_FALSE(ads->currConfig->parserIntervalnumoverfull("5,10,3"));
    ads->currConfig->fullDefaultNumover = 1;
    for (const auto& [level, passes] :
         std::vector<std::pair<int, bool>>{{4, true}, {5, false}, {10, false}, {11, true}}) {
        // With the counter at 0, N of 1 lets a request through and N of 3 refuses it. Levels 5 and
        // 10 therefore fail, while 4 and 11 lie outside the row and use the default of 1.
        ads->deltaloverCountFull = 0;
        StateLog calls;
        ads->loadFull4ThisTurn(false, level, true, calls.Callback());
        EXPECT_EQ(calls.states, passes ? States{LOAD_OK} : States{LOAD_FAIL}) << "level " << level;
    }
}

// ---- rewarded ------------------------------------------------------------------------------------

TEST_F(AdsHelperTest, ARewardedAdPaysOnTheMainThreadAndIsCounted) {
    BuildReady();
    StateLog calls;
    ASSERT_EQ(ads->showGift("x", calls.Callback()), 0);
    // The ad outlasts the three-second watchdog, so MISS precedes the reward even in a normal
    // show. A caller must treat MISS as provisional and keep waiting for the reward and the close.
    Play(5.5);
    EXPECT_EQ(calls.states, (States{SHOW, MISS, REWARD_OK, CLOSE}));
    for (std::thread::id thread : calls.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(prefs().GetInt("mem_ads_count_showGift"), 199);
    EXPECT_EQ(prefs().GetInt("count_gift_4_point"), 1);
    EXPECT_EQ(Logged("show_ads_reward_call"), 1);
    EXPECT_EQ(Logged("show_ads_reward_6"), 1);
}

struct RewardCase {
    // Used as the test name suffix, so it must be unique in the suite and made of letters, digits
    // or underscores.
    const char* name;
    ShowScript script;
    States states;
};

// Joins the ad fixture with a parameter, so each case gets a fresh scene and simulated SDK.
class RewardOutcomeTest : public AdsHelperTest, public testing::WithParamInterface<RewardCase> {};

// Whether the reward is paid is settled when the ad closes: a reward event or a click is enough,
// and with neither the caller gets REWARD_FAIL just before CLOSE.
TEST_P(RewardOutcomeTest, TheRewardFollowsTheClickOrTheRewardEvent) {
    BuildReady();
    sim.adMediation->ScriptShow(kGift, GetParam().script);
    StateLog calls;
    ASSERT_EQ(ads->showGift("x", calls.Callback()), 0);
    Play(6);
    EXPECT_EQ(calls.states, GetParam().states);
}

// In the last case the ad is never displayed, so there is no SHOW, and the failure ends the show
// before the watchdog can report a MISS. The reward verdict still comes first, ahead of SHOW_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardOutcomeTest,
    testing::Values(RewardCase{"Reward", ShowScript{}, {SHOW, MISS, REWARD_OK, CLOSE}},
                    RewardCase{"ClickOnly",
                               ShowScript{.rewarded = false, .clickAfterMs = 1000},
                               {SHOW, MISS, REWARD_OK, CLOSE}},
                    RewardCase{"Neither", ShowScript{.rewarded = false}, {SHOW, MISS, REWARD_FAIL, CLOSE}},
                    RewardCase{"DisplayFails", ShowScript{.displayFails = true}, {REWARD_FAIL, SHOW_FAIL}}),
    [](const testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(AdsHelperTest, ALateRewardDoesNotPayForTheNextAd) {
    BuildReady();
    // The reward event is set for 5.5 s, after the ad has closed, so the first show has already
    // been answered with REWARD_FAIL when it arrives.
    sim.adMediation->ScriptShow(kGift, ShowScript{.rewardAfterMs = 5500});
    StateLog first;
    ASSERT_EQ(ads->showGift("x", first.Callback()), 0);
    Play(6);
    EXPECT_EQ(first.states, (States{SHOW, MISS, REWARD_FAIL, CLOSE}));
    // The second ad earns nothing itself. If the late reward's flag survived into this show, its
    // caller would receive REWARD_OK. The fresh ad and the cleared stamp are needed to get past
    // readiness and pacing.
    sim.adMediation->ScriptShow(kGift, ShowScript{.rewarded = false});
    sim.adMediation->SetReady(kGift);
    ads->tGiftShow = 0;
    StateLog second;
    ASSERT_EQ(ads->showGift("x", second.Callback()), 0);
    Play(6);
    EXPECT_EQ(second.states, (States{SHOW, MISS, REWARD_FAIL, CLOSE}));
}

TEST_F(AdsHelperTest, AFlaggedAdBlocksRewardedShowsOnlyOnceItIsOlderThanTenSeconds) {
    BuildReady();
    sim.adMediation->ScriptShow(kFull, ShowScript{.hidden = false});
    ASSERT_TRUE(ads->showFull(false, 5, "x", true, nullptr));
    // The flag alone does not refuse with -3; the age of the last rewarded show counts too. With
    // none made yet, that age is beyond the limit, so the flagged interstitial blocks at once.
    EXPECT_EQ(ads->showGift("x", nullptr), -3) << "no rewarded show yet since launch";

    // The scripted interstitial sends no hidden event, so the flag has to be cleared by hand
    // before a rewarded show can start.
    ads->isAdsShowing = false;
    // Hiding after 8 s keeps this ad on screen at the 5 s check, so isAdsShowing is still set when
    // the next request arrives.
    sim.adMediation->ScriptShow(kGift, ShowScript{.hideAfterMs = 8000});
    Play(3);
    StateLog gift;
    ASSERT_EQ(ads->showGift("x", gift.Callback()), 0);
    Play(5);
    const int loads = Calls("loadRewardedAd");
    EXPECT_EQ(ads->showGift("x", nullptr), -1) << "5 s in: past the gate, then too soon";
    EXPECT_EQ(Calls("loadRewardedAd"), loads + 1) << "and a preload starts";
    // Moves the start of the show to exactly 10000 ms ago, which is enough for the flag to block.
    // This gate comes before pacing, so the answer changes from -1 to -3.
    ads->tShowGift4CheckContinue = Now() - 10000;
    EXPECT_EQ(ads->showGift("x", nullptr), -3);
}

TEST_F(AdsHelperTest, RewardedAdsIgnoreRemoveAds) {
    BuildReady();
    prefs().SetInt("key_mem_rm_ads", 1);
    EXPECT_TRUE(ads->isGift4Show(false));
    StateLog calls;
    EXPECT_EQ(ads->showGift("x", calls.Callback()), 0);
    Play(5.5);
    EXPECT_EQ(calls.Count(REWARD_OK), 1);
}

TEST_F(AdsHelperTest, ASpentRewardedBudgetRefusesShowsAndPreloads) {
    prefs().SetInt("mem_ads_count_showGift", 0);
    // The stored date must not be earlier than the fixture's day, or creation would refill the
    // budget of 0 to 200 and the show would be allowed.
    prefs().SetInt("mem_ads_year_showGift", 2026);
    prefs().SetInt("mem_ads_month_showGift", 1);
    prefs().SetInt("mem_ads_day_showGift", 1);
    BuildReady();
    StateLog calls;
    EXPECT_EQ(ads->showGift("x", calls.Callback()), -1);
    ads->loadGift4ThisTurn(calls.Callback());
    EXPECT_EQ(calls.states, States{LOAD_FAIL});
}

TEST_F(AdsHelperTest, IsGift4ShowAsksTheFallbackListOnlyWhenAllAreWanted) {
    Build({.fakes = 2});
    Play(0.1);
    // The first list is the circle and the second the fallback. Adapter 2 holds the ad, so asking
    // without the fallback finds nothing until the circle is emptied.
    UseGiftOrder({1}, {2});
    fakes[1]->giftHeld = true;
    EXPECT_FALSE(ads->isGift4Show(false));
    EXPECT_TRUE(ads->isGift4Show(true));
    UseGiftOrder({}, {2});
    EXPECT_TRUE(ads->isGift4Show(false)) << "an empty circle list asks the fallback list";
}

// ---- threads -------------------------------------------------------------------------------------

TEST_F(AdsHelperTest, CallbacksRunOnTheMainThreadWhateverTheSwitchSays) {
    for (int useMain : {1, 0}) {
        // The switch is read at creation, so it is stored before each BuildReady. It may change
        // how events travel, but not the thread on which the caller is told.
        prefs().SetInt("cf_use_unity_main_cb", useMain);
        // Replacing the scene destroys the old scheduler, so the pointer is dropped first. The
        // services and the clock must then follow the new scene before anything is built in it.
        ads = nullptr;
        SCOPED_TRACE(useMain);
        scene = std::make_unique<engine::Scene>();
        scene->SetFixedStep(kStep);
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
        BuildReady();
        EXPECT_EQ(ads->isUseUnityMainThreadinCb, useMain);
        StateLog calls;
        ASSERT_EQ(ads->showGift("x", calls.Callback()), 0);
        Play(5.5);
        EXPECT_EQ(calls.states, (States{SHOW, MISS, REWARD_OK, CLOSE}));
        for (std::thread::id thread : calls.threads)
            EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// ---- daily budgets -------------------------------------------------------------------------------

struct BudgetCase {
    const char* name;
    int year, month, day;  // stored date of the last reset
    std::int64_t todayMs;  // the clock at creation
    bool resets;
};

class DailyBudgetTest : public AdsHelperTest, public testing::WithParamInterface<BudgetCase> {};

// Both budgets hang on one stored date, the one with the showGift keys. A reset refills both to
// 200, raises the day counter from 3 to 4 and stores today's date.
TEST_P(DailyBudgetTest, BudgetsResetOnlyWhenTheStoredDateIsEarlier) {
    const BudgetCase& c = GetParam();
    prefs().SetInt("mem_ads_count_showFull", 5);
    prefs().SetInt("mem_ads_count_showGift", 7);
    prefs().SetInt("mem_ads_year_showGift", c.year);
    prefs().SetInt("mem_ads_month_showGift", c.month);
    prefs().SetInt("mem_ads_day_showGift", c.day);
    prefs().SetInt("analy_pr_dayReturn", 3);
    // The clock has to be fixed before Build, because the date comparison happens at creation.
    engine::Clock::SetFixed(c.todayMs);
    Build();
    EXPECT_EQ(ads->countFullShowOfDay, c.resets ? 200 : 5);
    EXPECT_EQ(ads->countGiftShowOfDay, c.resets ? 200 : 7);
    EXPECT_EQ(prefs().GetInt("analy_pr_dayReturn"), c.resets ? 4 : 3);
    if (c.resets) {
        const engine::LocalDate today = engine::Clock::Today();
        EXPECT_EQ(prefs().GetInt("mem_ads_day_showGift"), today.day);
        EXPECT_EQ(prefs().GetInt("mem_ads_month_showGift"), today.month);
        EXPECT_EQ(prefs().GetInt("mem_ads_count_showFull"), 200);
    }
}

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kJan1 = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
// January has 31 days, so this is kJan1 plus 31 times 86,400,000, or 2,678,400,000 ms.
constexpr std::int64_t kFeb1 = 1'769'904'000'000;  // 2026-02-01 00:00 UTC

// The dates catch comparisons made field by field. January 31 is earlier than February 1 although
// 31 is greater than 1, and January 2027 is later than February 2026 although its month is
// smaller. SameDay uses the last millisecond of January 1.
INSTANTIATE_TEST_SUITE_P(Dates, DailyBudgetTest,
                         testing::Values(BudgetCase{"Yesterday", 2025, 12, 31, kJan1, true},
                                         BudgetCase{"SameDay", 2026, 1, 1, kJan1 + kDayMs - 1, false},
                                         BudgetCase{"Tomorrow", 2026, 1, 2, kJan1, false},
                                         BudgetCase{"NextMonth", 2026, 1, 31, kFeb1, true},
                                         BudgetCase{"FutureYear", 2027, 1, 1, kFeb1, false}),
                         [](const testing::TestParamInfo<BudgetCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AdsHelperTest, TheFirstResetEverCountsDayReturnZero) {
    Build();
    // The fallback of -9 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().GetInt("analy_pr_dayReturn", -9), 0);
    EXPECT_EQ(prefs().GetInt("mem_ads_year_showGift"), 2026);
}

// ---- viewer score --------------------------------------------------------------------------------

TEST_F(AdsHelperTest, TheViewerScoreIsReportedAtEachNewStep) {
    Build();
    // The score is twice the interstitials plus three times the rewarded ads: 5 and 2 give 10 + 6
    // = 16. The counts are written straight to the preferences, then the check is run.
    const auto score = [&](int full, int gift) {
        prefs().SetInt("count_full_4_point", full);
        prefs().SetInt("count_gift_4_point", gift);
        ads->checkLogVipAds();
    };
    score(3, 2);  // 12, not above 15
    score(0, 5);  // 15, not above 15
    EXPECT_EQ(Logged("SR_015"), 0);
    score(5, 2);  // 16
    EXPECT_EQ(Logged("SR_015"), 1);
    // 19 still belongs to the step at 15, which was reported for 16, so the count stays at 1. The
    // next report comes at 20.
    score(5, 3);  // 19
    EXPECT_EQ(Logged("SR_015"), 1);
    score(10, 0);  // 20
    EXPECT_EQ(Logged("SR_020"), 1);
    EXPECT_EQ(prefs().GetInt("point_last_log_vipads"), 20);
    ads->StepPoint4LogVipAds = 0;
    // This scores 250, far past the next step, so only the step of 0 can keep the stored value at
    // 20.
    score(50, 50);
    EXPECT_EQ(prefs().GetInt("point_last_log_vipads"), 20) << "a step of 0 reports nothing";
}

// ---- region --------------------------------------------------------------------------------------

TEST_F(AdsHelperTest, RegionSelectionTakesTheCountryElseDefaultAndKeepsTheConfigurationWithNeither) {
    Build();
    const std::string entry =
        R"({"typeBanner":0,"fullTotalOfday":50,"fullLevelStart":4,"defaultFullNumover":2,"fullDeltatime":45,)"
        R"("giftTotalOfday":40,"giftDeltatime":20})";
    // The jp entry lacks the other fields, so the whole text is rejected with a message naming
    // that region, and even the complete default entry is not selected.
    const auto error = ads->readRegionConfig(R"({"default":)" + entry + R"(,"jp":{"typeBanner":0}})");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("\"jp\""), std::string::npos) << *error;
    EXPECT_NE(ads->currConfig, ads->adsConfigAllRegion.at("default")) << "a failed reading selects nothing";
    ASSERT_FALSE(ads->readRegionConfig(R"({"default":)" + entry + R"(,"jp":)" + entry + "}"));
    EXPECT_EQ(ads->currConfig, ads->adsConfigAllRegion.at("default")) << "no device country: default";
    EXPECT_EQ(prefs().GetInt("cf_fullLevelStart"), 4) << "the selection is saved";
    // The interval is given in seconds and saved in milliseconds: 45 becomes 45000.
    EXPECT_EQ(prefs().GetInt("cf_fullDeltatime"), 45000);

    const auto inForce = ads->currConfig;
    ASSERT_FALSE(ads->readRegionConfig(R"({"jp":)" + entry + "}"));
    EXPECT_EQ(ads->currConfig, inForce) << "neither the country nor default: the configuration stays";
    EXPECT_TRUE(log.Contains("the configuration in force stays"));
    // A successful reading replaces the region table instead of adding to it: default is gone and
    // jp alone remains, even though the active configuration did not change.
    EXPECT_EQ(ads->adsConfigAllRegion.size(), 1u);
}

// ---- banner --------------------------------------------------------------------------------------

TEST_F(AdsHelperTest, TheBannerComesFromTheLiveAdapterAtTopCentre) {
    Build();
    Play(0.5);
    ads->showBanner(0, 0);
    EXPECT_TRUE(ads->isShowBanner);
    const auto calls = sim.journal->Calls("ads");
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        platform::JournalEntry{"ads", "createBanner", "unit-banner top_center"}),
              calls.end());
    Play(1);
    EXPECT_EQ(ads->statusLoadBanner, 1);
    EXPECT_TRUE(sim.adMediation->BannerShown(kBanner));
    // Ad removal acts on the running scheduler as well as on storage: the visible banner goes away
    // at once, and the preference keeps later ones from showing.
    AdsHelper::setRemoveAds();
    EXPECT_FALSE(sim.adMediation->BannerShown(kBanner));
    EXPECT_FALSE(ads->isShowBanner);
    EXPECT_EQ(prefs().GetInt("key_mem_rm_ads"), 1);
}

TEST_F(AdsHelperTest, ABannerWalkTriesEachAdapterOnceThenGivesUp) {
    Build({.fakes = 2});
    Play(0.1);
    // The walk is 1, 2 and then 1 again from the fallback list, which gives adapter 1 two attempts
    // and adapter 2 one. Calling reinit after the edit puts these ids into use before the banner
    // is requested.
    ads->currConfig->bnStepShowCircle = {1, 2};
    ads->currConfig->bnStepShowRe = {1};
    ads->reinit();
    ads->showBanner(0, 1);
    EXPECT_EQ(fakes[0]->bannerShows, 2) << "once in the circle, once as the fallback";
    EXPECT_EQ(fakes[1]->bannerShows, 1);
    EXPECT_TRUE(log.Contains("mysdk: err showbanner"));
    EXPECT_EQ(Logged("ErrShowBanner"), 1);
}

}  // namespace
}  // namespace ads_test
