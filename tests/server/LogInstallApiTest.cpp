// Install tracking: retried on failed answers up to a stored limit, given up for the run on errors.
#include "server/LogInstallApi.h"

#include "sdk/GameHelper.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Myapi::LogInstallApi;

// Runs the install check against either the game server or a scripted one and watches the stored
// counter that decides whether another request goes out. A success stores 10, a failed answer adds
// one and checks again until three are reached, and a transport or HTTP error leaves the counter
// alone but stops the checks until the instances are reset. Script replaces the endpoint, so it
// has to be called before check.
class LogInstallApiTest : public server_test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The advertising id and country are stored before the helper is spawned, so they are in
        // place when it starts.
        prefs().SetString("key_ads_identify", "ads-1234");
        prefs().SetString("mem_countryCode", "vn");
        Spawn<kalvo::sdk::GameHelper>("GameHelper");
    }
    [[nodiscard]] static int Counter() {
        return engine::Prefs::Installed().GetInt("key_is_check_install", 0);
    }

    // Points the endpoint at a server that answers with `statuses` in turn; counts the requests.
    void Script(std::vector<std::string> answers) {
        scripted = std::make_unique<test::LocalHttpServer>([this, answers](httplib::Server& routes) {
            routes.Get("/api/trackinginstall",
                       [this, answers](const httplib::Request&, httplib::Response& response) {
                           // Past the end of the list the last answer repeats, so one entry serves
                           // any number of requests. The list needs at least one entry.
                           const size_t n = requests++;
                           response.set_content(answers[std::min(n, answers.size() - 1)], "application/json");
                       });
        });
        Myapi::ApiManager::API_LOG_INSTALL = scripted->Url("/api/trackinginstall?");
    }

    // Atomic because the server's thread counts while the test reads. Declared before the server,
    // so it is destroyed after it and outlives the handler that uses it.
    std::atomic<size_t> requests{0};
    std::unique_ptr<test::LocalHttpServer> scripted;
};

TEST_F(LogInstallApiTest, ASuccessStoresTenAndNoCheckGoesOutAgain) {
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(Counter(), 10);
    ASSERT_EQ(server->Journal().size(), 1u);
    EXPECT_EQ(server->Journal()[0].target,
              "/api/trackinginstall?package_name=com.velto.marsk.pyldar&idfa=ads-1234&country=vn");
    EXPECT_TRUE(log.Contains("mysdk: api check install ok"));
    // Even a new run sends nothing, because the 10 is read back from the preferences.
    Myapi::BaseApi::ResetAllInstances();
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(server->Journal().size(), 1u);
}

TEST_F(LogInstallApiTest, ThreeFailedAnswersEndTheChecksForGood) {
    Script({R"({"status":0})"});
    LogInstallApi::Instance().check();
    Settle();
    // A single call to check leads to all three requests: failures one and two start the next, and
    // the third stops at the limit.
    EXPECT_EQ(requests, 3u) << "the first two failures check again at once";
    EXPECT_EQ(Counter(), 3);
    EXPECT_TRUE(log.Contains("mysdk: api check install re check ischeck=1"));
    EXPECT_TRUE(log.Contains("mysdk: api check install re check ischeck=2"));
    Myapi::BaseApi::ResetAllInstances();
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(requests, 3u) << "not in a later run either";
}

TEST_F(LogInstallApiTest, AnEmptyAnswerCountsAsAFailedAnswer) {
    // The empty answer uses up one try and the second succeeds, so two requests go out and the
    // counter jumps to 10.
    Script({"", R"({"status":1})"});
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(requests, 2u);
    EXPECT_EQ(Counter(), 10);
}

TEST_F(LogInstallApiTest, AnErrorEndsTheChecksForThisRunOnly) {
    server->SetFailure("trackinginstall", gameserver::FailMode::Http500, 1);
    LogInstallApi::Instance().check();
    Settle();
    // The second check of the same run sends nothing, and the counter is still 0 because an error
    // is not a failed answer. That is what lets the next run try again.
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(server->Journal().size(), 1u);
    EXPECT_EQ(Counter(), 0);
    EXPECT_TRUE(log.Contains("mysdk: api check install err=HTTP 500"));
    Myapi::BaseApi::ResetAllInstances();
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_EQ(Counter(), 10) << "the next run tries again";
}

TEST_F(LogInstallApiTest, NothingIsSentOfflineOrWithoutARealAdvertisingId) {
    engine::Application::SetInternetReachable(false);
    LogInstallApi::Instance().check();
    Settle();
    engine::Application::SetInternetReachable(true);
    // Changed on the live helper once the network is back, so the id alone has to stop this second
    // check.
    kalvo::sdk::GameHelper::Instance->AdsIdentify = "abc";
    LogInstallApi::Instance().check();
    Settle();
    EXPECT_TRUE(server->Journal().empty());
}

}  // namespace
