#include "app/HeadlessRun.h"

#include <memory>

#include "app/AssetServer.h"
#include "app/Boot.h"
#include "content/scene/GameScene.h"
#include "core/UIController.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Random.h"
#include "runner/LevelController.h"
#include "sdk/FIRhelper.h"

namespace app {

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel) {
    Boot boot(options.dataDir);
    std::unique_ptr<AssetServer> assets;
    if (options.assets)
        assets =
            std::make_unique<AssetServer>(std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "RemoteAssets",
                                          options.dataDir / "assets.log", options.dataDir / "assets.port");
    ConfigureRemote(options.remoteConfig, assets ? assets->BaseUrl() : std::string());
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
