// The transport: one completion per request, its debug lines, form and raw bodies, timeouts.
#include "server/ApiManager.h"

#include "tests/server/ServerFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Myapi::ApiManager;

class ApiManagerTest : public server_test::ServerTest {
protected:
    // Counts the completions as well as keeping the last one, so a request that completes twice is
    // noticed.
    struct Outcome {
        int calls = 0;
        bool success = false;
        std::string text;
    };
    // The callback holds a reference, so the Outcome must stay alive until the request has
    // completed; tests settle or step frames before leaving scope.
    ApiManager::Result Into(Outcome& outcome) {
        return [&outcome](bool success, const std::string& text) {
            ++outcome.calls;
            outcome.success = success;
            outcome.text = text;
        };
    }
};

TEST_F(ApiManagerTest, ASecondTransportDestroysItselfAndTheFirstStartsEmpty) {
    EXPECT_EQ(ApiManager::Instance, transport);
    EXPECT_FALSE(transport->isLoading);
    EXPECT_TRUE(transport->listApi.empty());
    EXPECT_EQ(transport->checkApi<Myapi::BaseApi>(), nullptr);
    engine::GameObject* second = Create("ApiManager2");
    second->AddComponent<ApiManager>();
    // The second transport's object is looked up only after a frame, which gives its removal time
    // to take effect.
    StepFrames(1);
    EXPECT_EQ(ApiManager::Instance, transport);
    EXPECT_EQ(scene->Find("ApiManager2"), nullptr) << "the second copy removed its object";
}

TEST_F(ApiManagerTest, AFormPostSendsTheWholeTextPercentEncodedAndCompletesOnceWithTheBody) {
    Outcome outcome;
    // The text holds & and =, which would split a form into fields if they were sent unencoded.
    const std::string record = R"({"name":"Ann B","coins":5&x=1})";
    transport->postRequest(server->BaseUrl() + "savelogs?deviceid=d1&eventname=win_level", record,
                           Into(outcome));
    EXPECT_EQ(outcome.calls, 0) << "never completes inside the call";
    Settle();
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.text, R"({"message":"ok","status":1})");
    ASSERT_EQ(server->Journal().size(), 1u);
    // The journal keeps the decoded body, so equality shows that encoding lost nothing; the
    // encoded form itself is checked in the next test.
    EXPECT_EQ(server->Journal()[0].body, record) << "the server decodes the very text that was sent";
    EXPECT_TRUE(log.Contains("mysdk: api postRequest=" + server->BaseUrl() + "savelogs?deviceid=d1"));
    EXPECT_TRUE(log.Contains("mysdk: api Form upload complete!"));
}

TEST_F(ApiManagerTest, FormAndRawBodiesTravelWithTheirContentTypes) {
    std::string formType, formBody, rawType, rawBody;
    // A separate server that keeps bodies as they arrive, so the encoding on the wire can be seen.
    test::LocalHttpServer echo([&](httplib::Server& routes) {
        routes.Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
            formType = request.get_header_value("Content-Type");
            formBody = request.body;
            response.set_content("{}", "application/json");
        });
        routes.Post("/raw", [&](const httplib::Request& request, httplib::Response& response) {
            rawType = request.get_header_value("Content-Type");
            rawBody = request.body;
            response.set_content("{}", "application/json");
        });
    });
    Outcome form, raw;
    // The argument type picks the kind of body: a string view goes out as an encoded form, a byte
    // vector unchanged as JSON.
    transport->postRequest(echo.Url("/form"), std::string_view("a b+é"), Into(form));
    transport->postRequest(echo.Url("/raw"), std::vector<std::uint8_t>{'{', '}'}, Into(raw));
    Settle();
    EXPECT_EQ(formType, "application/x-www-form-urlencoded");
    // A space becomes %20 and not +, a real + becomes %2B, and é, two bytes in UTF-8, becomes
    // %C3%A9.
    EXPECT_EQ(formBody, "a%20b%2B%C3%A9");
    EXPECT_EQ(rawType, "application/json");
    EXPECT_EQ(rawBody, "{}");
    EXPECT_EQ(form.calls + raw.calls, 2);
}

TEST_F(ApiManagerTest, FailuresCompleteOnceWithTheErrorTextAndItsDebugLine) {
    Outcome missing, refused;
    transport->getRequest(server->BaseUrl() + "nosuchpath", Into(missing));
    // Nothing is expected to listen on port 1, so this fails before there is any HTTP status. The
    // error text is not fixed, so the test only asks that there is one.
    transport->postRequest("http://127.0.0.1:1/orvi2/servicelogin?deviceid=d1", Into(refused));
    Settle();
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.text, "HTTP 404");
    EXPECT_TRUE(log.Contains("HTTP 404=HTTP 404"));
    EXPECT_TRUE(log.Contains("mysdk: api get request=" + server->BaseUrl() + "nosuchpath"));
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.text.empty());
}

TEST_F(ApiManagerTest, AnAnswerHeldPastTheClientsTimeoutFailsOnceAndTheDefaultTimeoutIsTwentySeconds) {
    // A client of its own, asked for the default; the held request below goes through the
    // transport's client.
    engine::HttpClient standalone;
    EXPECT_EQ(standalone.TimeoutSeconds(), 20) << "a request never waits for ever";
    // The server takes the request but keeps its answer back, so only the client's timeout can
    // complete it.
    server->SetFailure("servicelogin", gameserver::FailMode::Hold);
    Outcome outcome;
    transport->postRequest(server->BaseUrl() + "servicelogin?deviceid=d1", Into(outcome));
    EXPECT_TRUE(SettleUntil([&] { return outcome.calls > 0; }, 3));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    // Lets the held answer go, so the server is not left waiting when the test ends.
    server->Release();
}

TEST_F(ApiManagerTest, ARequestOutlivesItsTransportAndWithoutOneFailsAtTheNextFrame) {
    Outcome inFlight;
    transport->getRequest(server->InstallUrl() + "package_name=p&idfa=abcd", Into(inFlight));
    // The transport is destroyed with its request still open; the completion must arrive all the
    // same, and as a success.
    engine::Destroy(&transport->gameObject());
    StepFrames(1);
    EXPECT_EQ(ApiManager::Instance, nullptr);
    Settle();
    EXPECT_EQ(inFlight.calls, 1);
    EXPECT_TRUE(inFlight.success);

    Outcome none;
    // Even with no transport the failure waits for the next frame, so callers can rely on a
    // completion never running inside their own call.
    ApiManager::FailWithoutTransport(Into(none));
    EXPECT_EQ(none.calls, 0);
    StepFrames(1);
    EXPECT_EQ(none.calls, 1);
    EXPECT_FALSE(none.success);
}

}  // namespace
