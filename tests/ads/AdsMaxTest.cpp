/*
 * Tests the live adapter directly against the simulated mediation SDK: which unit it asks for, how
 * it retries and times out, and how SDK events reach its state. Requests go out through calls such
 * as loadFull or showGift, and answers return as events that are normally queued for the main
 * thread, so a short Play is needed before their effect can be seen. Load scripts are set before
 * the request they are meant for, and journal counts tell a new SDK request from an answer given
 * out of existing state.
 */
#include "ads/AdsMax.h"

#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using platform::AdEventKind;
using States = std::vector<AD_State>;

// Names the suite; the scene, the scheduler and the adapter pointer max come from the shared
// fixture.
class AdsMaxTest : public AdsTest {};

TEST_F(AdsMaxTest, StartsTheSdkWithItsKeyAndListensToEveryEvent) {
    Build();
    Play(0.1);
    // The key must be the first call the SDK receives, ahead of initialisation, so the front of
    // the journal is checked and not just its contents.
    EXPECT_EQ(sim.journal->Calls("ads").front(), (platform::JournalEntry{"ads", "setSdkKey", "key"}));
    EXPECT_EQ(Calls("initializeSdk"), 1);
    EXPECT_EQ(sim.adMediation->ListenerCount(), platform::kAdEventKinds)
        << "14 handlers and the ignored start-up one";
    Play(0.3);
    EXPECT_TRUE(sim.adMediation->Initialized());
}

TEST_F(AdsMaxTest, ASplashRequestUsesTheSplashUnitOnlyWithAnIdOfTenCharacters) {
    // Nine and ten characters lie on either side of the limit. With nine, a splash request falls
    // back to the interstitial unit; with ten, it uses its own unit, which is empty until
    // SetReady.
    for (const char* splashId : {"123456789", "1234567890"}) {
        SCOPED_TRACE(splashId);
        scene = std::make_unique<engine::Scene>();
        scene->SetFixedStep(kStep);
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
        const bool longId = std::string(splashId).size() >= 10;
        BuildReady({.splashId = splashId});
        EXPECT_EQ(max->getFullLoaded(true), !longId) << "only the interstitial unit holds an ad";
        sim.adMediation->SetReady(splashId);
        ASSERT_TRUE(max->showFull(true, nullptr));
        // The show is the latest SDK call, so the last journal entry names the unit that was
        // really used.
        const auto calls = sim.journal->Calls("ads");
        EXPECT_EQ(calls.back().args, longId ? splashId : kFull);
    }
}

TEST_F(AdsMaxTest, TwoFailedLoadsMakeTwoRequestsAndOneFailure) {
    Build();
    Play(0.5);
    sim.adMediation->ScriptLoad(kFull, LoadOutcome::NoFill);
    StateLog calls;
    max->loadFull(false, calls.Callback());
    // Both calls write to one log, so the single failure shows that the pair shares one answer.
    // The two SDK requests are the first try and its retry, not one for each call.
    max->loadFull(false, calls.Callback());  // a second request while loading waits for the same load
    Play(3.5);
    EXPECT_EQ(Calls("loadInterstitial"), 2);
    EXPECT_EQ(calls.states, States{AD_State::AD_LOAD_FAIL});
    sim.adMediation->ScriptLoad(kFull, LoadOutcome::Fill);
    max->loadFull(false, calls.Callback());
    Play(2);
    EXPECT_EQ(calls.states, (States{AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK}));
    max->loadFull(false, calls.Callback());
    EXPECT_EQ(calls.states.back(), AD_State::AD_LOAD_OK) << "a unit holding an ad answers at once";
    EXPECT_EQ(Calls("loadInterstitial"), 3);
}

TEST_F(AdsMaxTest, TheSdksReadinessCountsAsLoaded) {
    Build();
    Play(0.5);
    EXPECT_FALSE(max->getFullLoaded(false));
    sim.adMediation->SetReady(kFull);
    EXPECT_TRUE(max->getFullLoaded(false));
    // No loaded event has arrived, so the adapter's own flag is still false; getFullLoaded gets
    // its answer by asking the SDK as well.
    EXPECT_FALSE(max->isFullLoaded);
}

// The first request hangs from 0 s and is reissued at 15 s; the second has 45 s and ends at 60 s.
// The checks stand at 14.9, 15.1, 59.9 and 60.2 s.
TEST_F(AdsMaxTest, AHangingRewardedLoadIsReissuedAfterFifteenSecondsThenFortyFive) {
    Build();
    Play(0.5);
    sim.adMediation->ScriptLoad(kGift, LoadOutcome::Hang);
    max->loadGift(nullptr);
    Play(14.9);
    EXPECT_EQ(Calls("loadRewardedAd"), 1);
    Play(0.2);
    EXPECT_EQ(Calls("loadRewardedAd"), 2);
    EXPECT_EQ(max->tLoadGiftErr, AdsMax::kLaterGiftTimeout);
    Play(44.8);
    EXPECT_EQ(Calls("loadRewardedAd"), 2);
    StateLog calls;
    // Attaches the listener directly, since another loadGift call would be a further request and
    // could disturb the sequence being timed.
    max->cbGiftLoad = calls.Callback();
    Play(0.3);
    EXPECT_EQ(calls.states, States{AD_State::AD_LOAD_FAIL}) << "two tries used up";
}

TEST_F(AdsMaxTest, AFailedRewardedRequestsWatchdogDoesNotCutItsRetryShort) {
    Build();
    Play(0.5);
    sim.adMediation->ScriptLoad(kGift, LoadOutcome::NoFill);
    max->loadGift(nullptr);
    Play(1.0);
    // The script is changed while the first request is under way: that one still fails, and the
    // retry takes the hanging outcome.
    sim.adMediation->ScriptLoad(kGift, LoadOutcome::Hang);
    Play(0.6);  // the first request fails at 1.5 s; the retry hangs
    ASSERT_EQ(Calls("loadRewardedAd"), 2);
    EXPECT_TRUE(max->isGiftLoading);
    // Now at 45.6 s, past the 15 s at which the first request's watchdog was due. The retry began
    // at 1.5 s and ends at 46.5 s, so the final check at 47.1 s finds loading over.
    Play(44);
    EXPECT_TRUE(max->isGiftLoading) << "the retry has its own 45 s";
    Play(1.5);
    EXPECT_FALSE(max->isGiftLoading);
}

TEST_F(AdsMaxTest, TheBannerIsCreatedOnceAndShownAtOnceLater) {
    Build();
    Play(0.5);
    StateLog calls;
    // False means the banner is not visible yet and the callback will answer after loading. Once
    // loaded, true is the whole answer and the callback stays silent.
    EXPECT_FALSE(max->showBanner(0, 0, calls.Callback()));
    EXPECT_EQ(Calls("createBanner"), 1);
    EXPECT_EQ(Calls("showBanner"), 1);
    Play(1);
    EXPECT_EQ(calls.states, States{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(max->showBanner(1, 1, calls.Callback())) << "slot 0 whatever slot is named";
    EXPECT_EQ(Calls("createBanner"), 1);
    EXPECT_EQ(calls.states.size(), 1u) << "shown at once, no callback";
    max->hideBanner(0);
    EXPECT_FALSE(sim.adMediation->BannerShown(kBanner));
}

TEST_F(AdsMaxTest, EventsRunOnTheMainThreadAndInlineOnlyWhenTheyArriveThereWithTheSwitchOff) {
    Build();
    Play(0.5);
    const platform::AdEvent loaded{AdEventKind::InterstitialLoaded, kFull, 0};
    sim.adMediation->EmitNow(loaded);
    // EmitNow delivers the event during the call, yet the flag is unchanged, so the delay comes
    // from the adapter's own queue.
    EXPECT_FALSE(max->isFullLoaded) << "switch 1: handed to the main-thread queue";
    Play(0.05);
    EXPECT_TRUE(max->isFullLoaded);

    max->isFullLoaded = false;
    ads->isUseUnityMainThreadinCb = 0;
    sim.adMediation->EmitNow(loaded);
    EXPECT_TRUE(max->isFullLoaded) << "switch 0 on the main thread: at once";
    max->isFullLoaded = false;
    std::thread other([&] { sim.adMediation->EmitNow(loaded); });
    // Joining first means the event has been fully delivered before the flag is read; what remains
    // is the queued action, which the next Play runs.
    other.join();
    EXPECT_FALSE(max->isFullLoaded) << "another thread never touches the adapter";
    Play(0.05);
    EXPECT_TRUE(max->isFullLoaded);
}

TEST_F(AdsMaxTest, UnknownUnitsAreIgnoredAndADestroyedAdapterHearsNothing) {
    Build();
    Play(0.5);
    sim.adMediation->EmitNow({AdEventKind::InterstitialLoaded, "someone-else", 0});
    Play(0.05);
    EXPECT_FALSE(max->isFullLoaded);
    EXPECT_FALSE(max->isSplashLoaded);

    sim.adMediation->EmitNow({AdEventKind::InterstitialLoaded, kFull, 0});
    // The event above is already queued when the adapter goes, so the action has to check that its
    // adapter still exists before it touches it.
    engine::Destroy(max);
    Play(0.05);  // the queued action finds no adapter
    // Destroying the adapter does not unregister its handlers, so each of them must cope with a
    // missing adapter when later events arrive.
    EXPECT_EQ(sim.adMediation->ListenerCount(), platform::kAdEventKinds);
    sim.adMediation->Emit({AdEventKind::InterstitialLoaded, kFull, 0});
    Play(0.05);
    // Three loaded events were emitted: one for the unknown unit, one before the destruction and
    // one after it.
    EXPECT_EQ(sim.journal->Count("ads", "onInterstitialLoaded"), 3) << "delivered, and heard by nobody";
}

TEST_F(AdsMaxTest, ARewardedShowResetsTheRewardFlagAndTheCloseClearsTheCallback) {
    BuildReady();
    max->isRewardCom = true;  // left over from an earlier ad
    StateLog calls;
    ASSERT_TRUE(max->showGift(calls.Callback()));
    EXPECT_FALSE(max->isRewardCom);
    // The close is sent by hand before any reward, so the old flag would show up as a paid reward
    // if showGift had not cleared it.
    sim.adMediation->Emit({AdEventKind::RewardedHidden, kGift, 0});
    Play(0.05);
    EXPECT_EQ(calls.states, (States{AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}));
    EXPECT_FALSE(max->cbGiftShow);
}

}  // namespace
}  // namespace ads_test
