/*
 * Tests a simulated remote config service through the Services facade, while sim gives direct
 * access to the simulation behind it. A test sets values or an outcome, fetches, activates and
 * then reads; fetched values stay invisible until activation. Fetching and activating are
 * asynchronous, so the two helpers step frames until the callback has run. Scene time drives the
 * fetch delay, which lets tests count it in frames.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/SimulatedRemoteConfig.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class SimulatedRemoteConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base fixture must run first, because AttachScene below needs its scene.
        EngineTest::SetUp();
        sim = Services::InstallSimulated();
        Services::AttachScene(*scene);
    }
    void TearDown() override {
        // The services stay installed while the base fixture tears down, so code that runs during
        // that step can still reach them.
        EngineTest::TearDown();
        Services::Reset();
    }

    // Fetches and counts the frames until the answer arrives (on the service's thread).
    int FramesToFetch() {
        Services::RemoteConfig().FetchAsync(0, [this] {
            where = std::this_thread::get_id();
            // Set after where on purpose: the atomic store publishes the plain thread id, so a
            // test that sees true here can read where.
            fetched = true;
        });
        int frames = 0;
        // The limit of 200 frames ends the wait if an answer never comes. A fetched flag left true
        // from an earlier call would end the loop at once with 0 frames, so tests reset it before
        // fetching again.
        while (!fetched && frames < 200) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
    void Activate() {
        bool done = false;
        Services::RemoteConfig().ActivateAsync([&](bool ok, bool changed) {
            activatedOk = ok;
            activatedChanged = changed;
            done = true;
        });
        for (int i = 0; i < 10 && !done; ++i)
            StepFrames(1);
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(done);
    }

    SimulatedServices sim;
    std::atomic<bool> fetched{false};
    std::thread::id where;
    bool activatedOk = false;
    bool activatedChanged = false;
};

TEST_F(SimulatedRemoteConfigTest, AFetchEndsAfterPointEightSecondsOfSceneTimeOnTheServiceThread) {
    sim.remoteConfig->SetValues({{"a", "1"}});
    EXPECT_EQ(Services::RemoteConfig().lastFetchStatus(), LastFetchStatus::Pending);
    // 0.8 s at 32 frames a second is 25.6 frames, so frame 26, at 0.8125 s, is the first one past
    // the delay.
    EXPECT_EQ(FramesToFetch(), 26) << "0.8 s at 1/32 s a frame";
    EXPECT_EQ(where, sim.remoteConfig->ThreadId());
    EXPECT_EQ(Services::RemoteConfig().lastFetchStatus(), LastFetchStatus::Success);
    EXPECT_EQ(Services::RemoteConfig().GetValue("a"), RemoteValue{}) << "nothing before activation";
    Activate();
    EXPECT_TRUE(activatedOk);
    EXPECT_TRUE(activatedChanged);
    // The second field is the text read as an integer.
    EXPECT_EQ(Services::RemoteConfig().GetValue("a"), (RemoteValue{"1", 1}));
    const auto calls = sim.journal->Calls("remoteconfig");
    // The GetValue before activation is journaled too. It takes index 2, between the end of the
    // fetch and the activation, and brings the total to six.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], (JournalEntry{"remoteconfig", "fetch", "cacheExpiration=0"}));
    EXPECT_EQ(calls[1], (JournalEntry{"remoteconfig", "fetchDone", "Success"}));
    EXPECT_EQ(calls[3], (JournalEntry{"remoteconfig", "activate", ""}));
    EXPECT_EQ(calls[4], (JournalEntry{"remoteconfig", "activated", "true"}));
    EXPECT_EQ(calls.back(), (JournalEntry{"remoteconfig", "getValue", "a"}));
}

TEST_F(SimulatedRemoteConfigTest, ASecondActivationOfTheSameValuesReportsNothingNew) {
    sim.remoteConfig->SetValues({{"a", "1"}});
    FramesToFetch();
    Activate();
    fetched = false;
    FramesToFetch();
    Activate();
    EXPECT_TRUE(activatedOk);
    // Changed compares the fetched values with those already active, so a new fetch of equal
    // values does not count as a change.
    EXPECT_FALSE(activatedChanged);
    // The journal stores the changed flag, not the success flag: this activation succeeded and
    // still logs "false".
    EXPECT_EQ(sim.journal->Calls("remoteconfig").back(),
              (JournalEntry{"remoteconfig", "activated", "false"}));
}

TEST_F(SimulatedRemoteConfigTest, FailedAndThrottledFetchesDeliverNothingAndAFailingActivationSaysSo) {
    for (LastFetchStatus outcome : {LastFetchStatus::Failure, LastFetchStatus::Throttled}) {
        // Values are on offer in both rounds, so an empty result below comes from the failed fetch
        // and not from a lack of data.
        sim.remoteConfig->SetValues({{"a", "1"}});
        sim.remoteConfig->SetFetchOutcome(outcome);
        fetched = false;
        FramesToFetch();
        EXPECT_EQ(Services::RemoteConfig().lastFetchStatus(), outcome);
        Activate();
        EXPECT_FALSE(activatedChanged);
        EXPECT_TRUE(Services::RemoteConfig().GetValue("a").text.empty());
    }
    // The fetch must succeed here so that the failing activation is the only thing keeping the
    // value away.
    sim.remoteConfig->SetFetchOutcome(LastFetchStatus::Success);
    sim.remoteConfig->FailActivation(true);
    fetched = false;
    FramesToFetch();
    Activate();
    EXPECT_FALSE(activatedOk);
    EXPECT_TRUE(Services::RemoteConfig().GetValue("a").text.empty());
}

TEST_F(SimulatedRemoteConfigTest, AHeldFetchAnswersOnlyAfterRelease) {
    sim.remoteConfig->Hold();
    Services::RemoteConfig().FetchAsync(0, [this] { fetched = true; });
    // 64 frames are 2 s, well past the normal 0.8 s, so only the hold can be keeping the answer
    // back.
    StepFrames(64);
    EXPECT_FALSE(fetched);
    sim.remoteConfig->Release();
    // The delay has already run out, so one frame after the release is enough.
    StepFrames(1);
    EXPECT_TRUE(fetched);
}

TEST_F(SimulatedRemoteConfigTest, JsonValuesKeepStringsAsTheyStandAndOtherValuesAsJsonText) {
    // Strings are stored without quotes and with escapes resolved, while numbers and objects keep
    // their JSON text. The integer field takes any text that is a whole number, including the
    // quoted "-7", and is 0 for text such as 2.5. The value of n is 2^32 + 40, which would be cut
    // to 40 in 32 bits.
    ASSERT_TRUE(sim.remoteConfig->SetValuesFromJson(
        R"({"s":"say \"hi\"","n":4294967336,"f":2.5,"o":{"a":[1,2]},"z":null,"neg":"-7","e":""})"));
    FramesToFetch();
    Activate();
    RemoteConfigService& remote = Services::RemoteConfig();
    EXPECT_EQ(remote.GetValue("s"), (RemoteValue{"say \"hi\"", 0}));
    EXPECT_EQ(remote.GetValue("n"), (RemoteValue{"4294967336", 4294967336LL}));
    EXPECT_EQ(remote.GetValue("f"), (RemoteValue{"2.5", 0}));
    EXPECT_EQ(remote.GetValue("o"), (RemoteValue{R"({"a":[1,2]})", 0}));
    EXPECT_EQ(remote.GetValue("z"), RemoteValue{}) << "null is absent";
    EXPECT_EQ(remote.GetValue("neg"), (RemoteValue{"-7", -7}));
    EXPECT_EQ(remote.GetValue("e"), RemoteValue{});
    std::string error;
    // This is valid JSON but its top level is an array; keys and values need an object. The next
    // line covers text that does not parse at all.
    EXPECT_FALSE(sim.remoteConfig->SetValuesFromJson("[1]", &error));
    EXPECT_FALSE(sim.remoteConfig->SetValuesFromJson("{oops", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
