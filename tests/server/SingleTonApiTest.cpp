// The request pattern: every caller's callback gets its own answer exactly once, or null.
#include "server/SingleTonApi.h"

#include <stdexcept>

#include "server/GetEnemyAttackApi.h"
#include "server/LoginApi.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using gameserver::FailMode;
using Myapi::GetEnemyAttackApi;
using Myapi::GetOtherResultOb;
using Myapi::LoginApi;
using Myapi::LoginResultOb;

// What one caller's callback received.
struct Calls {
    // Counts each call, null or not, so a repeated or missing callback shows.
    int count = 0;
    bool gotRecord = false;
    LoginResultOb record;
};

class SingleTonApiTest : public server_test::ServerTest {
protected:
    // The callback holds a reference to calls, so calls has to outlive the request; the tests
    // settle before their Calls go out of scope. The record is copied, so it can be checked after
    // the callback has returned.
    LoginApi::Callback Into(Calls& calls) {
        return [&calls](const LoginResultOb* data) {
            ++calls.count;
            calls.gotRecord = data != nullptr;
            if (data) calls.record = *data;
        };
    }
};

TEST_F(SingleTonApiTest, OneObjectPerKindUntilReset) {
    LoginApi& first = LoginApi::Instance();
    EXPECT_EQ(&first, &LoginApi::Instance());
    EXPECT_NE(static_cast<void*>(&first), static_cast<void*>(&GetEnemyAttackApi::Instance()));
    // The reference first must not be used after the reset. The new object's address is not
    // compared, because the allocator may hand out the same one again.
    Myapi::BaseApi::ResetAllInstances();
    LoginApi& fresh = LoginApi::Instance();
    EXPECT_TRUE(fresh.callBack == nullptr) << "a new object for the next run";
}

TEST_F(SingleTonApiTest, ALoginAnswerMapsOntoTheRecord) {
    Calls calls;
    LoginApi::Instance().login(0, "", "Ann", Into(calls));
    Settle();
    ASSERT_EQ(calls.count, 1);
    ASSERT_TRUE(calls.gotRecord);
    EXPECT_EQ(calls.record.status, 1);
    EXPECT_EQ(calls.record.world, 1) << "a new player starts in world 1";
    EXPECT_TRUE(calls.record.playerbuilding.empty());
    EXPECT_TRUE(log.Contains("mysdk: apicontent=") || log.Contains("mysdk: api post content="));
}

struct FailureCase {
    // Becomes the end of the test's name through the generator below, so it may hold only letters,
    // digits and underscores and must be unique.
    const char* name;
    FailMode mode;
    bool record;       // the callback gets a record (else null)
    const char* line;  // a debug line that must appear ("" for none)
};

class SingleTonApiFailureTest : public SingleTonApiTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SingleTonApiFailureTest, TheCallbackIsCalledOnceWithNullAndTheErrorIsLogged) {
    const FailureCase& c = GetParam();
    server->SetFailure("servicelogin", c.mode, 1, 2.0);
    Calls calls;
    LoginApi::Instance().login(0, "", "Ann", Into(calls));
    // The 3 s limit leaves room for the half-second request timeout of the delayed case. Settling
    // afterwards gives a wrong second call time to show up before the count is checked.
    EXPECT_TRUE(SettleUntil([&] { return calls.count > 0; }, 3));
    Settle();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.gotRecord, c.record);
    if (*c.line) {
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    } else {
        EXPECT_FALSE(log.Contains("mysdk: api log err=")) << "no record is no error";
    }
    server->Release();
}

// An HTTP error, broken JSON and a timeout are logged as errors; an empty body and null count as
// no record and stay out of the error log. All five give the callback null.
INSTANTIATE_TEST_SUITE_P(
    Answers, SingleTonApiFailureTest,
    testing::Values(FailureCase{"Http500", FailMode::Http500, false, "mysdk: api log err=HTTP 500"},
                    FailureCase{"NotJson", FailMode::NotJson, false, "mysdk: api log err=not valid JSON"},
                    FailureCase{"Empty", FailMode::Empty, false, ""},
                    FailureCase{"Null", FailMode::Null, false, ""},
                    FailureCase{"DelayPastTimeout", FailMode::Delay, false, "mysdk: api log err="}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SingleTonApiTest, AnUnreachableServerGivesNullOnce) {
    // Nothing is expected to listen on port 1, so the connection itself fails; TearDown puts the
    // saved address back.
    Myapi::ApiManager::baseAppUrl = "http://127.0.0.1:1/orvi2/";
    Calls calls;
    LoginApi::Instance().login(0, "", "Ann", Into(calls));
    Settle();
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(calls.gotRecord);
    EXPECT_TRUE(log.Contains("mysdk: api log err="));
}

TEST_F(SingleTonApiTest, WrongTypesFailExtraKeysAreIgnoredAndMissingKeysKeepDefaults) {
    std::vector<std::string> answers = {R"({"status":"one"})", R"({"status":1,"surprise":[1,2],"world":2})",
                                        R"({"status":1})"};
    // The handler uses next and answers by reference on the server's threads, so both are declared
    // before the server: its destructor joins those threads before either goes away.
    size_t next = 0;
    test::LocalHttpServer scripted([&](httplib::Server& routes) {
        routes.Post("/orvi2/servicelogin", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(answers[next++ % answers.size()], "application/json");
        });
    });
    Myapi::ApiManager::baseAppUrl = scripted.Url("/orvi2/");
    Calls wrong, extra, missing;
    LoginApi::Instance().login(0, "", "a", Into(wrong));
    // Each login settles before the next, so answer 0 goes to wrong, 1 to extra and 2 to missing.
    Settle();
    LoginApi::Instance().login(0, "", "b", Into(extra));
    Settle();
    LoginApi::Instance().login(0, "", "c", Into(missing));
    Settle();
    EXPECT_EQ(wrong.count, 1);
    EXPECT_FALSE(wrong.gotRecord);
    EXPECT_TRUE(log.Contains("mysdk: api log err=$.status expects a 32-bit integer, got a string"));
    ASSERT_TRUE(extra.gotRecord);
    EXPECT_EQ(extra.record.world, 2);
    ASSERT_TRUE(missing.gotRecord);
    EXPECT_EQ(missing.record.currentcoin, 0);
    EXPECT_EQ(missing.record.message, "");
    EXPECT_TRUE(missing.record.listattack.empty());
}

TEST_F(SingleTonApiTest, AThrowingCallbackIsNotCalledAgainWithNull) {
    int calls = 0;
    LoginApi::Instance().login(0, "", "Ann", [&](const LoginResultOb* data) {
        ++calls;
        // Throws only when given a record: if the exception were taken for a bad answer, the
        // second call with null would simply raise the count to 2.
        if (data) throw std::runtime_error("caller broke");
    });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("mysdk: api callback err=caller broke"));
    EXPECT_FALSE(log.Contains("mysdk: api log err="));
}

TEST_F(SingleTonApiTest, TwoRequestsInFlightAnsweredInReverseReachTheirOwnCallers) {
    server->SeedPlayers(3, 7);
    server->SetFailure("servicegetotherplayernew", FailMode::Hold, 1);
    int firstCalls = 0, secondCalls = 0;
    // 99 differs from both 0, which a null answer would store, and 3, the number of seeded
    // players.
    size_t firstPlayers = 99, secondPlayers = 99;
    GetEnemyAttackApi::Instance().Get("held", [&](const GetOtherResultOb* data) {
        ++firstCalls;
        firstPlayers = data ? data->players.size() : 0;
    });
    // The hold covers one request. Waiting until the server has received the first makes sure that
    // it is the one held and not the quick one.
    ASSERT_TRUE(SettleUntil([&] { return server->Received() == 1; }));
    GetEnemyAttackApi::Instance().Get("quick", [&](const GetOtherResultOb* data) {
        ++secondCalls;
        secondPlayers = data ? data->players.size() : 0;
    });
    EXPECT_TRUE(SettleUntil([&] { return secondCalls > 0; }, 2));
    EXPECT_EQ(firstCalls, 0) << "the held answer is still out";
    // The release has to come before the held request reaches the half-second timeout, or its
    // callback would get null and firstPlayers would be 0.
    server->Release();
    EXPECT_TRUE(SettleUntil([&] { return firstCalls > 0; }, 2));
    Settle();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstPlayers, 3u);
    EXPECT_EQ(secondPlayers, 3u);
}

}  // namespace

namespace {

TEST(ReadAnswerTest, TellsNoRecordFromABadAnswer) {
    struct Case {
        const char* text;
        bool record;
        bool error;
    };
    // Blank text and null, with or without whitespace around it, yield neither a record nor an
    // error. An empty object is already a record, while [1] is valid JSON but no object and nul is
    // a cut-off word, so both are errors.
    const Case cases[] = {{"", false, false},       {" \r\n", false, false}, {"null", false, false},
                          {" null\n", false, false}, {"{}", true, false},     {R"({"status":1})", true, false},
                          {"[1]", false, true},      {"<html>", false, true}, {"nul", false, true}};
    for (const Case& c : cases) {
        const auto reading = Myapi::ReadAnswer<Myapi::ApiResultOb>(c.text);
        EXPECT_EQ(reading.record.has_value(), c.record) << c.text;
        EXPECT_EQ(!reading.error.empty(), c.error) << c.text;
    }
}

}  // namespace
