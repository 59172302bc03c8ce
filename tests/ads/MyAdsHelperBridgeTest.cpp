/*
 * Drives the bridge through the messages a platform plugin sends: a request for an app-open ad,
 * and the game leaving and returning to the foreground. Settings in the preferences decide whether
 * an app-open ad may show, the ads object does the showing, and the simulated mediation journal
 * records the result. The static isFirst flag links the calls: it selects the splash placement
 * until one app-open ad has shown, after which requests take the normal paced route.
 */
#include "ads/MyAdsHelperBridge.h"

#include "core/PlayerPrefsUtil.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using kalvo::sdk::PlayerPrefsUtil;

class MyAdsHelperBridgeTest : public AdsTest {
protected:
    MyAdsHelperBridge* MakeBridge() { return Create("Bridge")->AddComponent<MyAdsHelperBridge>(); }
    // The gate's settings: app-open ads from launch `from`, this launch `launch`, first level `level`.
    static void Gate(int from, int launch, int level, int playerLevel) {
        prefs().SetInt("cf_count_open_show_ads_open", from);
        prefs().SetInt("count_open_show_ads_open", launch);
        prefs().SetInt("cf_open_ad_level_show", level);
        PlayerPrefsUtil::Level.Set(playerLevel);
    }
};

TEST_F(MyAdsHelperBridgeTest, TakesTheNameThePluginAddressesAndStaysSingle) {
    MyAdsHelperBridge* bridge = MakeBridge();
    EXPECT_EQ(bridge->gameObject().name(), "MyAdsHelperBridge");
    EXPECT_EQ(MyAdsHelperBridge::Instance, bridge);
    EXPECT_TRUE(MyAdsHelperBridge::isFirst);
    engine::GameObject* second = Create("Bridge2");
    second->AddComponent<MyAdsHelperBridge>();
    // The duplicate takes its whole game object down with it, not just the component.
    EXPECT_FALSE(second->IsAlive());
}

struct GateCase {
    int from, launch, level, playerLevel;
    bool shows;
};

class AppOpenGateTest : public MyAdsHelperBridgeTest, public testing::WithParamInterface<GateCase> {};

// Every case has a splash ad ready, so the gate alone decides the outcome. A refused request must
// leave isFirst set, so that a later one can still use the splash.
TEST_P(AppOpenGateTest, ShowsOnlyFromTheLaunchCountAndLevelConfigured) {
    const GateCase& c = GetParam();
    Gate(c.from, c.launch, c.level, c.playerLevel);
    BuildReady();
    sim.adMediation->SetReady(kSplash);
    MyAdsHelperBridge* bridge = MakeBridge();
    // Sent by method name with a string argument, the way a plugin message arrives; the log line
    // shows that the argument came through.
    bridge->gameObject().SendMessage("showOpenAds", engine::MethodArg(std::string("resume")));
    EXPECT_TRUE(log.Contains("mysdk: call here=resume"));
    EXPECT_TRUE(log.Contains("mysdk: isAdsShowing=False, cfcountopenshow=" + std::to_string(c.from)));
    EXPECT_EQ(Calls("showInterstitial"), c.shows ? 1 : 0);
    EXPECT_EQ(MyAdsHelperBridge::isFirst, !c.shows);
}

// With a start at launch 3, launch 2 is refused while 3 and 4 show. A start of -1 or 0 turns the
// ads off, even at launch 5. Player level 2 is below the first level 3 and is refused; level 3
// itself is enough.
INSTANTIATE_TEST_SUITE_P(Gates, AppOpenGateTest,
                         testing::Values(GateCase{3, 2, 3, 3, false}, GateCase{3, 3, 3, 3, true},
                                         GateCase{3, 4, 3, 3, true}, GateCase{-1, 5, 3, 3, false},
                                         GateCase{0, 5, 3, 3, false}, GateCase{1, 1, 3, 2, false},
                                         GateCase{1, 1, 3, 3, true}));

TEST_F(MyAdsHelperBridgeTest, TheFirstAppOpenAdIsASplashAndLaterOnesArePaced) {
    Gate(1, 1, 3, 3);
    BuildReady();
    sim.adMediation->SetReady(kSplash);
    MyAdsHelperBridge* bridge = MakeBridge();
    bridge->showOpenAds("open");
    EXPECT_EQ(sim.journal->Calls("ads").back(), (platform::JournalEntry{"ads", "showInterstitial", kSplash}));
    EXPECT_EQ(Logged("show_ads_full_open"), 1);
    // The first ad is still on screen here, so the log reports it as showing. The three seconds
    // played next let it finish before the following request.
    bridge->showOpenAds("open");
    EXPECT_TRUE(log.Contains("mysdk: isAdsShowing=True"));
    Play(3);
    const int shows = Calls("showInterstitial");
    bridge->showOpenAds("open");
    EXPECT_EQ(Calls("showInterstitial"), shows) << "a normal request now, too soon after the first";
    // Clearing the time of the last full ad lifts the pacing, so this request goes through with
    // the normal placement instead of the splash.
    ads->tFullShow = 0;
    bridge->showOpenAds("open");
    EXPECT_EQ(sim.journal->Calls("ads").back(), (platform::JournalEntry{"ads", "showInterstitial", kFull}));
}

// The type governs loading ahead of time, not the gate: once an ad is ready by other means, the
// same request shows it.
TEST_F(MyAdsHelperBridgeTest, AppOpenTypeZeroNeverPreloadsButStillShows) {
    Gate(1, 1, 3, 3);
    prefs().SetInt("cf_open_ad_type", 0);
    BuildReady();
    Play(2);
    EXPECT_EQ(Calls("loadInterstitial"), 0) << "no splash preload";
    sim.adMediation->SetReady(kSplash);
    MakeBridge()->showOpenAds("open");
    EXPECT_EQ(Calls("showInterstitial"), 1);
}

TEST_F(MyAdsHelperBridgeTest, ComingBackFromTheBackgroundReportsAnUnfinishedShowAfterTwoSeconds) {
    BuildReady();
    // The simulated ad opens but never reports that it was hidden, which is the lost callback this
    // test needs.
    sim.adMediation->ScriptShow(kFull, ShowScript{.hidden = false});
    MyAdsHelperBridge* bridge = MakeBridge();
    StateLog calls;
    ASSERT_TRUE(ads->showFull(false, 5, "x", true, calls.Callback()));
    ads->statuschekAdsFullErr = 1;  // nothing in the game sets it; the plugin's watch would
    bridge->gameIsResignActive("");
    // Leaving the foreground moves the status from 1 to 2, and returning starts the two-second
    // wait. If no close has arrived by its end, the caller is told of the missed callback and the
    // status returns to 0.
    EXPECT_EQ(ads->statuschekAdsFullErr, 2);
    bridge->gameIsBecomeActive("");
    // 1.9 s and then 0.2 s more bracket the two-second mark.
    Play(1.9);
    EXPECT_EQ(calls.states, std::vector<AD_State>{AD_State::AD_SHOW});
    Play(0.2);
    EXPECT_EQ(calls.states, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB}));
    EXPECT_EQ(ads->statuschekAdsFullErr, 0);
    EXPECT_TRUE(log.Contains("MyAdsHelperBridge gameIsResignActive"));
    EXPECT_TRUE(log.Contains("MyAdsHelperBridge waitCheckAdsCloseErr"));
}

TEST_F(MyAdsHelperBridgeTest, MessagesWithoutASchedulerDoNothing) {
    // These settings would let an ad through, so it is the absent ads object, not the gate, that
    // stops it. isFirst must survive such a request.
    Gate(1, 1, 3, 3);
    MyAdsHelperBridge* bridge = MakeBridge();
    bridge->showOpenAds("open");
    bridge->gameIsResignActive("");
    bridge->gameIsBecomeActive("");
    Play(3);
    EXPECT_TRUE(MyAdsHelperBridge::isFirst);
    EXPECT_EQ(Calls("showInterstitial"), 0);
}

}  // namespace
}  // namespace ads_test
