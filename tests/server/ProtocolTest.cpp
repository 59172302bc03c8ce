// What travels: every request's path and query, escaped values, bodies, and sanitized answers.
#include <gtest/gtest.h>

#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "server/CheckTowerInfoApi.h"
#include "server/GetEnemyAttackApi.h"
#include "server/GetEnemyRevengeApi.h"
#include "server/GiftCodeAPI.h"
#include "server/LoginApi.h"
#include "server/UpdateBattleApi.h"
#include "server/UpdateGcmApi.h"
#include "server/UpdatePlayerApi.h"
#include "server/UrlEscape.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using namespace Myapi;

// Puts the push token and the device id in place before each test, because the expected addresses
// contain both, as gcm=t1 and deviceid=d1.
class ProtocolTest : public server_test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        sim.push->SetRegistrationToken("t1");
        Spawn<kalvo::sdk::FIRhelper>("FIRhelper");
        Spawn<kalvo::sdk::GameHelper>("GameHelper");
        ASSERT_TRUE(SettleUntil([] { return kalvo::sdk::FIRhelper::Instance->gcm_id == "t1"; }));
        // Drains what the helpers' start-up left queued, so that it cannot mix with the requests
        // of the test, which are counted from journal index 0.
        Settle();
        kalvo::sdk::GameHelper::Instance->deviceid = "d1";
    }
};

TEST_F(ProtocolTest, LoginAddressesByAccountType) {
    struct Case {
        int type;
        const char* userId;
        const char* userName;
        const char* target;
    };
    // The type picks the name of the id field: 1 googleid, 2 gamecenterid, 3 fbid. Types 0 and 7
    // send no such field, so the id x1 of type 7 appears nowhere in its address.
    const Case cases[] = {
        {0, "", "Ann B", "servicelogin?platform=ANDROID&gameid=3&deviceid=d1&username=Ann+B&gcm=t1"},
        {1, "g9", "Ann",
         "servicelogin?platform=ANDROID&gameid=3&deviceid=d1&googleid=g9&username=Ann&gcm=t1"},
        {2, "c5", "Ann",
         "servicelogin?platform=ANDROID&gameid=3&deviceid=d1&gamecenterid=c5&username=Ann&gcm=t1"},
        {3, "f7", "Ann", "servicelogin?platform=ANDROID&gameid=3&deviceid=d1&fbid=f7&username=Ann&gcm=t1"},
        {7, "x1", "Ann", "servicelogin?platform=ANDROID&gameid=3&deviceid=d1&username=Ann&gcm=t1"},
    };
    // Settling after each login keeps the journal in the order of the cases, so n is the index of
    // the current case's request.
    size_t n = 0;
    for (const Case& c : cases) {
        LoginApi::Instance().login(c.type, c.userId, c.userName, {});
        Settle();
        EXPECT_EQ(Target(n++), c.target) << "type " << c.type;
    }
}

TEST_F(ProtocolTest, RequestsBuildTheirQueriesInOrderWithEveryValueEscaped) {
    UpdatePlayerApi::Instance().submit("d1", R"({"world":1})", 1250, 5600, 7, 5, 1, "Tom & Jerry", {});
    Settle();
    EXPECT_EQ(
        Target(0),
        "serviceupdatemyinfo?&userid=d1&currentcoin=1250&attack=5600&defendwarrior=7&attackwarrior=5&world=1"
        "&username=Tom+%26+Jerry");
    EXPECT_EQ(server->Journal()[0].body, R"({"world":1})") << "the base record is the form body";

    // The argument order differs from the query order: 3 comes last here but goes out as
    // otherdefendwarriorlost before useridwin, and 20000 does not show up in the query at all.
    UpdateBattleApi::Instance().submit("d1", 300, 900, "x&coin=0", 30000, 20000, 975, "d1", "{}", 3, {});
    Settle();
    EXPECT_EQ(Target(1),
              "serviceupdateotherplayertower?&userid=d1&coin=300&attack=900&otheruserid=x%26coin%3D0&"
              "othercoin=30000"
              "&otherattack=975&otherdefendwarriorlost=3&useridwin=d1")
        << "an id from the server cannot add a field of its own; the coins lost travel in the body";

    // A plus sign stands for a space in a query, so the id d+1 must go out as d%2B1, while "d 1"
    // below becomes d+1; the two stay distinct.
    GetEnemyAttackApi::Instance().Get("d+1", {});
    Settle();
    GetEnemyRevengeApi::Instance().Get("x#y", {});
    Settle();
    CheckTowerInfoApi::Instance().Check("d 1", {});
    Settle();
    EXPECT_EQ(Target(2), "servicegetotherplayernew?&userid=d%2B1");
    EXPECT_EQ(Target(3), "getlistrevenge?&userid=x%23y");
    EXPECT_EQ(Target(4), "servicegetmytowerinfo?&userid=d+1");
}

TEST_F(ProtocolTest, ThePushTokenIsReportedAndAcknowledged) {
    // Replaces the t1 of SetUp with a token that needs escaping; update() takes no arguments and
    // picks up the token and device id itself.
    kalvo::sdk::FIRhelper::Instance->gcm_id = "t:1=2";
    UpdateGcmApi::Instance().update();
    Settle();
    EXPECT_EQ(Target(0), "servicegcmid?platform=ANDROID&userid=d1&gcm=t%3A1%3D2");
    EXPECT_EQ(prefs().GetInt("mem_send_gcm_ok"), 1);
}

TEST_F(ProtocolTest, UpdateGcmTakesAnEmptyAnswerAsNothing) {
    // Without a record in the answer the acknowledgement must not be stored; a missing key, read
    // as the default 0, passes the check below.
    server->SetFailure("servicegcmid", gameserver::FailMode::Null, 1);
    UpdateGcmApi::Instance().update();
    Settle();
    EXPECT_EQ(prefs().GetInt("mem_send_gcm_ok", 0), 0);
}

TEST_F(ProtocolTest, AGiftCodeCheckFailsQuietly) {
    int calls = 0;
    // Starts as true so that the false expected below can only come from a callback that received
    // null.
    bool gotRecord = true;
    GiftCodeAPI::Instance().check("FREE", [&](const GiftCodeOb* data) {
        ++calls;
        gotRecord = data != nullptr;
    });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotRecord);
    EXPECT_FALSE(log.Contains("mysdk: api log err="));
    EXPECT_TRUE(server->Journal().empty()) << "the code goes nowhere";
}

TEST(UrlEscapeTest, KeepsLettersDigitsAndTheFiveMarksAndEscapesTheRest) {
    struct Case {
        const char* raw;
        const char* sent;
    };
    // Escapes work byte by byte with uppercase hex: a tab is byte 9 and becomes %09, and é is two
    // bytes in UTF-8 and becomes %C3%A9.
    const Case cases[] = {
        {"Ann B", "Ann+B"},
        {"a+b", "a%2Bb"},
        {"100%", "100%25"},
        {"tab\there", "tab%09here"},
        {"é", "%C3%A9"},
        {"*()~-._", "*()~-._"},
        {"@&;:<>=?", "%40%26%3B%3A%3C%3E%3D%3F"},
        {"\"'/\\!#", "%22%27%2F%5C%21%23"},
        {"$,{}|^[]`", "%24%2C%7B%7D%7C%5E%5B%5D%60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeUrl(c.raw), c.sent) << c.raw;
}

TEST_F(ProtocolTest, AnswersAreBroughtIntoRangeBeforeTheCallerSeesThem) {
    test::LocalHttpServer scripted([](httplib::Server& routes) {
        routes.Post("/orvi2/servicegetotherplayernew", [](const httplib::Request&,
                                                          httplib::Response& response) {
            // The values lie outside both ends of the ranges: world 9 comes back as 3 and world 0
            // as 1, defendwarrior 400 as 50, level 99 as 10, and the negative amounts as 0. Tower
            // 7 is dropped while tower 2 stays.
            response.set_content(
                R"({"status":1,"players":[{"currentcoin":-50,"coinlost":-9,"attack":-1,"world":9,"defendwarrior":400,)"
                R"("countrycode":"US","playerbuilding":[{"id":7,"level":3},{"id":2,"level":99,"levellost":-4}]},)"
                R"({"countrycode":"../x","world":0}]})",
                "application/json");
        });
    });
    ApiManager::baseAppUrl = scripted.Url("/orvi2/");
    // Filled by copy inside the callback, so the checks do not depend on how long the record
    // behind the pointer lives.
    std::optional<GetOtherResultOb> got;
    GetEnemyAttackApi::Instance().Get("d1", [&](const GetOtherResultOb* data) {
        if (data) got = *data;
    });
    Settle();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->players.size(), 2u);
    const EnemyObject& first = got->players[0];
    EXPECT_EQ(first.currentcoin, 0);
    EXPECT_EQ(first.coinlost, 0) << "a negative loss would hand coins out";
    EXPECT_EQ(first.attack, 0);
    EXPECT_EQ(first.world, 3);
    EXPECT_EQ(first.defendwarrior, 50);
    EXPECT_EQ(first.countrycode, "us");
    ASSERT_EQ(first.playerbuilding.size(), 1u) << "a tower the base does not have is dropped";
    EXPECT_EQ(first.playerbuilding[0].id, 2);
    EXPECT_EQ(first.playerbuilding[0].level, 10);
    EXPECT_EQ(first.playerbuilding[0].levellost, 0);
    EXPECT_EQ(got->players[1].countrycode, "") << "not a country code, so no flag path is built from it";
    EXPECT_EQ(got->players[1].world, 1);
}

}  // namespace
