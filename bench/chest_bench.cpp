// The final-bonus chest with crowds of 50, 150 and 300 members: the crowd lines up before the chest,
// shoots it open and dances until the end panel opens (about 9 simulated seconds). Reported per
// crowd size:
// - sim_s_per_wall_s: simulated seconds per wall-clock second of the stepped frames (scene building
//   and teardown are not timed), comparable with bench_battle_bench at the same crowd size;
// - bullets_made_after_first_volley: bullets the pools made once every member had fired and the
//   first shots had landed (0: the pools stopped growing once the first volley had run);
// - peak_rss_MB: the process's peak resident memory so far.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/BloodFXDelayer.h"
#include "battle/FinalBonusCtr.h"
#include "battle/PoolingBullet.h"
#include "content/crowd/CrowdContent.h"
#include "content/effects/EffectsContent.h"
#include "content/levels/LevelContent.h"
#include "content/levels/LevelFamilies.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"

namespace {

constexpr int kColumns = 12;
// The chest's sequence ends with the panel 9 s after the line-up; a little more for the last shots.
constexpr double kSequenceSeconds = 9.5;
// The first volley: the shooting starts 2 s after the line-up while the members turn to the chest
// (0.2 s); every member has fired once within a loop of its shooting clip (0.7 s), and a bullet
// flies at most 1 s.
constexpr double kFirstVolleySeconds = 2.0 + 0.2 + 0.7 + 1.0;

// The scene of the chest: game flow, screens, sound, wallet, crowd of `members`, bullet pools and the
// content's final-bonus map ahead of the crowd.
struct ChestScene {
    explicit ChestScene(int members) {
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
        pools = content::effects::CreateBulletPool(*scene);
        content::LevelCatalogue catalogue;
        content::level_families::RegisterBonusMaps(catalogue);
        chest = engine::Instantiate(engine::TemplateRegistry::Load(catalogue.finalBonus), {0, 0, 10},
                                    glm::quat(1, 0, 0, 0))
                    ->GetComponent<FinalBonusCtr>();
        scene->Step();  // the hero is created, the pools fill
        const engine::Template soldier = engine::TemplateRegistry::Load(content::crowd::kNeutralSoldierPath);
        for (int i = 1; i < members; ++i) {
            const glm::vec3 position{(static_cast<float>(i % kColumns) - kColumns * 0.5f), 0.0f,
                                     -static_cast<float>(i / kColumns)};
            engine::GameObject* member = engine::Instantiate(soldier, position, glm::quat(1, 0, 0, 0));
            member->transform().Find("Gatherer")->gameObject().SetActive(false);
            member->transform().GetChild(0)->gameObject().SetLayer(content::crowd::kAllyCharacterLayer);
            member->transform().SetParent(&crowd->transform(), true);
        }
        crowd->UpdateAllCrowdData();
        master->gameStates = GAME_STATES::ENDGAME;
        chest->DeployAlly();
    }

    [[nodiscard]] std::size_t BulletsMade() const {
        std::size_t made = 0;
        for (int type = 1; type <= 3; ++type)
            made += pools->FreeList(type)->size() + pools->UseList(type)->size();
        return made;
    }

    void StepFor(double seconds) {
        const double end = scene->time().time + seconds;
        while (scene->time().time < end)
            scene->Step();
    }

    std::unique_ptr<engine::Scene> scene;
    GameMaster* master = nullptr;
    AlliesController* crowd = nullptr;
    PoolingBullet* pools = nullptr;
    FinalBonusCtr* chest = nullptr;
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void ChestVolley(benchmark::State& state) {
    if (!std::getenv("CHEST_BENCH_LOG")) engine::Log::SetSink([](std::string_view) {});
    engine::Prefs::Install(engine::Prefs::OpenInMemory());
    engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
    double simulated = 0.0;
    double wall = 0.0;
    double grown = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto chest = std::make_unique<ChestScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        chest->StepFor(kFirstVolleySeconds);
        const std::size_t afterFirstVolley = chest->BulletsMade();
        chest->StepFor(kSequenceSeconds - kFirstVolleySeconds);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += kSequenceSeconds;
        grown = static_cast<double>(chest->BulletsMade() - afterFirstVolley);
        state.PauseTiming();
        chest.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["bullets_made_after_first_volley"] = grown;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    engine::TemplateRegistry::Clear();
    engine::Prefs::Install(nullptr);
    engine::Log::SetSink({});
}
BENCHMARK(ChestVolley)->Arg(50)->Arg(150)->Arg(300)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
