// One whole level played headless with crowds of 50, 150, 300 and 1,000 members: the crowd runs a short
// laid track (a boost straight and a plain module) to the castle, crosses both detectors, deploys and
// fights an army of a third of its size until the battle is decided. Reported per crowd size:
// - sim_s_per_wall_s: simulated seconds per wall-clock second of the stepped frames (scene building
//   and teardown are not timed);
// - sim_s: simulated seconds of one level;
// - run_us, approach_us, fight_us: wall microseconds per frame while the crowd runs the track, while
//   it walks between the castle's detectors and deploys, and while the battle is fought;
// - peak_rss_MB: the process's peak resident memory so far (it only grows, so later sizes include the
//   earlier ones' peak).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/BloodFXDelayer.h"
#include "battle/EndgameController.h"
#include "content/battle/BattleContent.h"
#include "content/crowd/CrowdContent.h"
#include "content/effects/EffectsContent.h"
#include "content/levels/LevelContent.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/LevelController.h"

namespace {

// Longest level the benchmark waits for, simulated seconds.
constexpr double kLevelLimit = 240.0;
constexpr int kColumns = 12;

LevelController::ModuleRef Module(const LevelController::ModuleList& list, const std::string& name) {
    for (const auto& module : list)
        if (module && module->pathRes.ends_with("/" + name)) return module;
    return nullptr;
}

// The scene of one level: game flow, screens, sound, crowd of `members`, effects, the battle's
// dispatcher and enemy pool, and the content's level builder laying a short test track.
struct LevelScene {
    explicit LevelScene(int members) {
        engine::TemplateRegistry::Clear();
        engine::Physics::ResetSettings();
        scene = std::make_unique<engine::Scene>();
        scene->SetTargetFrameRate(40);
        {
            engine::Scene::ConstructionScope scope(*scene);
            engine::GameObject* controller = scene->CreateGameObject("GameController");
            master = controller->AddComponent<GameMaster>();
            master->uiController = controller->AddComponent<UIController>();
            controller->AddComponent<BloodFXDelayer>();
            engine::GameObject* sound = scene->CreateGameObject("AudioManager");
            auto* audio = sound->AddComponent<AudioManager>();
            audio->musicSource =
                scene->CreateGameObject("Music", &sound->transform())->AddComponent<engine::AudioSource>();
            audio->soundSource =
                scene->CreateGameObject("Sound", &sound->transform())->AddComponent<engine::AudioSource>();
            scene->CreateGameObject("PlayerStats")->AddComponent<PlayerStats>();
        }
        crowd = content::crowd::CreateCrowd(*scene, *master);
        content::effects::CreateBulletPool(*scene);
        content::battle::CreateEndgameController(*scene);
        content::battle::CreateEnemyPool(*scene);
        builder = content::CreateLevelBuilder(*scene);
        content::crowd::DressLevelTemplates();
        content::battle::DressCastleTemplates();
        builder->alliesController = crowd;
        builder->testing = true;
        builder->testingModules = {Module(builder->mapItemSpeed, "BoostStraight"),
                                   Module(builder->mapItemModule, "WallGate")};
        finger = &engine::ScriptedFinger::Install(*scene);
        scene->Step();  // the hero is created and the map laid

        AddMembers(members);
        builder->alliesInfo->blood = 20.0f;
        builder->alliesInfo->power = 15.0f;
        builder->alliesInfo->armor = 2.0f;
        builder->ListEnemys.clear();
        for (int i = 0; i < members / 3; ++i) {
            auto trooper = std::make_unique<BaseEnemyObj>();
            trooper->blood = trooper->originBlood = 10.0f;
            trooper->power = 8.0f;
            trooper->armor = 1.0f;
            builder->ListEnemys.push_back(std::move(trooper));
        }
        master->gameStates = GAME_STATES::INGAME;
        finger->Press({540, 400});
    }

    void AddMembers(int members) {
        const engine::Template soldier = engine::TemplateRegistry::Load(content::crowd::kNeutralSoldierPath);
        for (int i = 1; i < members; ++i) {
            const glm::vec3 position{(static_cast<float>(i % kColumns) - kColumns * 0.5f) * 1.0f, 0.0f,
                                     -static_cast<float>(i / kColumns)};
            engine::GameObject* member = engine::Instantiate(soldier, position, glm::quat(1, 0, 0, 0));
            member->transform().Find("Gatherer")->gameObject().SetActive(false);
            member->transform().GetChild(0)->gameObject().SetLayer(content::crowd::kAllyCharacterLayer);
            member->transform().SetParent(&crowd->transform(), true);
        }
        crowd->UpdateAllCrowdData();
    }

    // Where the level is: on the track, at the castle before the fight, or fighting.
    enum Phase { kRun, kApproach, kFight, kPhases };
    Phase CurrentPhase() const {
        if (master->gameStates != GAME_STATES::ENDGAME) return kRun;
        return master->endgameStates == ENDGAME_STATES::FIGHTING ? kFight : kApproach;
    }

    // Steps until the castle battle is decided (or the run is lost, or the limit); simulated seconds.
    // Each frame's wall time is added to the phase the frame began in.
    double PlayToBattleEnd() {
        const double start = scene->time().time;
        bool reachedCastle = false;
        while (scene->time().time - start < kLevelLimit) {
            const Phase phase = CurrentPhase();
            const auto begin = std::chrono::steady_clock::now();
            scene->Step();
            phaseWall[phase] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            ++phaseFrames[phase];
            if (master->gameStates == GAME_STATES::ENDGAME) reachedCastle = true;
            if (reachedCastle && master->gameStates == GAME_STATES::MENU) break;
            if (master->losePanelPending()) break;
        }
        return scene->time().time - start;
    }

    std::unique_ptr<engine::Scene> scene;
    GameMaster* master = nullptr;
    AlliesController* crowd = nullptr;
    LevelController* builder = nullptr;
    engine::ScriptedFinger* finger = nullptr;
    double phaseWall[kPhases] = {};
    long phaseFrames[kPhases] = {};
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void CastleLevel(benchmark::State& state) {
    // BATTLE_BENCH_LOG set keeps the game's debug lines (diagnosing a level that ends early).
    if (!std::getenv("BATTLE_BENCH_LOG")) engine::Log::SetSink([](std::string_view) {});
    engine::Prefs::Install(engine::Prefs::OpenInMemory());
    engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
    double simulated = 0.0;
    double wall = 0.0;
    double lastLevel = 0.0;
    double phaseWall[LevelScene::kPhases] = {};
    long phaseFrames[LevelScene::kPhases] = {};
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<LevelScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        lastLevel = level->PlayToBattleEnd();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += lastLevel;
        for (int p = 0; p < LevelScene::kPhases; ++p) {
            phaseWall[p] += level->phaseWall[p];
            phaseFrames[p] += level->phaseFrames[p];
        }
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s"] = lastLevel;
    const char* phaseNames[LevelScene::kPhases] = {"run_us", "approach_us", "fight_us"};
    for (int p = 0; p < LevelScene::kPhases; ++p)
        state.counters[phaseNames[p]] = phaseFrames[p] > 0 ? 1e6 * phaseWall[p] / phaseFrames[p] : 0.0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    engine::TemplateRegistry::Clear();
    engine::Prefs::Install(nullptr);
    engine::Log::SetSink({});
}
BENCHMARK(CastleLevel)->Arg(50)->Arg(150)->Arg(300)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
