// crowdrun against its game server: the local server in the process, "off", and the event log's line.
#include "app/ServerLink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "engine/data/Prefs.h"
#include "server/ApiManager.h"
#include "tools/gameserver/GameStore.h"

namespace {

// Each test gets one root folder, with a subfolder for each device or save. Runs in the same
// subfolder continue from each other's files, while runs in different ones start independently.
class ServerLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name joins the process id in the path, so tests of this suite running at the
        // same time keep separate databases and logs.
        root = std::filesystem::temp_directory_path() /
               ("crowdrun_server_" + std::to_string(getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Plays a headless run in the given subfolder and gathers the lines it reports about the
    // server. An empty server string selects the local server in the process, and "off" plays
    // without one. The folder is not emptied here, so a second call with the same name picks up
    // the earlier save and event queue.
    app::RunSummary Run(const std::string& folder, int levels, const std::string& server,
                        std::string* serverLine = nullptr) const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = root / folder;
        options.server = server;
        std::filesystem::create_directories(options.dataDir);
        // Cleared on every call, so the list describes the latest run only; the callback also
        // relies on it being empty to recognise the first line.
        runLines.clear();
        return app::RunHeadless(options, {}, {}, [this, serverLine](const std::string& line) {
            // This test must come before the push_back below, or the list would never be empty and
            // the server line would not be copied out.
            if (serverLine && runLines.empty()) *serverLine = line;
            runLines.push_back(line);
        });
    }
    static std::vector<std::string> Lines(const app::RunSummary& summary) {
        std::vector<std::string> lines;
        for (const app::LevelReport& level : summary.levels)
            lines.push_back(level.Line());
        return lines;
    }
    // A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
    // search in the calling test.
    [[nodiscard]] std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root;
    // The server's lines of the latest run: the server, then one per login answer.
    mutable std::vector<std::string> runLines;
};

TEST_F(ServerLinkTest, ARunLogsItsEventsToTheLocalServerAndPlaysAsWithoutOne) {
    std::string serverLine;
    const app::RunSummary online = Run("on", 3, "", &serverLine);
    EXPECT_TRUE(serverLine.starts_with("server local http://127.0.0.1:")) << serverLine;
    EXPECT_TRUE(serverLine.ends_with("/orvi2/")) << serverLine;
    // Each level logs its start and its win, and the upgrades bought with its coins; all delivered.
    const int sent = online.eventLog.sent;
    // Three levels with a start and a win each make 6. Upgrades add more events, depending on the
    // coins won, so this is a lower bound and the exact count is taken from the run.
    EXPECT_GE(sent, 6);
    // The last number is the server's own count; matching it with sent shows that the events
    // arrived and were not merely posted.
    EXPECT_EQ(online.eventLog.Line(), "event log  sent " + std::to_string(sent) +
                                          "  failed 0  resent 0  queued 0  server " + std::to_string(sent));
    // The server's log holds the request with its query and the status 200, which ties the first
    // level's win to an accepted call.
    EXPECT_NE(
        ReadFile(root / "on" / "server.log")
            .find(
                "POST /orvi2/savelogs?deviceid=sim-device-0001&eventname=win_level&level=1&typelevel=0 200"),
        std::string::npos);
    // The base URL is global state that the run points at its own server, so a later user in this
    // process would otherwise call a server that is gone.
    EXPECT_EQ(Myapi::ApiManager::baseAppUrl, "http://127.0.0.1:18080/orvi2/") << "the run's URL is put back";

    EXPECT_EQ(runLines, (std::vector<std::string>{serverLine, "login ok  raids 0"}));

    // A separate folder gives this run a fresh save. Continuing in "on" would start from a later
    // level and the comparison would mean nothing.
    const app::RunSummary offline = Run("off", 3, "off");
    EXPECT_EQ(Lines(offline), Lines(online)) << "the same seed plays the same levels with no server";
    // At least one login line is required, or the loop below would pass without checking anything.
    ASSERT_GE(runLines.size(), 2u);
    EXPECT_EQ(runLines[0], "server off");
    // Starts at 1 because entry 0 is the server line.
    for (std::size_t i = 1; i < runLines.size(); ++i)
        EXPECT_EQ(runLines[i], "login failed") << "each level's upload tries the login again";
}

TEST_F(ServerLinkTest, EventsOfARunWithoutServerAreResentByTheNextRun) {
    std::string serverLine;
    const app::RunSummary offline = Run("d", 2, "off", &serverLine);
    EXPECT_EQ(serverLine, "server off");
    const int failed = offline.eventLog.failed;
    EXPECT_GE(failed, 4);  // two levels' starts and wins at least
    // Without a server each failed event stays in the queue, so failed and queued are the same
    // number, and the server's count is a dash instead of 0.
    EXPECT_EQ(offline.eventLog.Line(), "event log  sent 0  failed " + std::to_string(failed) +
                                           "  resent 0  queued " + std::to_string(failed) + "  server -");
    // Opens the run's own store to look at the queue as it was saved: the oldest event, the first
    // level's start, comes first. The store is uninstalled again before the next run uses the
    // folder.
    engine::Prefs::Install(engine::Prefs::OpenFile(root / "d" / "prefs.db"));
    EXPECT_TRUE(engine::Prefs::Installed()
                    .GetString("mem_data_log")
                    .starts_with("1,play_level,1,p:level=1&typelevel=0,d:{\"country\":"));
    engine::Prefs::Install(nullptr);

    // The same folder as the first run, so its queue is found and resent.
    const app::RunSummary online = Run("d", 1, "");
    EXPECT_EQ(online.eventLog.resent, failed);
    EXPECT_EQ(online.eventLog.queued, 0);
    // Sent counts this run's own events and leaves out the resent ones, so the server holds the
    // sum: with 4 failed earlier and 2 sent now it would report 6.
    EXPECT_EQ(online.eventLog.server, failed + online.eventLog.sent);
}

TEST_F(ServerLinkTest, ARaidedDeviceSeesWhatItLostAtItsNextLogin) {
    // Options are filled in by hand because the Run helper sets no device id, and the raid has to
    // name this device.
    app::RunOptions options;
    options.levels = 1;
    options.dataDir = root / "a";
    options.deviceId = "dev-a";
    std::filesystem::create_directories(options.dataDir);
    std::vector<std::string> lines;
    const auto collect = [&lines](const std::string& line) { lines.push_back(line); };
    app::RunHeadless(options, {}, {}, collect);
    EXPECT_EQ(lines.back(), "login ok  raids 0");

    // Another device's conquest on dev-a reaches the shared database, then dev-a comes back.
    {
        // The inner block closes this store before the second run needs the same database file.
        // The first run must come before it, so that dev-a has already logged in.
        gameserver::GameStore store((root / "a" / "gameserver.db").string());
        // The form fields name dev-b as the sender and the winner and dev-a as the other player.
        // The JSON text carries the raided base, with one level lost on each of the two towers.
        const auto answer = store.UpdateOtherPlayerTower(
            {{"userid", "dev-b"},
             {"coin", "10"},
             {"attack", "900"},
             {"otheruserid", "dev-a"},
             {"othercoin", "0"},
             {"otherattack", "975"},
             {"otherdefendwarriorlost", "3"},
             {"useridwin", "dev-b"}},
            R"({"playerbuilding":[{"id":0,"level":1,"levellost":1},{"id":1,"level":0,"levellost":1}],)"
            R"("currentcoin":0,"coinlost":0,"attack":975,"status":1})");
        ASSERT_EQ(answer["status"], 1) << answer.dump();
    }
    // Both runs append to this list, so without clearing it the count of 2 below would include the
    // first run's lines.
    lines.clear();
    const app::RunSummary raided = app::RunHeadless(options, {}, {}, collect);
    EXPECT_FALSE(raided.stopped) << "the raid list is read and closed before the level";
    EXPECT_EQ(raided.levels.size(), 1u);
    ASSERT_EQ(lines.size(), 2u);
    // Only the start is checked, so the size of the coin loss may change without breaking the
    // test.
    EXPECT_TRUE(lines[1].starts_with("login ok  raids 1  coins -")) << lines[1];
}

TEST_F(ServerLinkTest, TheAutoplayTakesTheFightNoticeAndFightsABotWithoutServer) {
    app::RunOptions options;
    // The conquest has to come up within these six levels; the fixed seed keeps the run
    // repeatable.
    options.levels = 6;
    options.seed = 3;
    options.server = "off";
    options.dataDir = root / "c";
    std::filesystem::create_directories(options.dataDir);
    std::vector<std::string> conquests;
    const app::RunSummary run = app::RunHeadless(options, {}, {}, [&conquests](const std::string& line) {
        // The callback also receives server and login lines, so conquests are picked out by their
        // prefix.
        if (line.starts_with("conquest ")) conquests.push_back(line);
    });
    EXPECT_FALSE(run.stopped);
    ASSERT_FALSE(conquests.empty());
    EXPECT_NE(conquests[0].find(" (bot)  world "), std::string::npos) << conquests[0];
    // Either result is accepted, since the test is about the fight taking place. Both words are
    // padded to the same width, hence three spaces after "win" and two after "lose".
    EXPECT_TRUE(conquests[0].starts_with("conquest win   vs ") ||
                conquests[0].starts_with("conquest lose  vs "))
        << conquests[0];
    // The fight must also be logged as an analytics call, not just printed.
    EXPECT_NE(ReadFile(root / "c" / "services.log").find("logEvent fight_battle"), std::string::npos);
}

// The port is left open here; what is fixed is the loopback host and the same path ending that the
// local server's URL has.
TEST(ClosedLoopbackUrlTest, NamesAPortOnTheLoopback) {
    const std::string url = app::ClosedLoopbackUrl();
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:"));
    EXPECT_TRUE(url.ends_with("/orvi2/"));
}

}  // namespace
