/*
 * Drives a simulated ad service on a fixed clock. A test requests or scripts ad activity, moves
 * time with At, which also pumps the service, and compares the events that the Recorder heard. The
 * Recorder is registered for each event kind in turn, so its list is one combined sequence. Start
 * brings the SDK up and clears that first event; tests that skip it are checking the start-up
 * itself.
 */
#include "platform/SimulatedAdMediation.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/util/Clock.h"

namespace platform {
namespace {

constexpr std::int64_t kStart = 1'767'225'600'000;

// Records the events it hears and the thread they came on.
struct Recorder final : AdEventListener {
    // Filled on another thread without a lock. The tests read both lists after Pump returns, which
    // relies on Pump having finished its deliveries by then.
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    void OnAdEvent(const AdEvent& event) override {
        // Gives name, space, unit, and the error code only when it is not zero, as in
        // "onInterstitialLoadFailed full -1". An event without a unit ends in a space, as in
        // "onSdkInitialized ".
        heard.push_back(std::string(AdEventName(event.kind)) + " " + event.unit +
                        (event.errorCode ? " " + std::to_string(event.errorCode) : ""));
        threads.push_back(std::this_thread::get_id());
    }
};

class SimulatedAdMediationTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Clock::SetFixed(kStart);
        recorder = std::make_shared<Recorder>();
        for (int kind = 0; kind < kAdEventKinds; ++kind)
            ads.AddListener(static_cast<AdEventKind>(kind), recorder);
    }
    void TearDown() override { engine::Clock::UseSystem(); }

    // Moves the clock by `ms` and delivers what fell due.
    void At(std::int64_t ms) {
        // The time has to be set before the pump, because the pump goes by the clock to decide
        // what is due.
        engine::Clock::SetFixed(kStart + ms);
        ads.Pump();
    }
    // Leaves the clock at 300 ms, so later times include that offset: a load requested straight
    // after Start answers at 1800, which is 1500 ms after the request.
    void Start() {
        ads.InitializeSdk();
        At(300);
        recorder->heard.clear();
    }

    // Must be declared before ads, whose initializer uses it; members are initialized in
    // declaration order.
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    SimulatedAdMediation ads{journal};
    // The service holds listeners weakly, so this pointer is what keeps the Recorder alive during
    // a test.
    std::shared_ptr<Recorder> recorder;
};

TEST_F(SimulatedAdMediationTest, StartsAfter300MsAndFailsLoadsBeforeThat) {
    ads.InitializeSdk();
    // Requested before the SDK is up, so it fails with -1 instead of waiting for start-up. The
    // failure is already delivered by the pump at 299 ms.
    ads.LoadInterstitial("full");
    At(299);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"onInterstitialLoadFailed full -1"});
    EXPECT_FALSE(ads.Initialized());
    At(300);
    EXPECT_TRUE(ads.Initialized());
    EXPECT_EQ(recorder->heard.back(), "onSdkInitialized ");
    // Events arrive on a thread other than the one that calls Pump.
    for (std::thread::id thread : recorder->threads)
        EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(journal->Count("ads", "initializeSdk"), 1);
}

TEST_F(SimulatedAdMediationTest, LoadsFillFailOrHangAsScripted) {
    Start();
    ads.ScriptLoad("none", SimulatedAdMediation::LoadOutcome::NoFill);
    ads.ScriptLoad("stuck", SimulatedAdMediation::LoadOutcome::Hang);
    ads.LoadInterstitial("full");
    ads.LoadRewardedAd("none");
    ads.LoadRewardedAd("stuck");
    // One millisecond before the loads are due, to pin the delay exactly. The unit "full" has no
    // script and fills by default.
    At(1799);
    EXPECT_TRUE(recorder->heard.empty());
    At(1800);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"onInterstitialLoaded full", "onRewardedAdLoadFailed none 204"}));
    EXPECT_TRUE(ads.IsInterstitialReady("full"));
    EXPECT_FALSE(ads.IsRewardedAdReady("stuck"));
    At(100000);
    EXPECT_EQ(recorder->heard.size(), 2u) << "a hanging load never answers";
}

TEST_F(SimulatedAdMediationTest, AnInterstitialDisplaysThenHidesAndASecondShowFails) {
    Start();
    ads.SetReady("full");
    ads.SetReady("other");
    ads.ShowInterstitial("full");
    EXPECT_FALSE(ads.IsInterstitialReady("full")) << "the slot is emptied by the show";
    // This show fails although "other" is ready, because the first ad is still on screen.
    ads.ShowInterstitial("other");
    At(500);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"onInterstitialDisplayed full",
                                                         "onInterstitialAdFailedToDisplay other -1"}));
    // The show began at 300 ms, so the ad has had 2500 ms to run and close.
    At(2800);
    EXPECT_EQ(recorder->heard.back(), "onInterstitialHidden full");
    EXPECT_FALSE(ads.AdOnScreen());
    ads.ShowInterstitial("full");
    At(3100);
    EXPECT_EQ(recorder->heard.back(), "onInterstitialAdFailedToDisplay full -1") << "an empty slot";
}

TEST_F(SimulatedAdMediationTest, ARewardedAdPaysAtFourSecondsAndHidesAtFive) {
    Start();
    ads.SetReady("gift");
    ads.ScriptShow("gift", {.clickAfterMs = 1000});
    ads.ShowRewardedAd("gift");
    // A single pump covers the whole run of the ad and must still deliver the events in time
    // order, with the scripted click between display and reward.
    At(300 + 5000);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"onRewardedAdDisplayed gift", "onRewardedAdClicked gift",
                                        "onRewardedAdReceivedReward gift", "onRewardedAdHidden gift"}));
}

TEST_F(SimulatedAdMediationTest, AnAdThatNeverReportsItsCloseStillLeavesTheScreen) {
    Start();
    ads.SetReady("full");
    // Suppresses the hidden event only; the ad still ends on time, as AdOnScreen shows below.
    ads.ScriptShow("full", {.hidden = false});
    ads.ShowInterstitial("full");
    At(300 + 2500);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"onInterstitialDisplayed full"});
    EXPECT_FALSE(ads.AdOnScreen());
}

TEST_F(SimulatedAdMediationTest, BannersLoadAfter800MsAndEmittedEventsComeAtTheNextPump) {
    Start();
    ads.CreateBanner("bn", BannerPosition::TopCenter);
    ads.ShowBanner("bn");
    // Index 2 works because start-up leaves exactly two "ads" entries ahead of this one.
    EXPECT_EQ(journal->Calls("ads").at(2), (JournalEntry{"ads", "createBanner", "bn top_center"}));
    EXPECT_TRUE(ads.BannerShown("bn"));
    ads.Emit({AdEventKind::RewardedClicked, "gift", 0});
    // The clock is already at 300 ms, so this call only pumps. An emitted event needs no time to
    // pass.
    At(300);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"onRewardedAdClicked gift"});
    At(300 + 800);
    EXPECT_EQ(recorder->heard.back(), "onBannerAdLoaded bn");
}

TEST_F(SimulatedAdMediationTest, ListenersAreWeakAndRemovable) {
    auto other = std::make_shared<Recorder>();
    const int id = ads.AddListener(AdEventKind::SdkInitialized, other);
    auto gone = std::make_shared<Recorder>();
    ads.AddListener(AdEventKind::SdkInitialized, gone);
    // Destroys the listener while it is still registered; delivery must skip it rather than call
    // into a dead object.
    gone.reset();
    ads.RemoveListener(id);
    ads.InitializeSdk();
    At(300);
    EXPECT_TRUE(other->heard.empty());
    EXPECT_EQ(recorder->heard.size(), 1u);
}

}  // namespace
}  // namespace platform
