#include "app/HeadlessRun.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AssetServer.h"
#include "app/Boot.h"
#include "content/scene/GameScene.h"
#include "core/UIController.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Random.h"
#include "platform/Services.h"
#include "platform/SimulatedRemoteConfig.h"
#include "runner/LevelController.h"
#include "sdk/FIRhelper.h"
#include "sdk/ImageLoader.h"

namespace app {

namespace {

// Where the pictures are said to be when the run serves none: a port nothing listens on.
constexpr std::string_view kNoAssets = "http://127.0.0.1:9";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Hands the run's document to the remote-configuration stand-in, "{assets}" replaced by `assets`.
void ConfigureRemote(const RunOptions& options, std::string_view assets) {
    auto* remote = dynamic_cast<platform::SimulatedRemoteConfig*>(&platform::Services::RemoteConfig());
    if (!remote) return;
    if (options.remoteConfig == "off") {
        remote->SetFetchOutcome(platform::LastFetchStatus::Failure);
        return;
    }
    const std::filesystem::path path =
        options.remoteConfig.empty() ? DefaultRemoteConfig() : std::filesystem::path(options.remoteConfig);
    std::string text = ReadText(path);
    for (std::size_t at = text.find("{assets}"); at != std::string::npos; at = text.find("{assets}", at))
        text.replace(at, 8, assets);
    std::string error;
    if (!remote->SetValuesFromJson(text, &error)) remote->SetFetchOutcome(platform::LastFetchStatus::Failure);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

RemoteReport ReportRemote(const std::string& promoIconUrl, std::string promo, int prompts) {
    RemoteReport report;
    const platform::CallJournal& journal = platform::Services::Journal();
    for (const platform::JournalEntry& entry : journal.Calls("remoteconfig"))
        if (entry.call == "fetchDone") report.fetch = Lower(entry.args);
    report.keysRead = journal.Count("remoteconfig", "getValue");
    report.promo = std::move(promo);
    report.updatePrompts = prompts;
    report.promoIcon = "none";
    if (const kalvo::sdk::ImageLoader* loader = kalvo::sdk::ImageLoader::Instance) {
        report.imagesDownloaded = static_cast<int>(loader->downloaded.size());
        report.imagesFromCache = static_cast<int>(loader->fromCache.size());
        const auto has = [&](const std::vector<std::string>& urls) {
            return std::find(urls.begin(), urls.end(), promoIconUrl) != urls.end();
        };
        if (has(loader->downloaded))
            report.promoIcon = "download";
        else if (has(loader->fromCache))
            report.promoIcon = "cache";
    }
    return report;
}

}  // namespace

std::string RemoteReport::Line() const {
    return "remote: fetch " + fetch + ", " + std::to_string(keysRead) + " keys read; promo " +
           (promo.empty() ? "none" : promo + " (icon " + promoIcon + ")") + "; update prompts " +
           std::to_string(updatePrompts) + "; images " + std::to_string(imagesDownloaded) + " downloaded, " +
           std::to_string(imagesFromCache) + " from cache";
}

std::filesystem::path DefaultRemoteConfig() {
    return std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "RemoteConfig" / "crowdrun.json";
}

bool CheckRemoteConfig(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    platform::SimulatedRemoteConfig probe(std::make_shared<platform::CallJournal>());
    return probe.SetValuesFromJson(ReadText(path), error);
}

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel) {
    Boot boot(options.dataDir);
    std::unique_ptr<AssetServer> assets;
    if (options.assets)
        assets =
            std::make_unique<AssetServer>(std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "RemoteAssets",
                                          options.dataDir / "assets.log", options.dataDir / "assets.port");
    ConfigureRemote(options,
                    assets && !assets->BaseUrl().empty() ? std::string_view(assets->BaseUrl()) : kNoAssets);
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    Boot::AttachScene(scene);
    engine::ScriptedFinger& finger = engine::ScriptedFinger::Install(scene);
    const content::GameScene game = content::BuildGameScene(scene);
    if (LevelController* builder = game.builder.Get())
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(options.seed));
    Autoplay autoplay(scene, game, finger);
    autoplay.clickPromo = options.promoClick;

    RunSummary summary;
    std::string promo;
    std::string promoIcon;
    while (static_cast<int>(summary.levels.size()) < options.levels && !autoplay.stopped() &&
           (options.frames <= 0 || summary.frames < options.frames)) {
        const std::optional<LevelReport> report = autoplay.Step();
        // The game sets its frame rate at its first frame and again when the remote configuration
        // is read; an asked-for rate replaces it each time.
        ++summary.frames;
        if (options.fps > 0 && scene.time().targetFrameRate != options.fps)
            scene.SetTargetFrameRate(options.fps);
        if (const kalvo::sdk::FIRhelper* sdk = kalvo::sdk::FIRhelper::Instance;
            promo.empty() && sdk && sdk->gamePromoCurr && game.ui && game.ui->timeShoPromogame != 0) {
            promo = sdk->gamePromoCurr->pkg;
            promoIcon = sdk->gamePromoCurr->icon;
        }
        if (!report) continue;
        summary.levels.push_back(*report);
        if (onLevel) onLevel(*report);
    }
    summary.stopped = autoplay.stopped();
    summary.stopReason = autoplay.stopReason();
    summary.frameRate = scene.time().targetFrameRate;
    summary.remote = ReportRemote(promoIcon, promo, autoplay.updatePrompts());
    return summary;
}

}  // namespace app
