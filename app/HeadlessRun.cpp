#include "app/HeadlessRun.h"

#include <chrono>
#include <memory>

#include "app/AssetServer.h"
#include "app/Boot.h"
#include "app/ProgressWatch.h"
#include "app/ServerLink.h"
#include "app/ShopVisit.h"
#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "core/UIController.h"
#include "engine/core/GameTimeClock.h"
#include "engine/core/Scene.h"
#include "engine/data/Http.h"
#include "engine/data/Prefs.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Clock.h"
#include "engine/util/Format.h"
#include "engine/util/Random.h"
#include "platform/SimulatedAdMediation.h"
#include "platform/SimulatedAndroidPlugin.h"
#include "runner/LevelController.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "server/LogEventApi.h"

namespace app {
namespace {

using kalvo::sdk::PlayerPrefsUtil;

// When the Android side asks for an app-open ad after the launch, seconds of game time.
constexpr double kAppOpenRequestSeconds = 2.0;
constexpr const char* kBridge = "MyAdsHelperBridge";

void ScriptAdNetwork(platform::SimulatedAdMediation& network, const std::string& mode) {
    using Network = platform::SimulatedAdMediation;
    if (mode == "nofill") network.SetDefaultLoad(Network::LoadOutcome::NoFill);
    if (mode == "noclose") network.SetDefaultShow(Network::ShowScript{.hidden = false});
}

// The plugin sends a message to the bridge; it is delivered before the next frame's updates.
void SendToBridge(platform::SimulatedAndroidPlugin& android, const char* method, const char* argument) {
    android.SendMessageToScene(kBridge, method, argument);
    android.WaitIdle();
}

std::string AdsLine(const platform::CallJournal& journal) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    return engine::Format(
        "ads: interstitials shown {0}, closed {1}; rewarded shown {2}, rewarded {3}; {4}; left today {5} / "
        "{6}",
        journal.Count("ads", "onInterstitialDisplayed"), journal.Count("ads", "onInterstitialHidden"),
        journal.Count("ads", "onRewardedAdDisplayed"), journal.Count("ads", "onRewardedAdReceivedReward"),
        journal.Count("ads", "showBanner") > 0 && journal.Count("ads", "onBannerAdLoaded") > 0
            ? "banner shown"
            : "banner not shown",
        prefs.GetInt("mem_ads_count_showFull", 200), prefs.GetInt("mem_ads_count_showGift", 200));
}

// Puts the real clock back at the end of a run that followed game time, unless a test fixed it.
struct RealClockAfterwards {
    bool wasFixed = engine::Clock::IsFixed();
    ~RealClockAfterwards() {
        if (!wasFixed) engine::Clock::UseSystem();
    }
};

// Longest wait for the last requests after the last level, so its events are not dropped unsent.
constexpr double kDrainSeconds = 5;
// Frames between two progress lines: ten simulated seconds at the game's 40 frames per second.
constexpr int kProgressFrames = 400;

EventLogReport ReportEventLog(const ServerLink& link) {
    const Myapi::LogEventApi& events = Myapi::LogEventApi::Instance();
    EventLogReport report{events.counts.sent, events.counts.failed, events.counts.resent,
                          static_cast<int>(events.listLogEvent.size()), std::nullopt};
    if (const auto* device = kalvo::sdk::GameHelper::Instance)
        report.server = link.EventCount(device->deviceid);
    return report;
}

}  // namespace

std::string EventLogReport::Line() const {
    return "event log  sent " + std::to_string(sent) + "  failed " + std::to_string(failed) + "  resent " +
           std::to_string(resent) + "  queued " + std::to_string(queued) + "  server " +
           (server ? std::to_string(*server) : std::string("-"));
}

std::string LoginLine(bool ok, const GameMaster::RaidReport& raids) {
    if (!ok) return "login failed";
    std::string line = "login ok  raids " + std::to_string(raids.raids);
    if (raids.raids > 0)
        line += "  coins -" + std::to_string(raids.coins) + "  levels -" + std::to_string(raids.levels) +
                "  defenders -" + std::to_string(raids.defenders);
    return line;
}

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel,
                       const std::function<void(const BaseReport&)>& onBase,
                       const std::function<void(const std::string&)>& onLine,
                       const std::function<void(const std::string&)>& onProgress) {
    const auto wallStart = std::chrono::steady_clock::now();
    // The real clock comes back only after the services have shut down, so their last journal lines
    // carry game time too.
    const RealClockAfterwards realClock;
    const ServerLink link(options.server, options.dataDir);
    if (onLine) onLine(link.Line());
    Boot boot(options.dataDir);
    const platform::SimulatedServices& services = boot.services();
    if (!options.deviceId.empty()) services.android->SetDeviceUniqueIdentifier(options.deviceId);
    ScriptAdNetwork(*services.adMediation, options.ads);
    ScriptStore(options.storeAnswers);
    RunSummary summary;
    summary.tally.start = SaveSnapshot::Read();
    std::unique_ptr<AssetServer> assets;
    if (options.assets)
        assets =
            std::make_unique<AssetServer>(std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "RemoteAssets",
                                          options.dataDir / "assets.log", options.dataDir / "assets.port");
    ConfigureRemote(options.remoteConfig, assets ? assets->BaseUrl() : std::string());
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    // The wall clock starts now and then follows game time, so what the game paces on it (ads,
    // daily budgets, timed offers) passes as in play although a level takes a fraction of a second.
    engine::GameTimeClock::Follow(scene, engine::Clock::NowMilliseconds());
    Boot::AttachScene(scene);
    engine::ScriptedFinger& finger = engine::ScriptedFinger::Install(scene);
    const content::GameScene game = content::BuildGameScene(scene);
    if (LevelController* builder = game.builder.Get())
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(options.seed));
    Autoplay autoplay(scene, game, finger, options.limits);
    autoplay.clickPromo = options.promoClick;

    int loginStatus = 0;
    // The player waits for the login's answer before playing; the simulation pauses meanwhile, so
    // a run plays the same frames however long the server takes. Each answer gets its line.
    const auto WatchLogin = [&] {
        if (const GameMaster* master = game.master.Get(); master && master->statusLogin == 2) {
            loginStatus = 2;
            engine::HttpClient::Main().PollUntilIdle(kDrainSeconds);
        }
        if (const GameMaster* master = game.master.Get(); master && master->statusLogin != loginStatus) {
            if (loginStatus == 2 && master->statusLogin != 0 && onLine)
                onLine(LoginLine(master->statusLogin == 1, master->lastRaids));
            loginStatus = master->statusLogin;
        }
    };
    // Every request answers before the next frame, so a run plays the same frames whatever the
    // server's or the network's pace: the same seed and save give the same run.
    const auto AfterFrame = [&] {
        WatchLogin();
        if (engine::HttpClient::Main().Pending() > 0) engine::HttpClient::Main().PollUntilIdle(kDrainSeconds);
    };
    if (options.onShop) {
        ShopVisit visit(scene, game, options.onShop);
        visit.afterFrame = AfterFrame;
        summary.frames += visit.Run();
    }
    ProgressWatch watch;
    bool appOpenSent = false;
    std::string promo;
    std::string promoIcon;
    while (static_cast<int>(summary.levels.size()) < options.levels && !autoplay.stopped() &&
           (options.frames <= 0 || summary.frames < options.frames)) {
        const std::optional<LevelReport> report = autoplay.Step();
        // The game sets its frame rate at its first frame and again when the remote configuration
        // is read; an asked-for rate replaces it each time.
        ++summary.frames;
        if (onProgress && summary.frames % kProgressFrames == 0) {
            summary.tally.simulatedSeconds = scene.time().unscaledTime;
            onProgress(summary.tally.Status(PlayerPrefsUtil::Level.Get()));
        }
        if (options.fps > 0 && scene.time().targetFrameRate != options.fps)
            scene.SetTargetFrameRate(options.fps);
        if (const std::optional<ConquestReport> conquest = autoplay.TakeConquestReport(); conquest && onLine)
            onLine(conquest->Line());
        if (const std::optional<BaseReport> base = autoplay.TakeBaseReport()) {
            summary.bases.push_back(*base);
            if (onBase) onBase(*base);
        }
        AfterFrame();
        if (!appOpenSent && scene.time().unscaledTime >= kAppOpenRequestSeconds) {
            appOpenSent = true;
            SendToBridge(*services.android, "showOpenAds", "open");
        }
        if (const kalvo::sdk::FIRhelper* sdk = kalvo::sdk::FIRhelper::Instance;
            promo.empty() && sdk && sdk->gamePromoCurr && game.ui && game.ui->timeShoPromogame != 0) {
            promo = sdk->gamePromoCurr->pkg;
            promoIcon = sdk->gamePromoCurr->icon;
        }
        if (!report) continue;
        summary.levels.push_back(*report);
        summary.tally.CountLevel(*report);
        if (onLevel) onLevel(*report);
        if (std::optional<std::string> stuck = watch.Note(*report)) {
            summary.stuckLines.push_back(*stuck);
            if (onLine) onLine(*stuck);
        }
        // Between two levels the player puts the phone away for a moment: the app goes to the
        // background and comes back.
        scene.SendApplicationPause(true);
        SendToBridge(*services.android, "gameIsResignActive", "");
        scene.SendApplicationPause(false);
        SendToBridge(*services.android, "gameIsBecomeActive", "");
    }
    summary.stopped = autoplay.stopped();
    summary.adsLine = AdsLine(*services.journal);
    engine::HttpClient::Main().PollUntilIdle(kDrainSeconds);
    summary.eventLog = ReportEventLog(link);
    summary.stopReason = autoplay.stopReason();
    summary.giveUpReason = autoplay.giveUpReason();
    summary.frameRate = scene.time().targetFrameRate;
    summary.remote = ReportRemote(promoIcon, promo, autoplay.updatePrompts());
    summary.saveTrouble = engine::Prefs::Installed().Trouble();
    summary.tally.end = SaveSnapshot::Read();
    summary.tally.CountJournal(*services.journal);
    summary.tally.eventsSent = summary.eventLog.sent + summary.eventLog.resent;
    summary.tally.eventsQueued = summary.eventLog.queued;
    summary.tally.simulatedSeconds = scene.time().unscaledTime;
    summary.tally.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

int ExitStatus(const RunSummary& summary) {
    if (summary.stopped) return 1;
    return summary.saveTrouble.empty() ? 0 : 3;
}

}  // namespace app
