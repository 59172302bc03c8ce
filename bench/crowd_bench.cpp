// One frame of crowd movement with 50, 150 and 300 members (the hero plus soldiers of the content's
// neutral-soldier template made members), with fitted growth curves; both should grow linearly:
// - CrowdMovementSteps: the movement's own work of a held, steering frame (every member runs
//   forward, takes the sideways step and the lean), without the rest of the frame;
// - CrowdFrame: a whole frame with the finger held and dragging (input, physics with every member's
//   colliders, the movement, the game flow's progress bar).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/crowd/CrowdContent.h"
#include "core/GameMaster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"

namespace {

constexpr float kSpacing = 1.0f;  // between members of the formation, world units

// A scene with the game-state controller and a crowd of `members` in a square formation, in a run.
struct CrowdScene {
    explicit CrowdScene(int members) {
        engine::Log::SetSink([](std::string_view) {});
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Physics::ResetSettings();
        scene = std::make_unique<engine::Scene>();
        scene->SetTargetFrameRate(40);
        master = scene->CreateGameObject("GameController")->AddComponent<GameMaster>();
        crowd = content::crowd::CreateCrowd(*scene, *master);
        movement = master->alliesMovement.Get();
        finger = &engine::ScriptedFinger::Install(*scene);
        scene->Step();
        const engine::Template soldier = engine::TemplateRegistry::Load(content::crowd::kNeutralSoldierPath);
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(members))));
        for (int i = 1; i < members; ++i) {
            const glm::vec3 position{(i % columns - columns * 0.5f) * kSpacing * 0.5f, 0.0f,
                                     -(i / columns) * kSpacing};
            engine::GameObject* member = engine::Instantiate(soldier, position, glm::quat(1, 0, 0, 0));
            member->transform().Find("Gatherer")->gameObject().SetActive(false);
            member->transform().GetChild(0)->gameObject().SetLayer(content::crowd::kAllyCharacterLayer);
            member->transform().SetParent(&crowd->transform(), true);
        }
        crowd->UpdateAllCrowdData();
        master->gameStates = GAME_STATES::INGAME;
        finger->Press({540, 400});
        scene->Step();
    }
    ~CrowdScene() {
        scene.reset();
        engine::Prefs::Install(nullptr);
        engine::Log::SetSink({});
    }

    std::unique_ptr<engine::Scene> scene;
    GameMaster* master = nullptr;
    AlliesController* crowd = nullptr;
    AlliesMovement* movement = nullptr;
    engine::ScriptedFinger* finger = nullptr;
};

void CrowdMovementSteps(benchmark::State& state) {
    CrowdScene world(static_cast<int>(state.range(0)));
    float side = 1.0f;
    for (auto _ : state) {
        world.movement->MoveVertically();
        // Steer back and forth so the formation never rests on a fence.
        world.movement->XAxisInput = side;
        world.movement->MoveHorizontally();
        side = -side;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CrowdMovementSteps)->Arg(50)->Arg(150)->Arg(300)->Complexity(benchmark::oN);

void CrowdFrame(benchmark::State& state) {
    CrowdScene world(static_cast<int>(state.range(0)));
    float side = 20.0f;
    for (auto _ : state) {
        world.finger->Drag({side, 0.0f}, 1);
        side = -side;
        world.scene->Step();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CrowdFrame)->Arg(50)->Arg(150)->Arg(300)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
