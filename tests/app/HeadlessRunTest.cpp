// crowdrun's headless run: one line per level, the save file kept between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/data/Prefs.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "sdk/ImageCache.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A fresh data directory per test and process (other checkouts may run the same tests at the same
// time), removed afterwards.
class HeadlessRunTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs of the same test in other checkouts out of this folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("crowdrun_test_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    [[nodiscard]] app::RunSummary Run(int levels, const std::string& ads = "fill") const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = dataDir;
        options.ads = ads;
        return app::RunHeadless(options);
    }

    // The stored int `key` of the data directory's save file.
    [[nodiscard]] int Saved(const char* key, int def) const {
        engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
        const int value = engine::Prefs::Installed().GetInt(key, def);
        engine::Prefs::Install(nullptr);
        return value;
    }

    // Reads (or, with `write`, first writes) the saved level of the data directory.
    [[nodiscard]] int SavedLevel(int write = 0) const {
        engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
        if (write > 0) PlayerPrefsUtil::Level.Set(write);
        const int level = PlayerPrefsUtil::Level.Get();
        engine::Prefs::Install(nullptr);
        return level;
    }

    std::filesystem::path dataDir;
};

struct LineCase {
    app::LevelReport report;
    std::string line;
};

TEST(LevelReportTest, LinesStartWithTheLevelAndTheOutcomeWord) {
    using app::LevelOutcome;
    const std::vector<LineCase> cases = {
        {{4, LevelOutcome::Win, 23, 1840}, "level 4  win   castle 23  coins 1840"},
        {{12, LevelOutcome::Lose, 7, 0}, "level 12  lose  castle 7  coins 0"},
        {{1, LevelOutcome::Dead, 0, 35}, "level 1  dead  castle 0  coins 35"},
        {{4, LevelOutcome::Bonus, 1, 5009}, "level 4  bonus castle 1  coins 5009"},
        {{2, LevelOutcome::Castle, 19, 0}, "level 2  castle castle 19  coins 0"},
        {{3, LevelOutcome::Timeout, 5, 10}, "level 3  timeout castle 5  coins 10"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(c.report.Line(), c.line);
}

// The level of the line after `report`: one more after a won battle, the same after anything else (a
// lost battle or a death retries the level, a bonus map sits between two levels).
int NextLevel(const app::LevelReport& report) {
    return report.outcome == app::LevelOutcome::Win ? report.level + 1 : report.level;
}

TEST_F(HeadlessRunTest, PlaysTheFirstLevelsThroughTheirCastleBattlesAndASecondRunContinues) {
    const std::regex line(R"(^level \d+  (win |lose|dead|bonus)\s*castle \d+  coins \d+$)");
    const app::RunSummary first = Run(3);
    ASSERT_EQ(first.levels.size(), 3u);
    EXPECT_FALSE(first.stopped);
    EXPECT_EQ(first.levels.front().level, 1);
    int battles = 0;
    for (std::size_t i = 0; i < first.levels.size(); ++i) {
        const app::LevelReport& report = first.levels[i];
        EXPECT_TRUE(std::regex_match(report.Line(), line)) << report.Line();
        if (report.outcome == app::LevelOutcome::Win || report.outcome == app::LevelOutcome::Lose) ++battles;
        if (i + 1 < first.levels.size()) {
            EXPECT_EQ(first.levels[i + 1].level, NextLevel(report)) << report.Line();
        }
    }
    // The first maps carry soldiers enough for the castles of the first levels.
    EXPECT_GE(battles, 1);
    if (first.levels.front().outcome != app::LevelOutcome::Dead) {
        EXPECT_GT(first.levels.front().castleMembers, 1);
    }

    const int saved = SavedLevel();
    EXPECT_EQ(saved, NextLevel(first.levels.back()));
    // The coins are kept for the next run (which spends some of them on upgrades in its menu).
    EXPECT_EQ(Saved(std::string(PlayerPrefsUtil::CurrentCoinPlayer.Key()).c_str(), -1),
              first.levels.back().coins);
    const app::RunSummary second = Run(1);
    ASSERT_EQ(second.levels.size(), 1u);
    EXPECT_EQ(second.levels.front().level, saved);
}

TEST_F(HeadlessRunTest, ABonusMapDueBeforeLevelFourEndsAtItsChestAndLevelFourFollows) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::memIdxbonusMap.Set(0);  // the first gold run
    engine::Prefs::Install(nullptr);
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_EQ(run.levels[0].level, 4);
    EXPECT_EQ(run.levels[0].outcome, app::LevelOutcome::Bonus) << run.levels[0].Line();
    EXPECT_TRUE(std::regex_match(run.levels[0].bonusLine,
                                 std::regex(R"(^bonus chest  members [1-9]\d*  coins \+300$)")))
        << run.levels[0].bonusLine;
    EXPECT_TRUE(run.levels[1].bonusLine.empty()) << run.levels[1].bonusLine;
    // The chest's burst shakes the phone the strongest way, once.
    std::ifstream log(dataDir / "services.log");
    int strongest = 0;
    for (std::string line; std::getline(log, line);)
        if (line.ends_with("android vibrate 100, 200")) ++strongest;
    EXPECT_EQ(strongest, 1);
    EXPECT_EQ(run.levels[1].level, 4);
    EXPECT_NE(run.levels[1].outcome, app::LevelOutcome::Timeout) << run.levels[1].Line();
    EXPECT_NE(run.levels[1].outcome, app::LevelOutcome::Bonus) << run.levels[1].Line();
}

TEST_F(HeadlessRunTest, SteersAGeneratedLevelWithTurnsToItsEnd) {
    (void)SavedLevel(20);
    const app::RunSummary run = Run(1);
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels.front().level, 20);
    EXPECT_NE(run.levels.front().outcome, app::LevelOutcome::Timeout) << run.levels.front().Line();
}

TEST_F(HeadlessRunTest, AFreshPlayersFirstLevelPaysItsRewardAndFillsAFifthOfTheGiftBar) {
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_EQ(run.levels[0].Line(), "level 1  win   castle 19  coins 240");
    EXPECT_EQ(run.levels[0].rewards.Line(), "  rewards: result +240  gift 20%");
    EXPECT_EQ(Saved("ProcessGiftBonus", -1), 40);
    EXPECT_GT(run.levels[1].coins, run.levels[0].coins);
}

// The result panel's ad pays three times the level's coins, more than any later screen's ad: it is
// taken on every result but the run's first, the fifth too, where the full gift bar follows.
TEST_F(HeadlessRunTest, EveryResultButTheFirstTakesItsTripleRewardAdAndTheMenuItsFreeUpgrade) {
    engine::LogCapture log;
    const app::RunSummary run = Run(5);
    const auto results =
        std::count_if(run.levels.begin(), run.levels.end(),
                      [](const app::LevelReport& level) { return !level.rewards.result.empty(); });
    ASSERT_GE(results, 5) << "the gift bar fills at the fifth result";
    EXPECT_EQ(log.Count("event=watch_ad_to_get_coin"), results - 1);
    EXPECT_EQ(Saved("analy_pr_countGiftGetMoneyEndgame", 0), results - 1) << "each press showed its ad";
    // The menu after it waits out the pause between two rewarded ads for the free upgrade's video.
    EXPECT_GE(Saved("analy_pr_countGiftUpgrade", 0), results - 2);
    const auto offer = std::find_if(run.levels.begin(), run.levels.end(), [](const app::LevelReport& level) {
        return level.rewards.gift.find("offer") != std::string::npos;
    });
    ASSERT_NE(offer, run.levels.end());
    const int base = offer->level * 20 + 100;  // the level's part of a win's reward, harvest aside
    EXPECT_GT(std::stoi(offer->rewards.result.substr(1)), 3 * base) << offer->rewards.Line();
}

TEST_F(HeadlessRunTest, InterstitialsShowFromTheThirdLevelOnAndTheRunSaysWhatTheAdsDid) {
    const app::RunSummary run = Run(3);
    ASSERT_EQ(run.levels.size(), 3u);
    const int shown = Saved("count_full_4_point", 0);
    EXPECT_GE(shown, 1) << "the second level's ending already counts as level 3";
    EXPECT_EQ(Saved("mem_ads_count_showFull", 200), 200 - shown);
    // The levels pay, so the autoplay also takes the free-upgrade video when its coins run short.
    const int rewarded = 200 - Saved("mem_ads_count_showGift", 200);
    EXPECT_EQ(run.adsLine, "ads: interstitials shown " + std::to_string(shown) + ", closed " +
                               std::to_string(shown) + "; rewarded shown " + std::to_string(rewarded) +
                               ", rewarded " + std::to_string(rewarded) + "; banner shown; left today " +
                               std::to_string(200 - shown) + " / " + std::to_string(200 - rewarded));
    std::ifstream log(dataDir / "services.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ads initializeSdk"), std::string::npos);
    EXPECT_NE(text.find("ads createBanner sim-banner top_center"), std::string::npos);
    EXPECT_NE(text.find("ads onInterstitialHidden sim-interstitial"), std::string::npos);
    EXPECT_NE(text.find("show_ads_full_6"), std::string::npos);
    EXPECT_NE(text.find("android sendMessage MyAdsHelperBridge.showOpenAds(open)"), std::string::npos);
}

TEST_F(HeadlessRunTest, LevelsStillEndWhenTheAdNetworkNeverReportsACloseOrNeverFills) {
    for (const char* ads : {"noclose", "nofill"}) {
        SCOPED_TRACE(ads);
        std::filesystem::remove_all(dataDir);
        const app::RunSummary run = Run(3, ads);
        ASSERT_EQ(run.levels.size(), 3u);
        for (const app::LevelReport& report : run.levels)
            EXPECT_NE(report.outcome, app::LevelOutcome::Timeout) << report.Line();
        EXPECT_NE(run.adsLine.find(std::string(ads) == "noclose" ? "closed 0" : "interstitials shown 0"),
                  std::string::npos)
            << run.adsLine;
    }
}

// ---- remote configuration, pictures and sign-in in a run ------------------------------------------

class HeadlessRemoteTest : public HeadlessRunTest {
protected:
    [[nodiscard]] app::RunSummary RunWith(int levels, const std::string& remoteConfig, int fps = 0) const {
        app::RunOptions options;
        options.levels = levels;
        options.dataDir = dataDir;
        options.remoteConfig = remoteConfig;
        options.fps = fps;
        return app::RunHeadless(options);
    }
    [[nodiscard]] std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteConfig(const std::string& text) const {
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir / "remote.json") << text;
    }
    template <class T>
    [[nodiscard]] T Saved(const std::function<T(engine::Prefs&)>& read) const {
        engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
        const T value = read(engine::Prefs::Installed());
        engine::Prefs::Install(nullptr);
        return value;
    }
};

TEST_F(HeadlessRemoteTest, ThreeRunsOfferTheGamesAndServeTheirIconsFromTheCacheWithoutTheNetwork) {
    const app::RunSummary first = Run(2);
    EXPECT_EQ(first.remote.Line(),
              "remote: fetch success, 34 keys read; promo com.kalvo.sim.skyracer (icon download); update "
              "prompts 1; "
              "images 1 downloaded, 0 from cache");
    std::string port = Read(dataDir / "assets.port");
    port.erase(port.find_last_not_of("\n") + 1);
    std::string name = kalvo::sdk::ImageCache::Base64("http://127.0.0.1:" + port + "/skyracer.png");
    std::replace(name.begin(), name.end(), '/', '_');
    std::vector<std::string> cached;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "caches")) {
        cached.push_back(entry.path().filename().string());
        EXPECT_EQ(Read(entry.path()).substr(1, 3), "PNG");
    }
    EXPECT_EQ(cached, std::vector<std::string>{name + ".dat"});
    EXPECT_NE(Read(dataDir / "services.log").find("signin initialize"), std::string::npos);
    const auto [maxMove, promo, shown, user] =
        Saved<std::tuple<float, std::string, int, bool>>([](engine::Prefs& p) {
            return std::tuple{p.GetFloat("maxMoveWhen1"), p.GetString("cf_my_game_promo"),
                              p.GetInt("update_ver_show"), p.HasKey("GameUserId")};
        });
    EXPECT_EQ(maxMove, 0.25f);
    EXPECT_NE(promo.find(R"(\"fastest\")"), std::string::npos);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(user);

    // The new game's icon is downloaded; how often the menu shows the first game's icon again from
    // the cache depends on how the two levels went, so that count is not checked here.
    const std::string second = Run(2).remote.Line();
    EXPECT_TRUE(
        second.starts_with("remote: fetch success, 34 keys read; promo com.kalvo.sim.tanktown (icon "
                           "download); update prompts 0; images 1 downloaded, "))
        << second;
    const std::string assetsLog = Read(dataDir / "assets.log");
    EXPECT_EQ(
        RunWith(1, "off").remote.Line(),
        "remote: fetch failure, 0 keys read; promo com.kalvo.sim.skyracer (icon cache); update prompts 0; "
        "images 0 downloaded, 1 from cache");
    EXPECT_EQ(Read(dataDir / "assets.log"), assetsLog);
}

TEST_F(HeadlessRemoteTest, ARunDocumentIsClampedEscapedAndTheAskedFrameRateSurvivesIt) {
    WriteConfig(
        R"({"cf_sensitivity_Android":"200","cf_PFS_And_High":"60","cf_my_game_promo_android":)"
        R"({"games":[{"name":"Hi","pkg":"com.kalvo.sim.hi","appid":"3","icon":"{assets}/skyracer.png",)"
        R"("link":"","des":"say \"hi\" C:\\"}]}})");
    std::string error;
    ASSERT_TRUE(app::CheckRemoteConfig(dataDir / "remote.json", &error)) << error;
    const app::RunSummary summary = RunWith(1, (dataDir / "remote.json").string(), 30);
    EXPECT_EQ(summary.remote.keysRead, 34);
    EXPECT_EQ(summary.frameRate, 30);
    const auto [sensitivity, promo] = Saved<std::pair<int, std::string>>([](engine::Prefs& p) {
        return std::pair{p.GetInt("cf_sensitivity"), p.GetString("cf_my_game_promo")};
    });
    EXPECT_EQ(sensitivity, 80);
    EXPECT_TRUE(promo.ends_with(R"("des":"say \"hi\" C:\\"}]})")) << promo;
    EXPECT_FALSE(app::CheckRemoteConfig(dataDir / "none.json", &error));
    WriteConfig("{bad");
    EXPECT_FALSE(app::CheckRemoteConfig(dataDir / "remote.json", &error));
}

TEST_F(HeadlessRemoteTest, WithoutTheAssetServerTheOfferStandsWithoutItsIcon) {
    app::RunOptions options;
    options.levels = 1;
    options.dataDir = dataDir;
    options.assets = false;
    const app::RunSummary summary = app::RunHeadless(options);
    EXPECT_EQ(summary.remote.keysRead, 34);
    EXPECT_EQ(summary.remote.imagesDownloaded, 0);
    EXPECT_NE(summary.remote.promoIcon, "download");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "assets.log"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "caches"));
}

TEST_F(HeadlessRemoteTest, AForcedPromptStopsTheRunWithItsReason) {
    WriteConfig(R"({"cf_game_update_android":{"status":2,"version":3,"gameid":"com.kalvo.crowdrun"}})");
    const app::RunSummary summary = RunWith(2, (dataDir / "remote.json").string());
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.stopReason, "a forced update prompt is up");
    EXPECT_EQ(summary.remote.updatePrompts, 1);
}

// The lines of the service log that contain `text`.
int LogLinesWith(const std::filesystem::path& log, const std::string& text) {
    std::ifstream file(log);
    int lines = 0;
    for (std::string line; std::getline(file, line);)
        if (line.find(text) != std::string::npos) ++lines;
    return lines;
}

TEST_F(HeadlessRunTest, EveryPassedAndFailedLevelIsReportedForAttributionAndThePausesReachTheClient) {
    app::RunOptions options;
    options.levels = 10;
    options.dataDir = dataDir;
    // A run whose keys never fill the chest room, whose chests open nothing yet.
    options.seed = 2;
    const app::RunSummary run = app::RunHeadless(options);
    ASSERT_EQ(run.levels.size(), 10u);
    int passed = 0;
    int failed = 0;
    for (const app::LevelReport& report : run.levels) {
        if (report.outcome == app::LevelOutcome::Win) ++passed;
        if (report.outcome == app::LevelOutcome::Lose || report.outcome == app::LevelOutcome::Dead) ++failed;
    }
    const std::filesystem::path log = dataDir / "services.log";
    EXPECT_EQ(LogLinesWith(log, "attribution trackEvent token=lvp4ss"), passed);
    EXPECT_EQ(LogLinesWith(log, "attribution trackEvent token=lvf41l"), failed);
    EXPECT_EQ(LogLinesWith(log, "attribution onPause"), 10);
    EXPECT_EQ(LogLinesWith(log, "attribution onResume"), 10);
}

// The clock time, in milliseconds, that starts the first and the last line of the service log.
std::pair<std::int64_t, std::int64_t> FirstAndLastLogTimes(const std::filesystem::path& log) {
    std::ifstream file(log);
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (std::string line; std::getline(file, line);) {
        const std::int64_t time = std::stoll(line.substr(0, line.find(' ')));
        if (first < 0) first = time;
        last = time;
    }
    return {first, last};
}

TEST_F(HeadlessRunTest, TheClockStartsAtLaunchAndAdvancesWithGameTime) {
    const std::int64_t launch = engine::Clock::NowMilliseconds();
    const app::RunSummary run = Run(1);
    const auto [first, last] = FirstAndLastLogTimes(dataDir / "services.log");
    EXPECT_GE(first, launch);
    EXPECT_LT(first - launch, 60'000);
    // One 1/40 s frame step per frame, however fast the frames ran.
    EXPECT_NEAR(static_cast<double>(last - first), run.frames * 25.0, 100.0);
    EXPECT_FALSE(engine::Clock::IsFixed()) << "the real clock is back after the run";
}

TEST_F(HeadlessRunTest, TheTapToSpawnArenaPlaysWithRealShotsAndSaysHowItWent) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::memIdxbonusMap.Set(3);  // the arena, after the three gold runs
    engine::Prefs::Install(nullptr);
    const app::RunSummary run = Run(1);
    ASSERT_EQ(run.levels.size(), 1u);
    const std::string& line = run.levels[0].bonusLine;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(
        line, parts,
        std::regex(R"(^bonus arena  (win |lose)  waves ([0-5])  enemies (\d+)  shot (\d+)  )"
                   R"(dead zone (\d+)  allies (\d+)  fallen (\d+)  bullets ally (\d+) enemy (\d+)$)")))
        << line;
    EXPECT_GT(std::stoi(parts[6]), 0);  // allies sent
    EXPECT_GT(std::stoi(parts[8]), 0);  // bullets of the allies
    EXPECT_GT(std::stoi(parts[9]), 0);  // and of the enemies
    if (parts[1] == "win ") {
        EXPECT_EQ(parts[2], "5");
        EXPECT_EQ(std::stoi(parts[4]) + std::stoi(parts[5]), std::stoi(parts[3]));
    }
}

// The autoplay gives up on the result screens after a few frames: the game may have moved the saved
// level on already, but a level that timed out is not passed, and the run reports it stopped early.
TEST_F(HeadlessRunTest, ALevelThatTimesOutOnItsResultScreensIsNotSavedAsPassed) {
    app::RunOptions options;
    options.levels = 2;
    options.dataDir = dataDir;
    options.limits.panelFrames = 400;  // past the win, short of the panels' end
    engine::LogCapture log;
    const app::RunSummary run = app::RunHeadless(options);
    EXPECT_TRUE(log.Contains("autoplay: level 1 timed out, so the saved level 2 goes back to 1"));
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels.front().outcome, app::LevelOutcome::Timeout) << run.levels.front().Line();
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(app::ExitStatus(run), 1);
    EXPECT_EQ(SavedLevel(), run.levels.front().level);
}

// The save file refuses the saved level once the first level is won: the run goes on with every
// value moved to a fresh store beside it, which keeps the progress, and reports that in its summary.
TEST_F(HeadlessRunTest, ASaveThatStopsTakingWritesMovesToAFreshStoreAndIsReported) {
    (void)SavedLevel(1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'play_level' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const app::RunSummary run = Run(2);
    ASSERT_EQ(run.levels.size(), 2u);
    EXPECT_NE(run.saveTrouble.find("refused"), std::string::npos) << run.saveTrouble;
    EXPECT_EQ(app::ExitStatus(run), 3);
    ASSERT_TRUE(std::filesystem::exists(dataDir / "prefs.fresh-1.db"));
    auto fresh = engine::Prefs::OpenFile(dataDir / "prefs.fresh-1.db");
    EXPECT_EQ(fresh->GetInt("play_level"), NextLevel(run.levels.back()));
}

TEST(ExitStatusTest, ZeroWhenEveryAskedLevelEnded) {
    app::RunSummary run;
    run.levels.push_back({1, app::LevelOutcome::Win, 3, 10});
    EXPECT_EQ(app::ExitStatus(run), 0);
    run.saveTrouble = "the save file stopped taking writes";
    EXPECT_EQ(app::ExitStatus(run), 3);
    run.stopped = true;
    EXPECT_EQ(app::ExitStatus(run), 1);
}

// The real executable: an empty data folder is refused before anything is written.
TEST(CrowdrunCommandTest, AnEmptyDataDirIsRefusedWithStatusTwo) {
    const auto cwd =
        std::filesystem::temp_directory_path() / ("crowdrun_test_empty_data_dir_" + std::to_string(getpid()));
    std::filesystem::remove_all(cwd);
    std::filesystem::create_directories(cwd);
    const std::string command =
        "cd '" + cwd.string() + "' && '" CROWDRUN_EXE "' --levels 1 --data-dir '' 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(cwd / "err.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(cwd / "prefs.db"));
    std::filesystem::remove_all(cwd);
}

}  // namespace

TEST(BaseReportTest, TheLineNamesWorldLevelsWarriorsAndCoins) {
    app::BaseReport report;
    report.world = 2;
    report.levels = {10, 3, 4, 1, 0};
    report.attack = 12;
    report.attackMax = 50;
    report.defend = 5;
    report.defendMax = 50;
    report.coins = 77;
    EXPECT_EQ(report.Line(), "base  world 2  levels 10 3 4 1 0  attack 12/50  defend 5/50  coins 77");
}

TEST_F(HeadlessRunTest, TheFirstBaseVisitBuildsTheMainTowerAndTheRecordKeepsTheEscapedName) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(4);
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    PlayerPrefsUtil::PlayerName.Set("A\"B\\C");
    engine::Prefs::Install(nullptr);
    app::RunOptions options;
    options.levels = 2;
    options.seed = 1;
    options.dataDir = dataDir;
    std::vector<std::string> lines;
    const app::RunSummary run = app::RunHeadless(
        options, [&](const app::LevelReport& report) { lines.push_back(report.Line()); },
        [&](const app::BaseReport& report) { lines.push_back(report.Line()); });
    ASSERT_EQ(run.bases.size(), 1u);
    ASSERT_EQ(run.levels.size(), 2u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(run.levels[0].outcome, app::LevelOutcome::Win) << lines[0];
    EXPECT_EQ(lines[1], "base  world 1  levels 2 1 1 1 1  attack 5/5  defend 5/5  coins " +
                            std::to_string(run.levels[0].coins - 3300));

    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    const std::string record = PlayerPrefsUtil::DataBuildingPlayer.Get();
    engine::Prefs::Install(nullptr);
    EXPECT_NE(record.find(R"("currentcoin":)" + std::to_string(run.levels[1].coins) + R"(,"attack":1950,)"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("world":1,"username":"A\"B\\C"})"), std::string::npos) << record;
    std::ifstream log(dataDir / "services.log");
    const std::string journal((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(journal.find("logEvent buiding_upgrade_0_2"), std::string::npos);
}

// A base whose five towers all stand at level 10 completes its world as soon as the base screen
// shows; a conquest that opens it answers the completion panel, moves on to the next world and goes
// back to the menu without a fight, and the run goes on.
TEST_F(HeadlessRunTest, AConquestThatFindsItsWorldCompleteMovesOnToTheNextWorldAndTheRunGoesOn) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    PlayerPrefsUtil::Level.Set(7);
    PlayerPrefsUtil::CurrentChanceAttack.Set(1);
    PlayerPrefsUtil::FirstTimeOpenBuilding.Set(4);
    std::string towers;
    for (int type = 0; type < 5; ++type)
        towers += (type ? "," : "") + std::string(R"({"id":)") + std::to_string(type) +
                  R"(,"level":10,"isDestroyed":0})";
    PlayerPrefsUtil::DataBuildingPlayer.Set(R"({"playerbuilding":[)" + towers +
                                            R"(],"currentcoin":500,"attack":96000,"defendwarrior":5,)"
                                            R"("attackwarrior":5,"world":1,"username":""})");
    engine::Prefs::Install(nullptr);
    const app::RunSummary run = Run(2);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.levels.size(), 2u);
    EXPECT_EQ(Saved("current_world", 1), 2);
}
