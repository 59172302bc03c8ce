// The server event log: addresses, the counters snapshot, the queue of failed events and its resends.
#include "server/LogEventApi.h"

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsUtil.h"
#include "sdk/GameHelper.h"
#include "tests/server/ServerFixture.h"

namespace {

using gameserver::FailMode;
using Myapi::LogEventApi;
using Myapi::LogOb;
using Myapi::MyEventLog;

// Sends game events through the logger and follows them to the server's journal and store, or into
// the queue when delivery fails. A failed event is kept in memory with its counters and mirrored
// to a stored text, and a later success or a call to startLog resends from the front of the queue.
// Tests switch the base address to lose and regain the server, and reset the API instances to act
// out a new run. Settle must follow a logger call before its outcome is checked.
class LogEventApiTest : public server_test::ServerTest {
protected:
    // Looked up on each use rather than kept, because ResetAllInstances puts a new instance in
    // place of the old one.
    static LogEventApi& Events() { return LogEventApi::Instance(); }
    // Points at a local port where no server is expected, so requests fail without any answer and
    // the test server's journal stays clear of them.
    void Offline() { Myapi::ApiManager::baseAppUrl = "http://127.0.0.1:1/orvi2/"; }
    void Online() { Myapi::ApiManager::baseAppUrl = server->BaseUrl(); }
    // The default text tells a queue that was never stored from one that was stored and then
    // emptied, which reads as "".
    [[nodiscard]] std::string StoredQueue() const { return prefs().GetString("mem_data_log", "<none>"); }
    // Cuts each journal entry down to its event name and parameters, in the order the server
    // answered. It fits tests whose requests are all events, since a target without "eventname="
    // would make substr throw.
    [[nodiscard]] std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& entry : server->Journal())
            targets.push_back(entry.target.substr(entry.target.find("eventname=")));
        return targets;
    }
};

TEST_F(LogEventApiTest, EachLoggerSendsItsEventAndParametersAfterTheDeviceId) {
    Events().logWinLevel(12, 0);
    Settle();
    EXPECT_EQ(Target(0), "savelogs?deviceid=sim-device-0001&eventname=win_level&level=12&typelevel=0");

    // Besides one plain call per event, these cover the choices made from arguments: the attack's
    // outcome, gun or skin by the second argument of logBuyItem, and upgrade kinds 0, 1 and 5 for
    // attack, defence and money. The last two show that dots in a product id become underscores
    // and that other special characters are escaped.
    const std::function<void()> loggers[] = {
        [] { Events().logLoseLevel(4, 2); },      [] { Events().logPlayLevel(5, 1); },
        [] { Events().logDeathLevel(3); },        [] { Events().logAttack(true); },
        [] { Events().logAttack(false); },        [] { Events().logBuyItem(7, 1, "gun.pack"); },
        [] { Events().logBuyItem(3, 0, "abc"); }, [] { Events().logBuildTower(2, 4); },
        [] { Events().logRepairTower(3, 5); },    [] { Events().logUpgrade(0, 2); },
        [] { Events().logUpgrade(1, 3); },        [] { Events().logUpgrade(5, 4); },
        [] { Events().LogInapp("a.b.c"); },       [] { Events().LogInapp("x y&coin=1"); },
    };
    for (const auto& logger : loggers) {
        logger();
        Settle();
    }
    std::vector<std::string> targets = Targets();
    // Sorting matches the alphabetical list below, so the test does not depend on the order of the
    // calls above.
    std::sort(targets.begin(), targets.end());
    const std::vector<std::string> expected = {
        "eventname=attack_lose",
        "eventname=attack_win",
        "eventname=build_tower&towerid=2&towerlevel=4",
        "eventname=buy_gun&{nameitemid}=7&gunsku=gun.pack",
        "eventname=buy_inapp&sku=a_b_c",
        "eventname=buy_inapp&sku=x+y%26coin%3D1",
        "eventname=buy_skin&{nameitemid}=3",
        "eventname=death_level&level=3",
        "eventname=lose_level&level=4&typelevel=2",
        "eventname=play_level&level=5&typelevel=1",
        "eventname=repair_tower&towerid=3&towerlevel=5",
        "eventname=upgrade_atk&level=2",
        "eventname=upgrade_def&level=3",
        "eventname=upgrade_money&level=4",
        "eventname=win_level&level=12&typelevel=0",
    };
    EXPECT_EQ(targets, expected);
    // One event before the list and fourteen in it.
    EXPECT_EQ(Events().counts.sent, 15);
    EXPECT_EQ(server->Store().EventCount("sim-device-0001"), 15);
}

TEST_F(LogEventApiTest, TheBodyIsTheCountersSnapshotInItsFixedOrder) {
    kalvo::sdk::PlayerPrefsUtil::ATKLevel.Set(4);
    kalvo::sdk::PlayerPrefsUtil::CurrentCoinPlayer.Set(1250);
    Events().logDeathLevel(3);
    Settle();
    ASSERT_EQ(server->Journal().size(), 1u);
    // Compared as text because the order of the fields counts. The two counters set above show up
    // as powerlevel and c_coin; the rest have their starting values.
    EXPECT_EQ(
        server->Journal()[0].body,
        R"({"country":"","powerlevel":4,"moneylevel":1,"armorlevel":1,"c_coin":1250,"u_coin":0,"g_coin":0,)"
        R"("total_ads_full":0,"total_ads_gift":0,"count_level_lose":0,"count_battle_lose":0,)"
        R"("count_gift_get_money_endgame":0,"count_gift_get_key":0,"count_gift_get_box":0,)"
        R"("count_gift_get_money_inskin":0,"count_gift_upgrade":0})");
}

TEST_F(LogEventApiTest, TheCountryIsWrittenAsAJsonString) {
    Spawn<kalvo::sdk::GameHelper>("GameHelper")->countryCode = "u\"s\\";
    // A quote and a backslash would break a body that was merely pasted together. The text check
    // shows the escapes, and parsing it back shows that the value survives.
    EXPECT_TRUE(LogEventApi::Snapshot().starts_with(R"({"country":"u\"s\\","powerlevel":)"))
        << LogEventApi::Snapshot();
    EXPECT_EQ(nlohmann::json::parse(LogEventApi::Snapshot(), nullptr, false)["country"], "u\"s\\");
}

TEST_F(LogEventApiTest, AFailedEventIsQueuedWithItsSnapshotAndMirroredToTheStore) {
    Offline();
    Events().logDeathLevel(3);
    Settle();
    ASSERT_EQ(Events().listLogEvent.size(), 1u);
    // The third field is the number of tries, then come the parameters after "p:" and the body
    // after "d:". The counters have not changed since the event, so a snapshot taken now equals
    // the stored one.
    EXPECT_EQ(StoredQueue(), "1,death_level,1,p:level=3,d:" + LogEventApi::Snapshot());
    EXPECT_EQ(Events().counts.failed, 1);
    EXPECT_TRUE(log.Contains("mysdk: log err="));
}

struct NotDeliveredCase {
    const char* name;
    FailMode mode;
};
class LogEventApiNotDeliveredTest : public LogEventApiTest,
                                    public testing::WithParamInterface<NotDeliveredCase> {};

// Three of the four answers arrive with HTTP status 200, so the status alone cannot count as
// delivery. The event must be queued unless the answer is a real result record.
TEST_P(LogEventApiNotDeliveredTest, AnAnswerThatIsNoResultRecordQueuesTheEvent) {
    server->SetFailure("savelogs", GetParam().mode, 1);
    Events().logWinLevel(1, 0);
    Settle();
    EXPECT_EQ(Events().listLogEvent.size(), 1u) << "a captive portal's page is not the event log";
    EXPECT_EQ(Events().counts.sent, 0);
    EXPECT_TRUE(log.Contains("mysdk: log err="));
}

INSTANTIATE_TEST_SUITE_P(Answers, LogEventApiNotDeliveredTest,
                         testing::Values(NotDeliveredCase{"Http500", FailMode::Http500},
                                         NotDeliveredCase{"NotJson", FailMode::NotJson},
                                         NotDeliveredCase{"Empty", FailMode::Empty},
                                         NotDeliveredCase{"Null", FailMode::Null}),
                         [](const testing::TestParamInfo<NotDeliveredCase>& info) {
                             // Becomes the end of the test's name, so gtest requires it to be
                             // unique and made of letters, digits or underscores.
                             return info.param.name;
                         });

TEST_F(LogEventApiTest, TheQueueKeepsTheNewestHundredAndDrainsOldestFirstOneAtATime) {
    Offline();
    // One failure more than the queue holds. Level 1 is pushed out, and levels 2 to 101 remain.
    for (int level = 1; level <= 101; ++level) {
        Events().logDeathLevel(level);
        Settle();  // one game event after another
    }
    ASSERT_EQ(Events().listLogEvent.size(), 100u);
    EXPECT_EQ(Events().listLogEvent.front().param[0].second, "2") << "the first event was dropped";

    Online();
    // This one success sets off the whole drain. Each resend that gets through starts the next, so
    // the journal shows the new event first and then the hundred old ones by age.
    Events().logWinLevel(1, 0);
    Settle();
    EXPECT_TRUE(Events().listLogEvent.empty());
    EXPECT_EQ(StoredQueue(), "");
    const std::vector<std::string> targets = Targets();
    ASSERT_EQ(targets.size(), 101u);
    EXPECT_EQ(targets[0], "eventname=win_level&level=1&typelevel=0");
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(targets[n], "eventname=death_level&level=" + std::to_string(n + 1)) << "resend " << n;
    EXPECT_EQ(Events().counts.resent, 100);
}

TEST_F(LogEventApiTest, OneResendIsInFlightWhateverSucceedsMeanwhile) {
    server->SetFailure("savelogs", FailMode::Http500, 1);
    Events().logDeathLevel(3);
    Settle();
    ASSERT_EQ(Events().listLogEvent.size(), 1u);

    // The resend started next hangs at the server, which keeps it in flight while other events
    // succeed.
    server->SetFailure("savelogs", FailMode::Hold, 1);
    Events().startLog();
    // Waits until the server has the resend. Otherwise one of the two wins below could arrive
    // first and be held in its place.
    ASSERT_TRUE(SettleUntil([&] { return server->Received() == 2; }));
    Events().logWinLevel(1, 0);
    Events().logWinLevel(2, 0);
    // Both wins are delivered while the resend hangs, and either could have started a second copy
    // of it. Waiting for them before Release makes sure that both had the chance.
    ASSERT_TRUE(SettleUntil([&] { return Events().counts.sent == 2; }));
    server->Release();
    Settle();
    const std::vector<std::string> targets = Targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "eventname=death_level&level=3"), 2)
        << "the failed first try and one resend";
    // The first try was answered with an error and stored nothing, so the total is one resend plus
    // two wins.
    EXPECT_EQ(server->Store().EventCount("sim-device-0001"), 3);
    EXPECT_TRUE(Events().listLogEvent.empty());
}

TEST_F(LogEventApiTest, AResendThatKeepsFailingIsGivenUpAfterItsFourthTry) {
    Offline();
    Events().logDeathLevel(3);
    Settle();
    // The first failure leaves the count at 1, and three failed resends raise it to 4, which is
    // still kept. The fourth resend below makes it 5, and the event is dropped from memory and
    // from the stored text.
    for (int resend = 0; resend < 3; ++resend) {
        Events().startLog();
        Settle();
    }
    ASSERT_EQ(Events().listLogEvent.size(), 1u);
    EXPECT_EQ(Events().listLogEvent[0].countTry, 4);
    Events().startLog();
    Settle();
    EXPECT_TRUE(Events().listLogEvent.empty());
    EXPECT_EQ(StoredQueue(), "");
    EXPECT_TRUE(log.Contains("mysdk: log dropped after 5 tries: 1,death_level,5"));
}

TEST_F(LogEventApiTest, AnEventStoredButAnsweredTooLateIsSentAgain) {
    // The event is stored at once but its answer takes longer than the client waits, so the client
    // takes it for lost and queues it. The next success resends it: two copies of the first event
    // and one of the second make 3.
    server->SetFailure("savelogs", FailMode::Delay, 1, 2.0);
    Events().logWinLevel(1, 0);
    Settle();
    EXPECT_EQ(Events().listLogEvent.size(), 1u);
    Events().logWinLevel(2, 0);
    Settle();
    server->Release();
    EXPECT_EQ(server->Store().EventCount("sim-device-0001"), 3) << "at least once, so twice here";
}

TEST_F(LogEventApiTest, TheNextRunReloadsTheQueueAndResendsIt) {
    Offline();
    Events().logPlayLevel(1, 0);
    Events().logWinLevel(1, 0);
    Settle();
    ASSERT_EQ(Events().listLogEvent.size(), 2u);

    // Drops the instances but keeps the stored preferences, as a restart of the game would. The
    // address is set back before the first use of the new instance, which loads the queue when it
    // is created.
    Myapi::BaseApi::ResetAllInstances();  // a new run
    Online();
    ASSERT_EQ(Events().listLogEvent.size(), 2u) << "reloaded at creation";
    EXPECT_EQ(Events().listLogEvent[0].eventLog, MyEventLog::play_level);
    Events().logPlayLevel(2, 0);
    Settle();
    EXPECT_EQ(Events().counts.resent, 2);
    EXPECT_TRUE(Events().listLogEvent.empty());
    EXPECT_EQ(server->Store().EventCount("sim-device-0001"), 3);
}

TEST_F(LogEventApiTest, TheReloadSkipsDamagedEntriesDropsWornOutOnesAndKeepsTheNewestHundred) {
    std::string stored = "1,win_level,1,p:level=1&typelevel=0,d:{\"a\":1,\"b\":2};";
    // Five damaged entries: a first field that is no number, an unknown event, a try count in
    // words, a parameter without a value, and an unknown section. The empty pieces between
    // semicolons are passed over and are not among the five skips counted in the log.
    stored += "x,win_level,1;1,no_such_event,1;1,win_level,many;1,win_level,1,p:nokey;1,win_level,1,zz;;";
    // Five tries are the limit, so the first of these is dropped without being logged as damaged.
    // The second has one try left, and its capital letters do not matter.
    stored += "1,lose_level,5,p:level=9;1,LOSE_LEVEL,4,p:level=8";
    // Must be stored before the first call to Events, since the queue is read when the instance is
    // created.
    prefs().SetString("mem_data_log", stored);
    prefs().SetInt("mem_count_log", 7);
    ASSERT_EQ(Events().listLogEvent.size(), 2u);
    EXPECT_EQ(Events().countLog, 7);
    EXPECT_EQ(Events().listLogEvent[0].data, R"({"a":1,"b":2})") << "the whole body, commas and all";
    EXPECT_EQ(Events().listLogEvent[1].eventLog, MyEventLog::lose_level);
    EXPECT_EQ(Events().listLogEvent[1].countTry, 4);
    EXPECT_EQ(log.Count("mysdk: log queue entry skipped"), 5);

    Myapi::BaseApi::ResetAllInstances();
    std::string many;
    // 150 entries are half as many again as the queue keeps, so the oldest fifty go and levels 51
    // to 150 stay in order.
    for (int n = 1; n <= 150; ++n)
        many += "1,death_level,1,p:level=" + std::to_string(n) + ";";
    prefs().SetString("mem_data_log", many);
    ASSERT_EQ(Events().listLogEvent.size(), 100u);
    EXPECT_EQ(Events().listLogEvent.front().param[0].second, "51");
    EXPECT_EQ(Events().listLogEvent.back().param[0].second, "150");
}

TEST(LogObTest, TheTextFormRoundTripsAnyValueAndBody) {
    // The values hold the characters the text form uses itself: comma, semicolon, ampersand,
    // equals and percent. The body also has a ready-made "%3B", which must come back as those
    // three characters and not as a semicolon.
    LogOb log{
        1, MyEventLog::buy_gun, {{"{nameitemid}", "a,b;c&d=e%f"}, {"gunsku", "x y"}}, R"({"c":"a;b,%3B"})", 3,
        0};
    const std::string text = log.todatalog();
    EXPECT_EQ(text.find(';'), std::string::npos) << "the queue separates entries by semicolons";
    const std::optional<LogOb> back = LogOb::fromDatalog(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->eventLog, log.eventLog);
    EXPECT_EQ(back->param, log.param);
    EXPECT_EQ(back->data, log.data);
    EXPECT_EQ(back->countTry, 3);

    const LogOb bare{1, MyEventLog::attack_win, {}, "", 1, 0};
    // Empty parameters and an empty body leave out their sections altogether, and the short form
    // must be readable again.
    EXPECT_EQ(bare.todatalog(), "1,attack_win,1");
    ASSERT_TRUE(LogOb::fromDatalog("1,attack_win,1"));
    EXPECT_TRUE(LogOb::fromDatalog("1,attack_win,1")->param.empty());
}

}  // namespace
