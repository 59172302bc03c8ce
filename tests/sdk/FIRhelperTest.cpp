/*
 * Checks the analytics helper from start-up to destruction: its event queue, push messages, user
 * properties and remote configuration. Creation happens inside Boot, the next frame runs Start,
 * which begins a dependency check, and the answer is handed to the main thread in a later frame.
 * That is why many tests call Settle twice before they look at a running helper. Events logged
 * before the answer wait in a static queue and are replayed once the service is available. Work
 * from the push thread also waits for a frame before it touches the helper.
 */
#include "sdk/FIRhelper.h"

#include <mutex>
#include <thread>

#include "platform/SimulatedRemoteConfig.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

using platform::DependencyStatus;
using platform::LoggedEvent;

class FIRhelperTest : public sdk_test::SdkTest {
protected:
    // The queue and the check's result are static and outlive a helper, so they are reset on both
    // sides of a test. Otherwise one test's queued events or finished check would leak into the
    // next.
    void SetUp() override {
        SdkTest::SetUp();
        FIRhelper::ResetRunState();
    }
    void TearDown() override {
        SdkTest::TearDown();
        FIRhelper::ResetRunState();
    }

    FIRhelper* Boot() { return Spawn<FIRhelper>("FIRhelper"); }
    // Lets the dependency check answer and the frame hand the answer to the main thread.
    void FinishCheck() {
        sim.analytics->ReleaseDependencyCheck();
        Settle();
    }
};

TEST_F(FIRhelperTest, EventsBeforeReadyAreQueuedAndReplayedInOrderAfterTheLoginEvent) {
    // Holding the answer keeps the helper in its waiting state for as long as the test needs.
    sim.analytics->HoldDependencyCheck();
    FIRhelper* helper = Boot();
    FIRhelper::logEvent("game_open");
    StepFrames(1);  // Start: the check begins and stays unanswered
    FIRhelper::logEvent("level_start", "level", 3);
    FIRhelper::logEvent("menu", "where", "shop");
    EXPECT_EQ(helper->statusInitFir, 0);
    EXPECT_TRUE(sim.analytics->Events().empty());
    EXPECT_EQ(FIRhelper::listWaitLog.size(), 3u);
    EXPECT_TRUE(log.Contains("mysdk: firhelper memlog=level_start, param=level, int value=3"));
    EXPECT_TRUE(log.Contains("mysdk: firhelper memlog=menu, param=where, string value=shop"));
    // The engine's own analytics does not wait for the check: Login plus three events make four,
    // and index 2 is therefore level_start.
    ASSERT_EQ(sim.engineAnalytics->Events().size(), 4u) << "Login at creation, then each event at once";
    EXPECT_EQ(sim.engineAnalytics->Events()[2], (platform::CustomEventRecord{"level_start", {{"level", 3}}}));

    FinishCheck();
    EXPECT_EQ(helper->statusInitFir, 1);
    // The login event is sent when the service becomes ready, ahead of the queue, although
    // game_open was logged earlier.
    EXPECT_EQ(sim.analytics->Events(),
              (std::vector<LoggedEvent>{{"login", "", std::nullopt, std::nullopt},
                                        {"game_open", "", std::nullopt, std::nullopt},
                                        {"level_start", "level", 3, std::nullopt},
                                        {"menu", "where", std::nullopt, "shop"}}));
    EXPECT_TRUE(FIRhelper::listWaitLog.empty());

    FIRhelper::logEvent("level_win", "level", 3);
    EXPECT_EQ(sim.analytics->Events().back(), (LoggedEvent{"level_win", "level", 3, std::nullopt}));
    EXPECT_TRUE(log.Contains("mysdk: fir log2 event=level_win"));
    EXPECT_EQ(sim.analytics->Events().size(), 5u) << "sent once, not replayed again";
}

TEST_F(FIRhelperTest, AnIntegerEqualToTheMarkerIsReplayedWithoutItsParameter) {
    sim.analytics->HoldDependencyCheck();
    Boot();
    StepFrames(1);
    // The queue marks "no integer" with this value, so a real parameter equal to it cannot be told
    // apart and is replayed without name or value. The empty string in the next call behaves the
    // same way.
    FIRhelper::logEvent("odd", "value", QueueLogFir::kNoIntValue);
    FIRhelper::logEvent("blank", "value", "");
    FinishCheck();
    const auto events = sim.analytics->Events();
    // The login event takes index 0, so the two replayed events are at 1 and 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], (LoggedEvent{"odd", "", std::nullopt, std::nullopt}));
    EXPECT_EQ(events[2], (LoggedEvent{"blank", "", std::nullopt, std::nullopt}));
}

TEST_F(FIRhelperTest, AnUnavailableServiceKeepsEverythingQueuedAndStartsNothing) {
    sim.analytics->SetDependencyResult(DependencyStatus::UnavailableUpdaterequired);
    FIRhelper* helper = Boot();
    FIRhelper::logEvent("early");
    Settle();  // Start
    Settle();  // the answer
    // Initialized means that the check has been answered, not that the service can be used. Code
    // that needs a working service has to look at the status as well.
    EXPECT_TRUE(FIRhelper::initialized());
    EXPECT_EQ(FIRhelper::dependencyStatus(), DependencyStatus::UnavailableUpdaterequired);
    EXPECT_EQ(helper->statusInitFir, 0);
    EXPECT_TRUE(sim.analytics->Events().empty());
    EXPECT_FALSE(sim.push->HasHandlers());
    EXPECT_EQ(FIRhelper::listWaitLog.size(), 1u);
    EXPECT_TRUE(log.Contains("UnavailableUpdaterequired"));
    // Unlike events, a user property set now is not passed to the service.
    FIRhelper::setUserProperty("tier", "gold");
    EXPECT_TRUE(sim.analytics->UserProperties().empty());
}

TEST_F(FIRhelperTest, CreationCountsTheLaunchOnceAndASecondCopyGoesAway) {
    prefs().SetString("get_gcm_id", "stored-token");
    prefs().SetInt("mem_verapp", 4);
    FIRhelper* first = Boot();
    // The copy must leave before it does any creation work. The launch count and the Login event
    // checked below would otherwise both be 2.
    FIRhelper* second = Boot();
    EXPECT_EQ(FIRhelper::Instance, first);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(first->gcm_id, "stored-token");
    EXPECT_EQ(first->verapp, 4);
    EXPECT_EQ(first->isPostData, 0);
    EXPECT_EQ(prefs().GetInt("count_open_show_ads_open"), 1);
    ASSERT_EQ(sim.engineAnalytics->Events().size(), 1u);
    EXPECT_EQ(sim.engineAnalytics->Events()[0], (platform::CustomEventRecord{"Login", {{"Login", 1}}}));
}

TEST_F(FIRhelperTest, PushTokenIsHandledOnTheMainThread) {
    std::mutex mutex;
    std::vector<std::thread::id> tokenLineThreads;
    // Records on which thread each token line is written; restores the fixture's capture at the end.
    struct SinkGuard {
        // SetSink returns the sink it replaces, and the destructor puts that one back even if an
        // ASSERT leaves the test early. The mutex and the list are declared before the guard
        // because the sink refers to them and they must be destroyed after it.
        engine::Log::Sink previous;
        ~SinkGuard() { engine::Log::SetSink(previous); }
    } guard{engine::Log::SetSink([&](std::string_view line) {
        // The sink can be called from the push thread as well as the test's thread, so the list
        // needs the lock.
        std::lock_guard lock(mutex);
        if (line.starts_with("mysdk: Token: ")) tokenLineThreads.push_back(std::this_thread::get_id());
    })};
    sim.push->SetRegistrationToken("fresh-token");
    FIRhelper* helper = Boot();
    Settle();  // Start
    Settle();  // the check's answer: push messaging starts and the token leaves the push thread
    // Waiting for the push thread makes the next checks meaningful: the token has been delivered,
    // and gcm_id is still empty because the main thread has not run a frame, not because the
    // delivery was slow.
    sim.push->WaitIdle();
    EXPECT_TRUE(sim.push->AutoRegistration());
    EXPECT_EQ(helper->gcm_id, "") << "nothing written on the push thread";
    EXPECT_FALSE(prefs().HasKey("get_gcm_id"));
    StepFrames(1);
    EXPECT_EQ(helper->gcm_id, "fresh-token");
    EXPECT_EQ(prefs().GetString("get_gcm_id"), "fresh-token");

    sim.push->DeliverToken("");
    sim.push->WaitIdle();
    StepFrames(1);
    EXPECT_EQ(helper->gcm_id, "fresh-token") << "an empty token changes nothing";
    std::lock_guard lock(mutex);
    // The empty token is logged too, so there are two lines although just the first changed the
    // stored value.
    ASSERT_EQ(tokenLineThreads.size(), 2u);
    for (auto id : tokenLineThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(FIRhelperTest, PushMessagesAreLoggedAndHandlersLeaveWithTheHelper) {
    FIRhelper* helper = Boot();
    Settle();
    Settle();
    ASSERT_TRUE(sim.push->HasHandlers());
    sim.push->DeliverMessage({"sender-7", {{"promo", "on"}}});
    // No frame is stepped after this, so the message lines must have been written by the time the
    // push thread is idle.
    sim.push->WaitIdle();
    EXPECT_TRUE(log.Contains("Receied a new message"));
    EXPECT_TRUE(log.Contains("from: sender-7"));
    EXPECT_TRUE(log.Contains("promo: on"));
    // The handlers must go during the destruction itself, as the check follows without a frame. A
    // handler left behind could call into a helper that no longer exists.
    engine::Destroy(&helper->gameObject());
    EXPECT_FALSE(sim.push->HasHandlers());
    EXPECT_EQ(FIRhelper::Instance, nullptr);
}

TEST_F(FIRhelperTest, StartUpCallbacksMayReenterAndRunInOrderOutsideTheLock) {
    sim.analytics->HoldDependencyCheck();
    std::vector<std::string> ran;
    FIRhelper::Initialize([&](DependencyStatus status) {
        ran.push_back("A");
        EXPECT_EQ(status, DependencyStatus::Available);
        // The status is already known while A runs, so the nested callback runs at once and lands
        // before C, which is still waiting its turn. Holding a non-recursive lock while calling A
        // would block this inner call.
        FIRhelper::Initialize([&](DependencyStatus) { ran.push_back("B inside A"); });
    });
    FIRhelper::Initialize([&](DependencyStatus) { ran.push_back("C"); });
    EXPECT_EQ(sim.analytics->DependencyChecks(), 1) << "one check serves every waiting caller";
    FinishCheck();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B inside A", "C"}));
    // After the answer a callback runs before Initialize returns, so no frame is needed here.
    FIRhelper::Initialize([&](DependencyStatus) { ran.push_back("D at once"); });
    EXPECT_EQ(ran.back(), "D at once");
}

TEST_F(FIRhelperTest, UserPropertiesGoThroughOnceRunning) {
    Boot();
    Settle();
    Settle();
    FIRhelper::setUserProperty("tier", "gold");
    EXPECT_EQ(sim.analytics->UserProperties(),
              (std::vector<std::pair<std::string, std::string>>{{"tier", "gold"}}));
}

// ---- remote configuration ------------------------------------------------------------------------

TEST_F(FIRhelperTest, ASuccessfulFetchIsActivatedAndReadOnTheMainThread) {
    // The key carries a platform suffix and the value is text. The helper stores it as the integer
    // 60 under cf_sensitivity, without the suffix.
    sim.remoteConfig->SetValues({{"cf_sensitivity_Android", "60"}});
    Boot();
    Settle();
    Settle();
    EXPECT_EQ(sim.journal->Count("remoteconfig", "fetch"), 1);
    // A zero expiration asks for fresh values instead of cached ones.
    EXPECT_EQ(sim.journal->Calls("remoteconfig").front().args, "cacheExpiration=0");
    StepFrames(40);
    EXPECT_EQ(sim.journal->Count("remoteconfig", "getValue"), 34);
    EXPECT_EQ(prefs().GetInt("cf_sensitivity", 0), 60);
    EXPECT_TRUE(log.Contains("mysdk: parserConfig1"));

    // A second fetch of the same values reports nothing new and still reads them.
    prefs().DeleteKey("cf_sensitivity");
    // The key was deleted just before, so reading 60 proves that this call wrote it again, and did
    // so without waiting for a frame.
    FIRhelper::Instance->parserConfig();
    EXPECT_EQ(prefs().GetInt("cf_sensitivity", 0), 60);
}

TEST_F(FIRhelperTest, AFailedThrottledOrPendingFetchReadsNothing) {
    for (platform::LastFetchStatus outcome :
         {platform::LastFetchStatus::Failure, platform::LastFetchStatus::Throttled,
          platform::LastFetchStatus::Pending}) {
        sim.remoteConfig->SetValues({{"cf_sensitivity_Android", "60"}});
        // The values are present in each round, so the missing reads are due to the fetch outcome.
        sim.remoteConfig->SetFetchOutcome(outcome);
        FIRhelper* helper = Boot();
        Settle();
        Settle();
        StepFrames(40);
        EXPECT_EQ(sim.journal->Count("remoteconfig", "activate"), 0);
        EXPECT_EQ(sim.journal->Count("remoteconfig", "getValue"), 0);
        EXPECT_TRUE(log.Contains("mysdk: remote config fetch " +
                                 std::string(platform::LastFetchStatusName(outcome))));
        // The helper must be gone before the next round, or the next Boot would produce a copy
        // that destroys itself. Resetting the static state makes the new helper run its own check,
        // and clearing the journal restarts the counts.
        engine::Destroy(&helper->gameObject());
        StepFrames(1);
        FIRhelper::ResetRunState();
        sim.journal->Clear();
    }
}

TEST_F(FIRhelperTest, AFailedActivationReadsNothing) {
    // The fetch is left to succeed here, which places the failure in the step between fetching and
    // reading.
    sim.remoteConfig->FailActivation(true);
    Boot();
    Settle();
    Settle();
    StepFrames(40);
    EXPECT_EQ(sim.journal->Count("remoteconfig", "getValue"), 0);
    EXPECT_TRUE(log.Contains("mysdk: remote config activation failed"));
}

TEST_F(FIRhelperTest, AHelperDestroyedWhileTheFetchRunsReadsNothing) {
    FIRhelper* helper = Boot();
    Settle();
    Settle();
    // The helper is destroyed after the check was answered and the fetch began. The 40 frames then
    // give the fetch time to finish, and its completion must not read values for a helper that is
    // gone.
    engine::Destroy(&helper->gameObject());
    StepFrames(40);
    EXPECT_EQ(sim.journal->Count("remoteconfig", "getValue"), 0);
}

}  // namespace
}  // namespace kalvo::sdk
