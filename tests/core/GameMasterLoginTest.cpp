// The game's scene logs in to the local game server, applies raids and runs its after-login jobs.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/BuildingInfo.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/PlayerBuilding.h"
#include "content/scene/GameScene.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/SaveKeys.h"
#include "core/UIController.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "sdk/FIRhelper.h"
#include "server/ApiRecords.h"
#include "server/SingleTonApi.h"
#include "tests/server/ServerFixture.h"

namespace {

using gameserver::FailMode;
using kalvo::sdk::PlayerPrefsUtil;
namespace SaveKeys = kalvo::sdk::SaveKeys;

// The device id that the login sends. The server's records name this player by it, so a base
// listed under it is the player's own.
constexpr const char* kDevice = "sim-device-0001";

// Tests store what the login should find, build the scene, let it settle and then read the
// server's journal to see which requests arrived. The storing has to come before Build when the
// first login matters, because that login starts with the first frame.
class GameMasterLoginTest : public server_test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        // FIRhelper keeps its run state outside the scene, so it is reset before and after each
        // test to keep one test's login from showing in the next.
        kalvo::sdk::FIRhelper::ResetRunState();
        engine::ScriptedFinger::Install(*scene);
    }
    void TearDown() override {
        ServerTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        engine::Physics::ResetSettings();
    }

    // Builds the game's scene from what the test stored; its first frame starts the login.
    void Build() {
        game = content::BuildGameScene(*scene);
        master = game.master.Get();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(master, nullptr);
    }
    void BuildAndSettle() {
        Build();
        Settle();
    }

    // The targets (without "/orvi2/") of the requests that reached `route`, in order.
    [[nodiscard]] std::vector<std::string> Targets(const std::string& route) const {
        std::vector<std::string> targets;
        for (const auto& entry : server->Journal()) {
            // The 7 is the length of "/orvi2/"; a target without that prefix is kept whole.
            const std::string target = entry.target.substr(entry.target.starts_with("/orvi2/") ? 7 : 0);
            // The "?" after the route keeps a longer route with the same beginning from matching.
            if (target.starts_with(route + "?")) targets.push_back(target);
        }
        return targets;
    }
    // For requests under "/orvi2/" the entries line up with those of Targets for the same route,
    // so the same index gives a request's query and its body.
    [[nodiscard]] std::vector<std::string> Bodies(const std::string& route) const {
        std::vector<std::string> bodies;
        for (const auto& entry : server->Journal())
            if (entry.target.starts_with("/orvi2/" + route + "?")) bodies.push_back(entry.body);
        return bodies;
    }
    // Returns the value as it was sent, still percent-encoded. The marker starts with "&", so the
    // first parameter after the "?" is not found. For the last parameter the search for the next
    // "&" gives npos, and substr then takes the rest of the string. "<missing>" tells an absent
    // key from an empty value.
    [[nodiscard]] static std::string QueryValue(const std::string& target, const std::string& key) {
        const std::string marker = "&" + key + "=";
        const std::size_t at = target.find(marker);
        if (at == std::string::npos) return "<missing>";
        const std::size_t from = at + marker.size();
        return target.substr(from, target.find('&', from) - from);
    }

    [[nodiscard]] PlayerBuilding& Base() const { return *game.base->playerBuilding.Get(); }
    // Finds the tower by its type, not by its place in the list. It returns a reference and so
    // cannot answer with null; a missing type throws and fails the test.
    [[nodiscard]] BuildingInfo& Tower(int type) const {
        for (const auto& tower : Base().listBuilding)
            if (tower->type == type) return *tower.Get();
        throw std::logic_error("no tower");
    }

    content::GameScene game;
    // Stays null until Build has run. The tests that loop over cases use this to build the scene
    // in their first round only.
    GameMaster* master = nullptr;
};

TEST_F(GameMasterLoginTest, TheFirstFrameLogsInOnceAsTheDeviceAndUploadsTheBaseTheServerLacks) {
    PlayerPrefsUtil::CurrentCoinPlayer.Set(700);
    BuildAndSettle();
    const auto logins = Targets("servicelogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(
        logins[0].starts_with("servicelogin?platform=ANDROID&gameid=3&deviceid=sim-device-0001&username="))
        << logins[0];
    EXPECT_EQ(logins[0].find("googleid"), std::string::npos);
    EXPECT_EQ(master->statusLogin, 1);
    // The fallback -1 differs from the expected 0, so this also shows that the login stored the
    // kind.
    EXPECT_EQ(prefs().GetInt("mem_curr_type_login", -1), 0);
    EXPECT_EQ(prefs().GetInt("mem_send_gcm_ok", 0), 0) << "the stand-in's token has 19 characters";
    // The server holds no base for a new device, so the coins differ: one upload, then nothing pending.
    ASSERT_EQ(Targets("serviceupdatemyinfo").size(), 1u);
    EXPECT_EQ(Bodies("serviceupdatemyinfo")[0], PlayerPrefsUtil::DataBuildingPlayer.Get());
    EXPECT_EQ(master->statusWorkAfterLogin, 0);
}

TEST_F(GameMasterLoginTest, TheAccountKindFollowsTheStoredIdsAndALongPushTokenCountsAsSent) {
    struct Case {
        const char* gameUser;
        const char* fbUser;
        const char* accountPart;  // in the login query, or "" for none
        int type;
    };
    // A one-character id counts as none, so "g" or "f" alone leaves a plain device login of type
    // 0. With both "g9" and "f77" stored, the query carries the fbid and the type is 3.
    for (const Case& c : {Case{"g9", "", "&googleid=g9", 1}, Case{"g9", "f77", "&fbid=f77", 3},
                          Case{"g", "", "", 0}, Case{"", "f", "", 0}}) {
        SCOPED_TRACE(std::string(c.gameUser) + "/" + c.fbUser);
        SaveKeys::GameUserId.Set(c.gameUser);
        SaveKeys::FBUserId.Set(c.fbUser);
        prefs().SetString("get_gcm_id", "push-token-of-24-chars!!");
        sim.push->SetRegistrationToken("push-token-of-24-chars!!");
        // Both values are put back so that each case has to write them itself; a value left by the
        // case before could otherwise pass.
        prefs().SetInt("mem_curr_type_login", -1);
        prefs().SetInt("mem_send_gcm_ok", 0);
        // Later rounds keep the scene: setting statusLogin to 0 makes CheckLogin log in again with
        // the ids stored above.
        if (master) {
            master->statusLogin = 0;
            kalvo::sdk::FIRhelper::Instance->gcm_id = "push-token-of-24-chars!!";
            master->CheckLogin(0);
            Settle();
        } else {
            BuildAndSettle();
        }
        // The journal still holds the logins of earlier rounds, so only the last one belongs to
        // this case.
        const std::string login = Targets("servicelogin").back();
        if (*c.accountPart) {
            EXPECT_NE(login.find(c.accountPart), std::string::npos) << login;
        } else {
            EXPECT_EQ(login.find("googleid="), std::string::npos) << login;
            EXPECT_EQ(login.find("fbid="), std::string::npos) << login;
        }
        EXPECT_EQ(prefs().GetInt("mem_curr_type_login", -1), c.type);
        EXPECT_EQ(prefs().GetInt("mem_send_gcm_ok", 0), 1);
    }
}

TEST_F(GameMasterLoginTest, TheLoginSettlesTheNameFromTheSignInName) {
    struct Case {
        const char* stored;
        const char* signedIn;
        const char* sent;
    };
    // A stored name of two characters, "Al", gives way to the sign-in name "Bob", while "Zed" with
    // three is kept. "UID_1" gives way despite its length, but not to "Bo", which is too short.
    // Without a sign-in name the stored one stays.
    for (const Case& c :
         {Case{"", "", ""}, Case{"Al", "Bob", "Bob"}, Case{"Al", "", "Al"}, Case{"UID_1", "Bob", "Bob"},
          Case{"UID_1", "Bo", "UID_1"}, Case{"Zed", "Bob", "Zed"}}) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.signedIn);
        PlayerPrefsUtil::PlayerName.Set(c.stored);
        SaveKeys::GameUserName.Set(c.signedIn);
        if (master) {
            master->statusLogin = 0;
            master->CheckLogin(0);
            Settle();
        } else {
            BuildAndSettle();
        }
        EXPECT_EQ(QueryValue(Targets("servicelogin").back(), "username"), c.sent);
        EXPECT_EQ(PlayerPrefsUtil::PlayerName.Get(), c.sent);
    }
}

TEST_F(GameMasterLoginTest, RaidsTakeCoinsUpToThoseThereAreLowerTowersAndKeepFiveDefenders) {
    BuildAndSettle();
    struct Case {
        int coinlost;
        int coinsAfter;
    };
    // A loss of 300 leaves 1000 - 300 = 700, a loss of 5000 stops at 0, and a negative loss is
    // ignored and adds no coins.
    for (const Case& c : {Case{300, 700}, Case{5000, 0}, Case{-50, 1000}}) {
        SCOPED_TRACE(c.coinlost);
        game.stats->currentCoins = 1000;
        Myapi::LoginResultOb answer;
        answer.status = 1;
        answer.coinlost = c.coinlost;
        // The answer is handed straight to the handler, so these cases depend on neither the
        // server nor a new login.
        master->OnLoginResult(&answer);
        EXPECT_EQ(game.stats->currentCoins, c.coinsAfter);
        EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), c.coinsAfter) << "stored, never below 0";
    }

    struct Defenders {
        int before;
        int lost;
        int after;
    };
    // 12 - 3 gives 9, but 6 - 3 would give 3 and is held at 5. The negative loss leaves the 6 as
    // it was.
    for (const Defenders& d : {Defenders{12, 3, 9}, Defenders{6, 3, 5}, Defenders{6, -4, 6}}) {
        Base().defendWarrior = d.before;
        Myapi::LoginResultOb answer;
        answer.status = 1;
        answer.defendwarriorlost = d.lost;
        master->OnLoginResult(&answer);
        EXPECT_EQ(Base().defendWarrior, d.after) << d.before << " - " << d.lost;
    }

    Tower(2).level = 2;
    Tower(1).level = 4;
    Myapi::LoginResultOb answer;
    answer.status = 1;
    // Each entry holds a tower's id, its level and the levels lost. Tower 2 loses 3 of its 2
    // levels, so it stops at 0 and counts as destroyed. Id 7 lies outside the types 0 to 4 and
    // must not disturb the entries around it.
    answer.playerbuilding = {{2, 0, 3}, {7, 0, 2}, {1, 4, 0}};
    master->OnLoginResult(&answer);
    EXPECT_EQ(Tower(2).level, 0);
    EXPECT_EQ(Tower(2).isDestroyed, 1);
    EXPECT_EQ(Tower(1).level, 4) << "no levels lost, untouched";
    EXPECT_EQ(Tower(1).isDestroyed, 0);
    EXPECT_NE(PlayerPrefsUtil::DataBuildingPlayer.Get().find(R"({"id":2,"level":0,"isDestroyed":1})"),
              std::string::npos)
        << "the raided base is saved";
}

TEST_F(GameMasterLoginTest, ALoginListingRaidsShowsTheHistoryAndAsksForTheRevengeListOnce) {
    BuildAndSettle();
    Myapi::LoginResultOb answer;
    answer.status = 1;
    // The coins match the player's own, so they give no reason for an upload beside the revenge
    // request.
    answer.currentcoin = game.stats->currentCoins;
    answer.listattack = {{"dev-b", "Bea", "", 0}};
    master->OnLoginResult(&answer);
    // The revenge list is asked for by an after-login job, so its request is in the journal only
    // once the scene has settled.
    Settle();
    EXPECT_TRUE(game.ui->historyPanel->activeSelf());
    EXPECT_EQ(Targets("getlistrevenge").size(), 1u);
    EXPECT_EQ(master->statusWorkAfterLogin & GameMaster::kJobRevenge, 0);
}

TEST_F(GameMasterLoginTest, TheBaseIsUploadedOnlyWhenTheServersCopyDiffers) {
    BuildAndSettle();
    const std::size_t uploads = Targets("serviceupdatemyinfo").size();
    struct Case {
        int coinsDelta;
        int levelDelta;
        bool upload;
    };
    // The first case is the control, with equal coins and an equal level. After it, a single coin
    // or a single level is enough for an upload. The answer lists only tower 0, and the towers it
    // leaves out do not cause an upload in the control case.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.coinsDelta) + "/" + std::to_string(c.levelDelta));
        const std::size_t before = Targets("serviceupdatemyinfo").size();
        Myapi::LoginResultOb answer;
        answer.status = 1;
        answer.currentcoin = game.stats->currentCoins + c.coinsDelta;
        answer.playerbuilding = {{0, Tower(0).level + c.levelDelta, 0}};
        master->OnLoginResult(&answer);
        Settle();
        EXPECT_EQ(Targets("serviceupdatemyinfo").size(), before + (c.upload ? 1 : 0));
    }
    EXPECT_GE(Targets("serviceupdatemyinfo").size(), uploads);
}

TEST_F(GameMasterLoginTest, AFailedLoginKeepsTheJobsAndTheNextCheckLogsInAgain) {
    for (FailMode mode : {FailMode::Http500, FailMode::NotJson, FailMode::Null, FailMode::Delay}) {
        SCOPED_TRACE(std::string(gameserver::NameOf(mode)));
        server->ClearFailures();
        server->SetFailure("servicelogin", mode, 1, 1.5);
        if (!master) {
            // The login of the first build uses up the single failure, so it is set again for the
            // login below.
            BuildAndSettle();
            server->SetFailure("servicelogin", mode, 1, 1.5);
        }
        master->statusLogin = 0;
        master->CheckLogin(1);
        // A statusLogin of 2 means that a login is under way, so the wait ends with either
        // outcome: 1 for logged in or -1 for failed.
        SettleUntil([&] { return master->statusLogin != 2; }, 3);
        EXPECT_EQ(master->statusLogin, -1);
        EXPECT_NE(master->statusWorkAfterLogin & GameMaster::kJobUploadBase, 0);
        const std::size_t logins = Targets("servicelogin").size();
        // No job is added here. The failed status alone makes CheckLogin log in again, and the
        // success then runs the upload that was kept.
        master->CheckLogin(0);
        Settle();
        EXPECT_GT(Targets("servicelogin").size(), logins);
        EXPECT_EQ(master->statusLogin, 1);
        EXPECT_EQ(master->statusWorkAfterLogin & GameMaster::kJobUploadBase, 0) << "the upload went up";
    }
}

TEST_F(GameMasterLoginTest, AFailedLoginUnderASearchStillOffersOpponents) {
    struct Case {
        int level;
        bool opponentsFail;
        bool asksServer;
        const char* firstName;  // "" for easy bots with random names
    };
    // Below level 5 the server is not asked and easy bots are offered. At level 5 it is asked even
    // though the login failed, and when that request fails too, the list starts with the named bot
    // "Oliver". Each case ends with nine opponents.
    for (const Case& c :
         {Case{4, false, false, ""}, Case{5, false, true, ""}, Case{5, true, true, "Oliver"}}) {
        SCOPED_TRACE(c.level);
        server->ClearFailures();
        server->SetFailure("servicelogin", FailMode::Http500, 1);
        if (c.opponentsFail) server->SetFailure("servicegetotherplayernew", FailMode::Http500, 1);
        PlayerPrefsUtil::Level.Set(c.level);
        const std::size_t searches = Targets("servicegetotherplayernew").size();
        if (!master) {
            BuildAndSettle();
            server->SetFailure("servicelogin", FailMode::Http500, 1);
        }
        master->statusLogin = 0;
        master->listEnemy.clear();
        // The first call starts the login, and the second adds the search while that login is
        // still running. The search must get its opponents although the login it waits for fails.
        master->CheckLogin(0);
        master->CheckLogin(GameMaster::kJobOpponents);
        Settle();
        EXPECT_EQ(master->statusLogin, -1);
        EXPECT_EQ(Targets("servicegetotherplayernew").size(), searches + (c.asksServer ? 1 : 0));
        ASSERT_EQ(master->listEnemy.size(), 9u);
        if (*c.firstName) {
            EXPECT_EQ(master->listEnemy[0].otherPlayerName, c.firstName);
        }
        if (!c.asksServer) {
            for (const InfoOtherPlayer& bot : master->listEnemy) {
                EXPECT_EQ(bot.otherDefendWarrior, 4);
                EXPECT_EQ(bot.otherPlayerID, "0");
                EXPECT_EQ(bot.otherCurrentworld, 1);
                EXPECT_GE(bot.otherCurrentCoin, 1000);
                EXPECT_LE(bot.otherCurrentCoin, 2499);
            }
        }
        EXPECT_EQ(master->statusWorkAfterLogin & GameMaster::kJobOpponents, 0);
    }
}

TEST_F(GameMasterLoginTest, JobsInFlightGoOnceEachAndAskedAgainOnceMoreWithTheNewestRecord) {
    BuildAndSettle();
    const std::size_t uploads = Targets("serviceupdatemyinfo").size();
    // The first request to each of the two routes is held without an answer until Release, which
    // keeps both jobs in flight while more work is added.
    server->SetFailure("serviceupdatemyinfo", FailMode::Hold, 1);
    server->SetFailure("serviceupdateotherplayertower", FailMode::Hold, 1);
    const int received = server->Received();
    master->CheckLogin(GameMaster::kJobUploadBase);
    // The first upload has to reach the server before the coins change, so that it carries the old
    // record and the second call asks for something new.
    ASSERT_TRUE(SettleUntil([&] { return server->Received() > received; }, 2));
    game.stats->AddCoins(123);
    master->CheckLogin(GameMaster::kJobUploadBase);
    // Each queued result keeps the otherUserId that was set when it was queued. Both requests are
    // checked below for their own id, so setting it to "second" must not change the first entry.
    master->otherUserId = "first";
    master->QueueConquestResult(R"({"n":1})");
    master->otherUserId = "second";
    master->QueueConquestResult(R"({"n":2})");
    EXPECT_EQ(master->pendingConquests().size(), 2u);
    ASSERT_TRUE(SettleUntil([&] { return server->Received() > received + 1; }, 2));
    // The two requests are the held upload and the first conquest. The second upload and the
    // second conquest wait for their answers.
    EXPECT_EQ(server->Received(), received + 2) << "nothing goes twice while in flight";
    server->Release();
    Settle();
    const auto bodies = Bodies("serviceupdatemyinfo");
    ASSERT_EQ(bodies.size(), uploads + 2) << "the held upload, then one more";
    EXPECT_EQ(bodies.back(), PlayerPrefsUtil::DataBuildingPlayer.Get()) << "the newest record";
    const auto conquests = Targets("serviceupdateotherplayertower");
    ASSERT_EQ(conquests.size(), 2u);
    EXPECT_EQ(QueryValue(conquests[0], "otheruserid"), "first");
    EXPECT_EQ(QueryValue(conquests[1], "otheruserid"), "second");
    EXPECT_EQ(Bodies("serviceupdateotherplayertower")[1], R"({"n":2})");
    EXPECT_TRUE(master->pendingConquests().empty());
    EXPECT_EQ(master->statusWorkAfterLogin, 0);
}

TEST_F(GameMasterLoginTest, ADamagedRecordIsRewrittenFromTheBaseBeforeItsUpload) {
    BuildAndSettle();
    // This is valid JSON but has no list of buildings, so it cannot be uploaded as a base. The
    // scene still holds the real base and can write the record anew.
    PlayerPrefsUtil::DataBuildingPlayer.Set(R"({"currentcoin":1,"world":1})");
    const std::size_t uploads = Targets("serviceupdatemyinfo").size();
    master->CheckLogin(GameMaster::kJobUploadBase);
    Settle();
    ASSERT_EQ(Targets("serviceupdatemyinfo").size(), uploads + 1);
    EXPECT_TRUE(Bodies("serviceupdatemyinfo").back().starts_with(R"({"playerbuilding":[)"))
        << Bodies("serviceupdatemyinfo").back();
}

TEST_F(GameMasterLoginTest, ServerOpponentsAreMadeSafeToLoad) {
    PlayerPrefsUtil::Level.Set(5);
    BuildAndSettle();
    // Three players cover the repairs: "two" has values out of range and missing towers, "pair"
    // has no name and lists type 4 twice, and the third is this device itself.
    const auto answer = Myapi::ReadAnswer<Myapi::GetOtherResultOb>(
        R"({"status":1,"players":[)"
        R"({"otheruserdeviceid":"two","otherusername":"Two","world":0,"defendwarrior":900,"currentcoin":70,)"
        R"("playerbuilding":[{"id":0,"level":0},{"id":1,"level":14}]},)"
        R"({"otheruserdeviceid":"pair","otherusername":"","world":2,"defendwarrior":2,)"
        R"("playerbuilding":[{"id":3,"level":3},{"id":4,"level":4},{"id":4,"level":9}]},)"
        R"({"otheruserdeviceid":"sim-device-0001","otherusername":"Me","world":1}]})");
    ASSERT_TRUE(answer.record);
    master->listEnemy.clear();
    master->OnEnemyListResult(&*answer.record);
    ASSERT_EQ(master->listEnemy.size(), 2u) << "the player's own base is left out";
    const InfoOtherPlayer& two = master->listEnemy[0];
    // World 0 is raised to 1 and 900 defenders are cut to 50. Tower levels are held between 1 and
    // 10, so 0 becomes 1 and 14 becomes 10, and the types not listed are filled in so that a
    // tower's index equals its type.
    EXPECT_EQ(two.otherCurrentworld, 1);
    EXPECT_EQ(two.otherDefendWarrior, 50);
    ASSERT_EQ(two.buildingInfos.size(), 5u);
    EXPECT_EQ(two.buildingInfos[0].level, 1);
    EXPECT_EQ(two.buildingInfos[1].level, 10);
    for (int type = 0; type < 5; ++type) {
        EXPECT_EQ(two.buildingInfos[type].type, type);
        EXPECT_GE(two.buildingInfos[type].level, 1);
        EXPECT_LE(two.buildingInfos[type].level, 10);
    }
    const InfoOtherPlayer& pair = master->listEnemy[1];
    EXPECT_FALSE(pair.otherPlayerName.empty()) << "an empty name takes a bot's";
    ASSERT_EQ(pair.buildingInfos.size(), 5u);
    EXPECT_EQ(pair.buildingInfos[3].level, 3);
    EXPECT_EQ(pair.buildingInfos[4].level, 4) << "the first tower of a type counts";

    // An answer with no players falls back to nine bots, which take their names from otherName in
    // order and the player's current world.
    const auto empty = Myapi::ReadAnswer<Myapi::GetOtherResultOb>(R"({"status":1,"players":[]})");
    master->listEnemy.clear();
    master->OnEnemyListResult(&*empty.record);
    ASSERT_EQ(master->listEnemy.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(master->listEnemy[i].otherPlayerName, master->otherName[i]);
        EXPECT_EQ(master->listEnemy[i].otherCurrentworld, BuildingSystem::CurrentWorld());
    }
}

TEST_F(GameMasterLoginTest, TheSearchAsksTheServerFromLevelFiveAndOffersItsPlayers) {
    server->SeedPlayers(3, 7);
    PlayerPrefsUtil::Level.Set(5);
    BuildAndSettle();
    master->CheckLogin(GameMaster::kJobOpponents);
    Settle();
    // Exactly one search is expected, so the login by itself must not have asked for opponents.
    ASSERT_EQ(Targets("servicegetotherplayernew").size(), 1u);
    ASSERT_EQ(master->listEnemy.size(), 3u);
    for (const InfoOtherPlayer& opponent : master->listEnemy)
        EXPECT_TRUE(opponent.otherPlayerID.starts_with("seed-7-")) << opponent.otherPlayerID;
}

// The base's own records on the server: the tower event and the escaped record come back whole.
TEST_F(GameMasterLoginTest, TheBuildTowerEventAndTheEscapedRecordRoundTripThroughTheServer) {
    // The quote and the backslash need escaping both in the JSON record and in the query, which
    // makes this name a test of the two paths.
    PlayerPrefsUtil::PlayerName.Set(R"(A"B\C)");
    BuildAndSettle();
    game.stats->AddCoins(50000);
    Tower(0).UpgradeBuilding(1, BuildingSystem::CurrentWorld());
    // The record is saved before the upload is asked for, since the upload sends the stored
    // record.
    game.base->SaveDataPlayer();
    master->CheckLogin(GameMaster::kJobUploadBase);
    Settle();
    const auto logs = Targets("savelogs");
    // Other events may be logged as well, so one matching request among them is enough.
    EXPECT_TRUE(std::ranges::any_of(logs, [](const std::string& t) {
        return t.find("eventname=build_tower") != std::string::npos;
    })) << (logs.empty() ? "no event" : logs.back());
    const std::string record = PlayerPrefsUtil::DataBuildingPlayer.Get();
    EXPECT_NE(record.find(R"("username":"A\"B\\C"})"), std::string::npos) << record;
    EXPECT_EQ(Bodies("serviceupdatemyinfo").back(), record);
    // QueryValue does not decode, so the quote is seen as %22 and the backslash as %5C.
    EXPECT_EQ(QueryValue(Targets("serviceupdatemyinfo").back(), "username"), "A%22B%5CC");

    // Another device sees the name and the built tower as the server stored them.
    sim.android->SetDeviceUniqueIdentifier("other-device");
    const auto answer = Myapi::ReadAnswer<Myapi::GetOtherResultOb>(
        server->Store().GetOtherPlayers({{"userid", "other-device"}}).dump());
    ASSERT_TRUE(answer.record);
    ASSERT_EQ(answer.record->players.size(), 1u);
    EXPECT_EQ(answer.record->players[0].otherusername, R"(A"B\C)");
    EXPECT_EQ(answer.record->players[0].otheruserdeviceid, kDevice);
    const auto& towers = answer.record->players[0].playerbuilding;
    ASSERT_FALSE(towers.empty());
    EXPECT_EQ(towers[0].level, Tower(0).level);
}

}  // namespace

namespace {

// Two devices, one server: this device (B) finds A as its only opponent, beats it, and A's next
// login brings the raid and lists B for revenge.
TEST_F(GameMasterLoginTest, AConquestOfAnotherDeviceReachesItsNextLoginAndItsRevengeList) {
    gameserver::GameStore& store = server->Store();
    // Ada's device runs no client here: her base goes straight into the store, with the same
    // values in the parameters as in the body.
    ASSERT_EQ(store.UpdateMyInfo({{"userid", "dev-a"},
                                  {"currentcoin", "50000"},
                                  {"attack", "5600"},
                                  {"defendwarrior", "10"},
                                  {"attackwarrior", "5"},
                                  {"world", "1"},
                                  {"username", "Ada"}},
                                 R"({"playerbuilding":[{"id":0,"level":3,"isDestroyed":0},)"
                                 R"({"id":1,"level":2,"isDestroyed":0},{"id":2,"level":2,"isDestroyed":0},)"
                                 R"({"id":3,"level":1,"isDestroyed":0},{"id":4,"level":1,"isDestroyed":0}],)"
                                 R"("currentcoin":50000,"attack":5600,"defendwarrior":10,"attackwarrior":5,)"
                                 R"("world":1,"username":"Ada"})")["status"],
              1);
    // The search asks the server only from level 5, so a lower level would bring bots and never
    // Ada.
    PlayerPrefsUtil::Level.Set(5);
    BuildAndSettle();
    master->CheckLogin(GameMaster::kJobOpponents);
    Settle();
    ASSERT_EQ(master->listEnemy.size(), 1u);
    // This is a copy, so the battle below does not depend on what later happens to listEnemy.
    const InfoOtherPlayer ada = master->listEnemy[0];
    EXPECT_EQ(ada.otherPlayerID, "dev-a");
    EXPECT_EQ(ada.otherPlayerName, "Ada");
    EXPECT_EQ(ada.otherDefendWarrior, 10);
    EXPECT_EQ(ada.buildingInfos[0].level, 3);

    // The battle is won: every building falls a level and 40 per cent of the coins go.
    ConquerSystemController& battle = *game.base->conquerSystem;
    battle.LoadInfoBattle(ada);
    for (const auto& tower : battle.listAnchor)
        tower->Damage(99999, "");
    // 40 per cent of Ada's 50000 coins is 20000, the loss her next login must report, and 30000
    // stay with her.
    master->otherCoinLost = ConquerSystemController::Loot(ada.otherCurrentCoin, 40);
    master->otherCoin = ada.otherCurrentCoin - master->otherCoinLost;
    master->useridWin = kDevice;
    master->otherDefendLost = 3;
    // The outcome set above has to be in place before this call and the queueing after it, as
    // dataOtherPlayer is the body that is sent to the server.
    battle.SaveBuildingOtherPlayer(true);
    master->QueueConquestResult(battle.dataOtherPlayer);
    Settle();
    const auto conquests = Targets("serviceupdateotherplayertower");
    ASSERT_EQ(conquests.size(), 1u);
    EXPECT_EQ(QueryValue(conquests[0], "otheruserid"), "dev-a");
    EXPECT_EQ(Bodies("serviceupdateotherplayertower")[0], battle.dataOtherPlayer);

    const auto login = Myapi::ReadAnswer<Myapi::LoginResultOb>(store.Login({{"deviceid", "dev-a"}}).dump());
    ASSERT_TRUE(login.record);
    EXPECT_EQ(login.record->coinlost, 20000);
    EXPECT_EQ(login.record->defendwarriorlost, 3);
    ASSERT_EQ(login.record->listattack.size(), 1u);
    EXPECT_EQ(login.record->listattack[0].deviceid, kDevice);
    // Each of the five towers falls by one level, including those that stood at level 1, which
    // makes 5 in all.
    int levelsLost = 0;
    for (const auto& tower : login.record->playerbuilding)
        levelsLost += tower.levellost;
    EXPECT_EQ(levelsLost, 5);
    const auto revenge =
        Myapi::ReadAnswer<Myapi::GetListRevengeResult>(store.GetRevengeList({{"userid", "dev-a"}}).dump());
    ASSERT_TRUE(revenge.record);
    ASSERT_EQ(revenge.record->listattack.size(), 1u);
    EXPECT_EQ(revenge.record->listattack[0].deviceid, kDevice);
}

}  // namespace

namespace {

TEST_F(GameMasterLoginTest, ARecordThatCannotBeReadOrRewrittenIsNotUploadedAndWaits) {
    PlayerPrefsUtil::DataBuildingPlayer.Set(R"({"currentcoin":5})");
    // This GameMaster stands alone, without the game's scene. Its login still succeeds, so the
    // unreadable record is the only thing that holds the upload back.
    master = Create("GameMaster")->AddComponent<GameMaster>();  // no base screen to rewrite it
    Settle();
    ASSERT_EQ(master->statusLogin, 1);
    master->CheckLogin(GameMaster::kJobUploadBase);
    Settle();
    EXPECT_TRUE(Targets("serviceupdatemyinfo").empty());
    // The job's bit stays set, so the upload is still pending and is not dropped.
    EXPECT_NE(master->statusWorkAfterLogin & GameMaster::kJobUploadBase, 0);
    EXPECT_TRUE(log.Contains("mysdk: the base record cannot be read; it is not uploaded"));
}

}  // namespace
