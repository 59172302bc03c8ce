#include "app/HeadlessRun.h"

#include <memory>

#include "app/Boot.h"
#include "content/scene/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Random.h"
#include "runner/LevelController.h"

namespace app {

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel) {
    Boot boot(options.dataDir);
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    Boot::AttachScene(scene);
    engine::ScriptedFinger& finger = engine::ScriptedFinger::Install(scene);
    const content::GameScene game = content::BuildGameScene(scene);
    if (LevelController* builder = game.builder.Get())
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(options.seed));
    Autoplay autoplay(scene, game, finger, options.limits);

    RunSummary summary;
    while (static_cast<int>(summary.levels.size()) < options.levels && !autoplay.stopped() &&
           (options.frames <= 0 || summary.frames < options.frames)) {
        const std::optional<LevelReport> report = autoplay.Step();
        // The game sets its frame rate at its first frame; an asked-for rate replaces it after that.
        if (++summary.frames == 1 && options.fps > 0) scene.SetTargetFrameRate(options.fps);
        if (!report) continue;
        summary.levels.push_back(*report);
        if (onLevel) onLevel(*report);
    }
    summary.stopped = autoplay.stopped();
    summary.saveTrouble = engine::Prefs::Installed().Trouble();
    return summary;
}

int ExitStatus(const RunSummary& summary) {
    if (summary.stopped) return 1;
    return summary.saveTrouble.empty() ? 0 : 3;
}

}  // namespace app
