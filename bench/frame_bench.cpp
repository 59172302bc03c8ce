// One whole frame (`Scene::Step`) of a busy scene: 10,000 objects whose component does a little
// work in Update, 1,000 running timed sequences (half awaiting NextFrame in a loop, half short
// Waits) and 1,000 endless yoyo tweens; the variant with 0 tweens shows what the tween system costs.
// Time is reported per frame.
//
// One run (RelWithDebInfo, g++ 12, shared virtual machine, 10 interleaved repetitions, medians; the
// machine is noisy, 15-20 % variation between repetitions):
//   0 tweens:      about 400 us per frame
//   1,000 tweens:  about 440 us per frame (the tween system: about 40 ns per endless yoyo tween)

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kObjects = 10'000;
constexpr int kSequences = 1'000;

// A trivial per-frame behaviour: integrates a phase and keeps it in [0, 1).
class Spinner final : public engine::Component {
public:
    float phase = 0;

    // Runs for good: every frame, or after short waits of 50 to 90 ms.
    engine::Routine Pulse(int index) {
        for (;;) {
            if (index % 2 == 0) {
                co_await engine::NextFrame();
            } else {
                co_await engine::Wait(0.05 + 0.01 * (index % 5));
            }
            phase += 0.01f;
        }
    }

protected:
    void Update() override {
        phase += engine::Time::deltaTime() * 0.5f;
        if (phase >= 1) phase -= 1;
    }
};

void BuildScene(engine::Scene& scene, int tweens) {
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* go = scene.CreateGameObject("object");
        auto* spinner = go->AddComponent<Spinner>();
        if (i < kSequences) spinner->StartRoutine(spinner->Pulse(i));
        if (i < tweens) {
            engine::Tweens::MoveY(go->transform(), 1, 0.5f + 0.001f * static_cast<float>(i))
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

void BM_SceneStep(benchmark::State& state) {
    engine::Scene scene;
    scene.SetTargetFrameRate(40);
    BuildScene(scene, static_cast<int>(state.range(0)));
    scene.Step();  // Start of every component and the tweens' first update
    for (auto _ : state) {
        scene.Step();
    }
    state.counters["objects"] = kObjects;
    state.counters["sequences"] = kSequences;
    state.counters["tweens"] = static_cast<double>(state.range(0));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SceneStep)->ArgName("tweens")->Arg(1'000)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
