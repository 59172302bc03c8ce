// Maps of 100, 400 and 1,600 straight modules in the game's own scene, with fitted growth curves:
// - MapLaying: a whole laying, scenery included (the tiles lining both sides of every straight
//   stretch): the previous map is replaced, every module copied and the new map dressed once;
// - SceneryDressing: dressing a laid map again from its segments (every shown tile back to the pool,
//   the map's tiles taken out again), which should grow linearly and allocate nothing.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "platform/Services.h"
#include "runner/EnvironmentController.h"
#include "runner/EnvironmentPooling.h"
#include "runner/LevelController.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// The game's scene on a generated level, its first map laid.
struct LayingScene {
    LayingScene() {
        engine::Log::SetSink([](std::string_view) {});
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        platform::Services::InstallSimulated();
        engine::Physics::ResetSettings();
        PlayerPrefsUtil::Level.Set(40);  // a generated level: its straight modules are dressed
        scene = std::make_unique<engine::Scene>();
        scene->SetTargetFrameRate(40);
        game = content::BuildGameScene(*scene);
        scene->Step();
    }
    ~LayingScene() {
        scene.reset();
        platform::Services::Reset();
        engine::Prefs::Install(nullptr);
        engine::Log::SetSink({});
    }

    // A map of `modules` straight modules of the content, in turn.
    void SetMap(int modules) {
        LevelController& builder = *game.builder;
        const LevelController::ModuleList straight = builder.mapItemModule;
        builder.listCurr.clear();
        for (int i = 0; i < modules; ++i)
            builder.listCurr.push_back(straight[static_cast<std::size_t>(i) % straight.size()]);
    }

    std::unique_ptr<engine::Scene> scene;
    content::GameScene game;
};

void MapLaying(benchmark::State& state) {
    LayingScene world;
    world.SetMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.game.builder->InstantiateMap();
        state.PauseTiming();
        world.scene->Step();  // the previous map's objects are freed at the end of a frame
        state.ResumeTiming();
    }
    if (const EnvironmentPooling* pool = EnvironmentPooling::Instance)
        state.counters["tiles"] = static_cast<double>(pool->usedElements.size());
    state.SetComplexityN(state.range(0));
}

void SceneryDressing(benchmark::State& state) {
    LayingScene world;
    world.SetMap(static_cast<int>(state.range(0)));
    LevelController& builder = *world.game.builder;
    builder.InstantiateMap();
    EnvironmentController* scenery = EnvironmentController::Instance;
    for (auto _ : state)
        scenery->DisplayElements(false, 0.0f, builder.environmentPos, builder.environmentForward,
                                 builder.environmentLength);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(SceneryDressing)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(MapLaying)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
