/*
 * Tests a simulated Android plugin that answers on its own thread. A test sets the answers,
 * creates a device object tied to a callback, and calls WaitIdle before reading what the callback
 * recorded. Messages to scene objects take one more step: they are handed to the main thread and
 * arrive when a frame runs. Scripted failures and a device object that outlives its plugin are
 * covered too, with a shared journal recording the calls.
 */
#include "platform/SimulatedAndroidPlugin.h"

#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Records each answer with the thread it came on.
class RecordingCallback final : public IFGetCountry {
public:
    // Country and ads id answers both arrive through this one method, so a test can tell them
    // apart only by their order.
    void ongetCountry(const std::string& countryCode) override {
        // Runs on the plugin's thread. The lock keeps the two lists in step; the tests read them
        // without it, relying on WaitIdle to have let every answer finish.
        std::lock_guard lock(mutex);
        answers.push_back(countryCode);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;
};

class SimulatedAndroidPluginTest : public testing_support::EngineTest {
protected:
    // Declared before plugin because the plugin's initializer uses it.
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    SimulatedAndroidPlugin plugin{journal};
};

TEST_F(SimulatedAndroidPluginTest, CountryAndAdsIdArriveOnThePluginThread) {
    plugin.SetCountryAnswer("VN");
    plugin.SetAdsIdAnswer("abc-123");
    plugin.SetAnswerDelay(std::chrono::milliseconds(2));
    auto callback = std::make_shared<RecordingCallback>();
    auto device = plugin.NewDeviceUtil(callback);
    // The direct result is empty; the real code comes later through the callback.
    EXPECT_EQ(device->getCountryCode(false), "");
    device->getAdsIdentify();
    plugin.WaitIdle();
    EXPECT_EQ(callback->answers, (std::vector<std::string>{"VN", "abc-123"}));
    for (auto id : callback->threads) {
        EXPECT_EQ(id, plugin.ThreadId());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(journal->Count("android", "getCountryCode"), 1);
    // Two answers are journaled under one name, the second being the ads id.
    EXPECT_EQ(journal->Count("android", "ongetCountry"), 2);
}

TEST_F(SimulatedAndroidPluginTest, UnsetAnswersNeverCome) {
    // nullopt means that no answer is ever sent, which differs from sending an empty one. WaitIdle
    // must still return, and the language code is unaffected.
    plugin.SetCountryAnswer(std::nullopt);
    plugin.SetAdsIdAnswer(std::nullopt);
    auto callback = std::make_shared<RecordingCallback>();
    auto device = plugin.NewDeviceUtil(callback);
    (void)device->getCountryCode(true);
    device->getAdsIdentify();
    plugin.WaitIdle();
    EXPECT_TRUE(callback->answers.empty());
    EXPECT_EQ(device->getLanguageCode(), "en");
}

TEST_F(SimulatedAndroidPluginTest, ADeviceObjectOutlivingThePluginDoesNothing) {
    auto callback = std::make_shared<RecordingCallback>();
    // Declared outside the block so that it is still alive after the plugin has been destroyed.
    std::unique_ptr<DeviceUtil> device;
    {
        SimulatedAndroidPlugin shortLived{journal};
        device = shortLived.NewDeviceUtil(callback);
    }
    // A live plugin gives "en" by default; without one the call returns an empty string instead of
    // touching the destroyed object.
    EXPECT_EQ(device->getLanguageCode(), "");
    device->getAdsIdentify();
    EXPECT_TRUE(callback->answers.empty());
}

TEST_F(SimulatedAndroidPluginTest, FailingCallsReportFalseAndVibrationsAreKept) {
    EXPECT_TRUE(plugin.Vibrate(100, 50));
    // Failures are set per call name, so ShowAppOpenAd still succeeds below.
    plugin.SetFailing("vibrate", true);
    plugin.SetFailing("appReview", true);
    EXPECT_FALSE(plugin.Vibrate(-1, 70));
    EXPECT_FALSE(plugin.AppReview());
    EXPECT_TRUE(plugin.ShowAppOpenAd());
    plugin.SetFailing("vibrate", false);
    EXPECT_TRUE(plugin.Vibrate(-1, 60));
    // The failed request {-1, 70} is missing here, yet the journal keeps it at index 1 with "->
    // threw" appended.
    EXPECT_EQ(plugin.Vibrations(), (std::vector<SimulatedAndroidPlugin::Vibration>{{100, 50}, {-1, 60}}));
    EXPECT_EQ(journal->Calls("android")[1].args, "-1, 70 -> threw");
}

// A component that records the messages it receives and the thread it received them on.
class MessageReceiver final : public engine::Component {
public:
    std::vector<std::string> received;
    std::thread::id thread;

protected:
    void Awake() override {
        // This name is what a sender passes to reach the handler, so it must match the string
        // given to SendMessageToScene exactly.
        RegisterMethod("showOpenAds", [this](const engine::MethodArg& arg) {
            received.push_back(std::get<std::string>(arg));
            thread = std::this_thread::get_id();
        });
    }
};

TEST_F(SimulatedAndroidPluginTest, MessagesReachTheNamedObjectOnTheMainThread) {
    auto* receiver = Create("MyAdsHelperBridge")->AddComponent<MessageReceiver>();
    plugin.SendMessageToScene("MyAdsHelperBridge", "showOpenAds", "resume");
    // A message to an object that does not exist is dropped with a log line and does not hold up
    // the other message.
    plugin.SendMessageToScene("NoSuchObject", "showOpenAds", "x");
    // Waits for the plugin's side only. It does not run a frame, so the receiver must still be
    // empty afterwards.
    plugin.WaitIdle();
    EXPECT_TRUE(receiver->received.empty()) << "delivered only when the frame drains the dispatcher";
    StepFrames(1);
    EXPECT_EQ(receiver->received, std::vector<std::string>{"resume"});
    EXPECT_EQ(receiver->thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("missing object NoSuchObject"));
}

}  // namespace
}  // namespace platform
