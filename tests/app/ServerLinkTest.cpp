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

namespace {

class ServerLinkTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("crowdrun_server_" + std::to_string(getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    app::RunSummary Run(const std::string& folder, int levels, const std::string& server,
                        std::string* serverLine = nullptr) const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = root / folder;
        options.server = server;
        std::filesystem::create_directories(options.dataDir);
        return app::RunHeadless(options, {}, {}, [serverLine](const std::string& line) {
            if (serverLine) *serverLine = line;
        });
    }
    static std::vector<std::string> Lines(const app::RunSummary& summary) {
        std::vector<std::string> lines;
        for (const app::LevelReport& level : summary.levels)
            lines.push_back(level.Line());
        return lines;
    }
    [[nodiscard]] std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root;
};

TEST_F(ServerLinkTest, ARunLogsItsEventsToTheLocalServerAndPlaysAsWithoutOne) {
    std::string serverLine;
    const app::RunSummary online = Run("on", 3, "", &serverLine);
    EXPECT_TRUE(serverLine.starts_with("server local http://127.0.0.1:")) << serverLine;
    EXPECT_TRUE(serverLine.ends_with("/orvi2/")) << serverLine;
    // Each level logs its start and its win, and the upgrades bought with its coins; all delivered.
    const int sent = online.eventLog.sent;
    EXPECT_GE(sent, 6);
    EXPECT_EQ(online.eventLog.Line(), "event log  sent " + std::to_string(sent) +
                                          "  failed 0  resent 0  queued 0  server " + std::to_string(sent));
    EXPECT_NE(
        ReadFile(root / "on" / "server.log")
            .find(
                "POST /orvi2/savelogs?deviceid=sim-device-0001&eventname=win_level&level=1&typelevel=0 200"),
        std::string::npos);
    EXPECT_EQ(Myapi::ApiManager::baseAppUrl, "http://127.0.0.1:18080/orvi2/") << "the run's URL is put back";

    const app::RunSummary offline = Run("off", 3, "off");
    EXPECT_EQ(Lines(offline), Lines(online)) << "the same seed plays the same levels with no server";
}

TEST_F(ServerLinkTest, EventsOfARunWithoutServerAreResentByTheNextRun) {
    std::string serverLine;
    const app::RunSummary offline = Run("d", 2, "off", &serverLine);
    EXPECT_EQ(serverLine, "server off");
    const int failed = offline.eventLog.failed;
    EXPECT_GE(failed, 4);  // two levels' starts and wins at least
    EXPECT_EQ(offline.eventLog.Line(), "event log  sent 0  failed " + std::to_string(failed) +
                                           "  resent 0  queued " + std::to_string(failed) + "  server -");
    engine::Prefs::Install(engine::Prefs::OpenFile(root / "d" / "prefs.db"));
    EXPECT_TRUE(engine::Prefs::Installed()
                    .GetString("mem_data_log")
                    .starts_with("1,play_level,1,p:level=1&typelevel=0,d:{\"country\":"));
    engine::Prefs::Install(nullptr);

    const app::RunSummary online = Run("d", 1, "");
    EXPECT_EQ(online.eventLog.resent, failed);
    EXPECT_EQ(online.eventLog.queued, 0);
    EXPECT_EQ(online.eventLog.server, failed + online.eventLog.sent);
}

TEST(ClosedLoopbackUrlTest, NamesAPortOnTheLoopback) {
    const std::string url = app::ClosedLoopbackUrl();
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:"));
    EXPECT_TRUE(url.ends_with("/orvi2/"));
}

}  // namespace
