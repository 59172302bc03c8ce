/*
 * Checks how the attribution helper starts its client, turns named events into tokens with partner
 * parameters, and forwards purchases and pauses. The simulated client records what reaches it, and
 * Tracked reads that record back. Configuration has to be in place before the helper's creation
 * step runs, since that step starts the client; BootConfigured arranges this with a construction
 * scope. Events are then sent through static calls that find the current helper by themselves.
 */
#include "sdk/AdjustHelper.h"

#include "engine/core/Scene.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

class AdjustHelperTest : public sdk_test::SdkTest {
protected:
    // The helper as the scene configures it: the application token and all six events.
    AdjustHelper* BootConfigured() {
        // The scope holds back the helper's creation step until it closes, which happens when this
        // function returns. Without it, Spawn would start the client at once with the default
        // fields and the assignments below would come too late.
        engine::Scene::ConstructionScope scope(*scene);
        AdjustHelper* helper = Spawn<AdjustHelper>("AdjustHelper");
        helper->appTokenAndroid = "app-token";
        helper->environment = platform::AttributionEnvironment::Sandbox;
        helper->logLevel = platform::AttributionLogLevel::Suppress;
        helper->sendInBackground = true;
        helper->listEvent = {{"Show_ads", "t-show", "i-show"},   {"Watch_ads", "t-watch", "i-watch"},
                             {"Level_Fail", "t-fail", "i-fail"}, {"Level_Pass", "t-pass", "i-pass"},
                             {"Inapp", "t-inapp", "i-inapp"},    {"Upgrade", "t-up", "i-up"}};
        return helper;
    }
    // This is a reference to the client's own list, so a later call also shows events sent in
    // between.
    [[nodiscard]] const std::vector<platform::AttributionEvent>& Tracked() const {
        return sim.attribution->Events();
    }
};

TEST_F(AdjustHelperTest, CreationStartsTheClientFromTheConfiguredFields) {
    AdjustHelper* helper = BootConfigured();
    EXPECT_TRUE(helper->isInit);
    ASSERT_TRUE(sim.attribution->StartedWith().has_value());
    const platform::AttributionConfig& config = *sim.attribution->StartedWith();
    EXPECT_EQ(config.appToken, "app-token");
    EXPECT_EQ(config.environment, platform::AttributionEnvironment::Sandbox);
    // The Suppress log level set in BootConfigured shows up in the client's configuration as this
    // flag.
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_TRUE(config.sendInBackground);
    // BootConfigured sets neither buffering nor deferred links, so this value and the next come
    // from the helper's defaults.
    EXPECT_FALSE(config.eventBuffering);
    EXPECT_TRUE(config.launchDeferredDeeplink);
}

TEST_F(AdjustHelperTest, EventsCarryTheStandardPartnerParametersThenTheCallersPairs) {
    BootConfigured();
    // The counters and the push token are written after the helper was created, so the event must
    // read them at the moment it is sent.
    AnalyticCommonParam::countShowAdsFull.Set(7);
    AnalyticCommonParam::countShowAdsGift.Set(2);
    prefs().SetString("get_gcm_id", "push-1");
    AdjustHelper::LogEvent(AdjustEventName::Show_ads);
    // The caller's gcm_key repeats a standard key on purpose. Parameters are an ordered list of
    // pairs, so both entries stay, the standard one third and the caller's last.
    AdjustHelper::LogEvent(AdjustEventName::Level_Fail,
                           {{"level", "12"}, {"reason", "dead"}, {"gcm_key", "mine"}});
    ASSERT_EQ(Tracked().size(), 2u);
    EXPECT_EQ(Tracked()[0].token, "t-show");
    EXPECT_EQ(Tracked()[0].partnerParameters,
              (Params{{"Count_show_full", "7"}, {"Count_show_gift", "2"}, {"gcm_key", "push-1"}}));
    EXPECT_EQ(Tracked()[1].token, "t-fail");
    EXPECT_EQ(Tracked()[1].partnerParameters, (Params{{"Count_show_full", "7"},
                                                      {"Count_show_gift", "2"},
                                                      {"gcm_key", "push-1"},
                                                      {"level", "12"},
                                                      {"reason", "dead"},
                                                      {"gcm_key", "mine"}}));
}

TEST_F(AdjustHelperTest, WithoutAPushTokenTheKeyIsEmpty) {
    BootConfigured();
    AdjustHelper::LogEvent(AdjustEventName::Upgrade, {{"upgrade", "atk"}});
    ASSERT_EQ(Tracked().size(), 1u);
    // Index 2 is the push key, after the two advert counters. An absent token still yields the
    // pair with an empty value, which keeps the caller's pairs starting at index 3.
    EXPECT_EQ(Tracked()[0].partnerParameters[2], (std::pair<std::string, std::string>{"gcm_key", ""}));
}

TEST_F(AdjustHelperTest, NothingIsSentBeforeTheClientStarts) {
    {
        // While this scope is open the helper exists but has not started its client. The event
        // sent inside is dropped, not kept: the list is still empty after the scope closes and the
        // client has started.
        engine::Scene::ConstructionScope scope(*scene);
        Spawn<AdjustHelper>("AdjustHelper");
        AdjustHelper::LogEvent(AdjustEventName::Show_ads);
    }
    EXPECT_TRUE(Tracked().empty());
    EXPECT_TRUE(sim.attribution->StartedWith().has_value());
}

TEST_F(AdjustHelperTest, AMissingEntryOrTokenIsSkippedWithADebugLine) {
    AdjustHelper* helper = Spawn<AdjustHelper>("AdjustHelper");  // defaults: two entries without tokens
    AdjustHelper::LogEvent(AdjustEventName::Level_Pass, {{"count_play", "3"}});
    AdjustHelper::LogEvent(AdjustEventName::Show_ads);
    // A number without a named event must not fail. The log line falls back to the type name with
    // the number in brackets.
    AdjustHelper::LogEvent(static_cast<AdjustEventName>(99));
    EXPECT_TRUE(Tracked().empty());
    EXPECT_TRUE(log.Contains("mysdk: adjust event Level_Pass has no token"));
    EXPECT_TRUE(log.Contains("mysdk: adjust event Show_ads has no token"));
    EXPECT_TRUE(log.Contains("mysdk: adjust event AdjustEventName(99) has no token"));
    // Filling in the token after start-up is enough, because the list is looked up when an event
    // is sent. The one tracked event also proves that the client was running, so the earlier three
    // were skipped for their tokens.
    helper->listEvent[1].TokenAndroid = "t-watch";
    AdjustHelper::LogEvent(AdjustEventName::Watch_ads);
    EXPECT_EQ(Tracked().size(), 1u);
}

TEST_F(AdjustHelperTest, PurchasesGoStraightToTheClientAndPauseIsPassedOn) {
    BootConfigured();
    AdjustHelper::LogPurchase("pack_1");
    ASSERT_EQ(Tracked().size(), 1u);
    // Purchases use a fixed token that is not in listEvent, and carry the sku without the standard
    // parameters.
    EXPECT_EQ(Tracked()[0].token, "q9tv4e");
    EXPECT_EQ(Tracked()[0].partnerParameters, (Params{{"sku", "pack_1"}}));
    scene->SendApplicationPause(true);  // the app goes to the background
    EXPECT_TRUE(sim.attribution->Paused());
    scene->SendApplicationPause(false);
    EXPECT_FALSE(sim.attribution->Paused());
}

TEST_F(AdjustHelperTest, ASecondCopyDestroysItsObject) {
    AdjustHelper* first = BootConfigured();
    // No scope is open, so the creation step runs inside Spawn and the copy is already dead when
    // the pointer comes back. It leaves Instance alone and does not start the client again.
    AdjustHelper* second = Spawn<AdjustHelper>("AdjustHelper");
    EXPECT_EQ(AdjustHelper::Instance, first);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(sim.journal->Count("attribution", "start"), 1);
}

}  // namespace
}  // namespace kalvo::sdk
