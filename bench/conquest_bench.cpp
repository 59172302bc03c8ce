// One conquest battle in the game's own scene: the player's hero and 50 attack warriors against the
// opponent's hero and 50 defenders on a world-3 base, from the start of the battle to its result
// panel. Reported: sim_s_per_wall_s (simulated seconds per wall-clock second of the stepped
// frames; building the scene is not timed), sim_s (simulated seconds of one conquest) and
// peak_rss_MB (the process's peak resident memory so far). Compare with bench_battle_bench's
// castle battle (`--benchmark_filter='CastleLevel/(50|150)/'`).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/PlayerBuilding.h"
#include "content/scene/GameScene.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "platform/Services.h"

namespace {

// Longest conquest the benchmark waits for, simulated seconds.
constexpr double kConquestLimit = 240.0;
constexpr int kSide = 50;
constexpr int kWorld = 3;

struct ConquestScene {
    ConquestScene() {
        engine::TemplateRegistry::Clear();
        engine::Physics::ResetSettings();
        kalvo::sdk::PlayerPrefsUtil::CurrentWorld.Set(kWorld);
        scene = std::make_unique<engine::Scene>();
        scene->SetTargetFrameRate(40);
        engine::ScriptedFinger::Install(*scene);
        game = content::BuildGameScene(*scene);
        scene->Step();
        BuildingSystem& system = *game.base;
        system.playerBuilding->attackWarrior = kSide;
        InfoOtherPlayer other;
        other.otherCurrentworld = kWorld;
        other.otherPlayerID = "bench";
        other.otherPlayerName = "Bench";
        other.otherCurrentCoin = 100000;
        other.otherDefendWarrior = kSide;
        for (int type = 0; type < 5; ++type)
            other.buildingInfos.push_back({type, 5});
        battle = system.conquerSystem.Get();
        battle->gameObject().SetActive(true);
        battle->LoadInfoBattle(other);
        battle->StartBattle();
    }

    // Steps until the result panel shows (or the limit); simulated seconds.
    double PlayToResult() {
        const BuildingPanel& panel = *game.base->buildingPanel;
        double simulated = 0.0;
        while (simulated < kConquestLimit && !(panel.endBattlePanel && panel.endBattlePanel->activeSelf())) {
            scene->Step();
            simulated += 1.0 / 40.0;
        }
        return simulated;
    }

    std::unique_ptr<engine::Scene> scene;
    content::GameScene game;
    ConquerSystemController* battle = nullptr;
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Conquest(benchmark::State& state) {
    // CONQUEST_BENCH_LOG set keeps the game's debug lines.
    if (!std::getenv("CONQUEST_BENCH_LOG")) engine::Log::SetSink([](std::string_view) {});
    engine::Prefs::Install(engine::Prefs::OpenInMemory());
    engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
    platform::Services::InstallSimulated();
    double simulated = 0.0;
    double wall = 0.0;
    double last = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto conquest = std::make_unique<ConquestScene>();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        last = conquest->PlayToResult();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += last;
        state.PauseTiming();
        conquest.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s"] = last;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    engine::TemplateRegistry::Clear();
    platform::Services::Reset();
    engine::Prefs::Install(nullptr);
    engine::Log::SetSink({});
}
BENCHMARK(Conquest)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
