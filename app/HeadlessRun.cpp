#include "app/HeadlessRun.h"

#include <memory>

#include "app/Boot.h"
#include "content/scene/GameScene.h"
#include "engine/core/GameTimeClock.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "runner/LevelController.h"

namespace app {

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel) {
    Boot boot(options.dataDir);
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    // The wall clock starts now and then follows game time, so what the game paces on it (ads,
    // daily budgets, timed offers) passes as in play although a level takes a fraction of a second.
    const bool clockWasFixed = engine::Clock::IsFixed();
    engine::GameTimeClock::Follow(scene, engine::Clock::NowMilliseconds());
    Boot::AttachScene(scene);
    engine::ScriptedFinger& finger = engine::ScriptedFinger::Install(scene);
    const content::GameScene game = content::BuildGameScene(scene);
    if (LevelController* builder = game.builder.Get())
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(options.seed));
    Autoplay autoplay(scene, game, finger);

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
    if (!clockWasFixed) engine::Clock::UseSystem();
    return summary;
}

}  // namespace app
