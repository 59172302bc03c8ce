/*
 * Exercises the simulated platform services through the same Services getters that other code
 * calls. Each fixture test installs a fresh simulated set, drives a service through the locator,
 * then reads the outcome from the `sim` handles or from the journal the services share. Analytics
 * and push call back asynchronously, so a test drains them with WaitIdle before it reads what a
 * callback wrote. The locator test at the end uses no fixture and does its own Reset, before and
 * after.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/SimulatedAnalytics.h"
#include "platform/SimulatedAttribution.h"
#include "platform/SimulatedEngineAnalytics.h"
#include "platform/SimulatedPush.h"

namespace platform {
namespace {

class SimulatedServicesTest : public ::testing::Test {
protected:
    // A new set for each test lets the tests index journal calls from zero.
    void SetUp() override { sim = Services::InstallSimulated(); }
    void TearDown() override { Services::Reset(); }
    SimulatedServices sim;
};

TEST_F(SimulatedServicesTest, DependencyCheckAnswersOnItsOwnThreadWithTheConfiguredResult) {
    sim.analytics->SetDependencyResult(DependencyStatus::UnavailableMissing);
    // Atomic and set last in the callback, so once it reads true the plain `got` and `where` are
    // visible too.
    std::atomic<bool> answered{false};
    DependencyStatus got = DependencyStatus::Available;
    std::thread::id where;
    Services::Analytics().CheckAndFixDependencies([&](DependencyStatus status) {
        got = status;
        where = std::this_thread::get_id();
        answered = true;
    });
    // The callback holds references to locals of this test, so the wait must come before they are
    // read or go out of scope.
    sim.analytics->WaitIdle();
    ASSERT_TRUE(answered);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(where, sim.analytics->ThreadId());
    EXPECT_EQ(DependencyStatusName(got), "UnavailableMissing");
}

TEST_F(SimulatedServicesTest, AHeldCheckAnswersOnlyWhenReleased) {
    sim.analytics->HoldDependencyCheck();
    std::atomic<int> answers{0};
    Services::Analytics().CheckAndFixDependencies([&](DependencyStatus) { ++answers; });
    // A held check does not count as work, so this returns with the answer still owed; the zero
    // below is therefore not just a matter of timing.
    sim.analytics->WaitIdle();
    EXPECT_EQ(answers.load(), 0);
    sim.analytics->ReleaseDependencyCheck();
    sim.analytics->WaitIdle();
    EXPECT_EQ(answers.load(), 1);
}

TEST_F(SimulatedServicesTest, AnalyticsKeepsEachEventForm) {
    AnalyticsService& analytics = Services::Analytics();
    analytics.LogEvent("a");
    analytics.LogEvent("b", "level", 3);
    analytics.LogEvent("c", "where", "menu");
    analytics.LogLoginEvent();
    // A form without a parameter has an empty parameter name and no values; otherwise either the
    // number or the text is filled, never both.
    EXPECT_EQ(sim.analytics->Events(), (std::vector<LoggedEvent>{{"a", "", std::nullopt, std::nullopt},
                                                                 {"b", "level", 3, std::nullopt},
                                                                 {"c", "where", std::nullopt, "menu"},
                                                                 {"login", "", std::nullopt, std::nullopt}}));
    // Index 2 is the third call, "c". The journal puts text values in quotes.
    EXPECT_EQ(sim.journal->Calls("analytics")[2].args, "c, where=\"menu\"");
}

TEST_F(SimulatedServicesTest, PushHandsOutItsTokenOnceRegistrationIsOnAndSomeoneListens) {
    // Guards both vectors, since the handlers may run while the test thread is elsewhere. The test
    // reads them without the lock, but only after WaitIdle.
    std::mutex mutex;
    std::vector<std::string> tokens;
    std::vector<std::string> senders;
    PushService& push = Services::Push();
    push.SetHandlers(
        [&](const std::string& token) {
            std::lock_guard lock(mutex);
            tokens.push_back(token);
        },
        [&](const PushMessage& message) {
            std::lock_guard lock(mutex);
            senders.push_back(message.from);
        });
    // Handlers are in place but registration is off, so draining the service must still yield no
    // token.
    sim.push->WaitIdle();
    EXPECT_TRUE(tokens.empty()) << "automatic registration is off until enabled";
    push.SetTokenRegistrationOnInitEnabled(true);
    sim.push->DeliverMessage({"sender-1", {{"k", "v"}}});
    sim.push->WaitIdle();
    // Cleared before the "late" token is delivered; if handlers survived this, `tokens` would end
    // with two entries instead of one.
    push.ClearHandlers();
    sim.push->DeliverToken("late");
    sim.push->WaitIdle();
    EXPECT_EQ(tokens, std::vector<std::string>{std::string(SimulatedPush::kDefaultToken)});
    EXPECT_EQ(senders, std::vector<std::string>{"sender-1"});
}

TEST_F(SimulatedServicesTest, AttributionAndEngineAnalyticsRecordWhatTheyGet) {
    Services::Attribution().Start({.appToken = "app"});
    AttributionEvent event{"tok", {}};
    event.AddPartnerParameter("k", "v");
    Services::Attribution().TrackEvent(event);
    Services::EngineAnalyticsService().CustomEvent("Login", {{"Login", 1}});
    ASSERT_TRUE(sim.attribution->StartedWith().has_value());
    EXPECT_EQ(sim.attribution->StartedWith()->appToken, "app");
    // Start is call 0 and TrackEvent call 1; partner parameters follow the token in the order
    // key=value.
    EXPECT_EQ(sim.journal->Calls("attribution")[1].args, "token=tok, k=v");
    EXPECT_EQ(sim.journal->Calls("engine_analytics")[0].args, "Login, Login=1");
}

TEST(ServicesLocatorTest, GettersInstallTheSimulatedSetAndInstallReplacesOneService) {
    // Empties the slots first, so that the Analytics getter below has to install the simulated set
    // by itself.
    Services::Reset();
    Services::Analytics().LogEvent("x");
    EXPECT_EQ(Services::Journal().Count("analytics", "logEvent"), 1);
    // Given a journal of its own, so nothing this instance records can show up in the counts of
    // Services::Journal().
    auto own = std::make_unique<SimulatedAttribution>(std::make_shared<CallJournal>());
    // Taken before the move, because `own` is null afterwards and the identity check needs the
    // address.
    SimulatedAttribution* raw = own.get();
    Services::Install(std::unique_ptr<AttributionService>(std::move(own)));
    EXPECT_EQ(&Services::Attribution(), raw);
    EXPECT_EQ(Services::Journal().Count("analytics", "logEvent"), 1) << "other services stay";
    // Installing null empties the slot. The onPause counted below cannot come from the earlier
    // instance, which wrote to a separate journal.
    Services::Install(std::unique_ptr<AttributionService>());
    Services::Attribution().OnPause();
    EXPECT_EQ(Services::Journal().Count("attribution", "onPause"), 1)
        << "the empty slot got a simulated service recording into the shared journal";
    EXPECT_EQ(Services::Journal().Count("analytics", "logEvent"), 1);
    Services::Reset();
}

}  // namespace
}  // namespace platform
