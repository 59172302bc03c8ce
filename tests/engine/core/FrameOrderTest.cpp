/*
 * Steps a test scene frame by frame and checks what the engine does in each: the order of phases
 * and component hooks, how far the clocks move, and how templates become wired copies. The order
 * cases have hooks push strings into a vector owned by the test. That vector is compared whole, so
 * a missing, extra or misplaced call fails.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/util/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::FramePhase;
using engine::GameObject;

// Notes its two hooks and a routine in one journal, which shows that routines resume after Update
// and before LateUpdate.
class Probe final : public Component {
public:
    explicit Probe(std::vector<std::string>& journal) : journal(journal) {}
    engine::Routine Sequence() {
        for (;;) {
            // The wait comes before the note, so starting the routine writes nothing by itself.
            co_await engine::NextFrame();
            journal.push_back("routine");
        }
    }

protected:
    void Update() override { journal.push_back("update"); }
    void LateUpdate() override { journal.push_back("late"); }

private:
    std::vector<std::string>& journal;
};

class FrameOrderTest : public testing_support::EngineTest {};

TEST_F(FrameOrderTest, PhasesRunInTheirFixedOrder) {
    std::vector<std::string> journal;
    // Registered in another order than the one expected below, so the result cannot come from the
    // order of registration.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Cleanup, "cleanup"},   {FramePhase::Input, "input"},
        {FramePhase::Tweens, "tweens"},     {FramePhase::Physics, "physics"},
        {FramePhase::Dispatch, "dispatch"}, {FramePhase::Animation, "animation"},
    };
    for (const auto& [phase, name] : phases) {
        // The hook captures this pointer by value; the string literal behind it outlives the loop.
        const char* label = name;
        scene->AddPhaseHook(phase, [&journal, label] { journal.push_back(label); });
    }
    Probe* probe = Create("probe")->AddComponent<Probe>(journal);
    probe->StartRoutine(probe->Sequence());
    // A first frame gets the start-up work out of the way, and its entries are dropped so that the
    // comparison covers one settled frame.
    StepFrames(1);
    journal.clear();
    // Posted work waits for the next frame, where it runs right after the dispatch hook and ahead
    // of physics.
    engine::MainThreadDispatcher::Main().Post([&] { journal.push_back("posted"); });
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "dispatch", "posted", "physics", "update",
                                                 "routine", "tweens", "animation", "late", "cleanup"}));
}

TEST_F(FrameOrderTest, UpdatesReachInheritedHooksInCreationOrderWhateverTheObjectsStateAtCreation) {
    // Hooks inherited from a base class count as the class's own; a component without hooks stands
    // between the others; one is created on an inactive object and one while the first run.
    std::vector<std::string> journal;
    class Base : public Component {
    public:
        Base(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}

    protected:
        void Update() override { journal.push_back(name + " update"); }
        std::vector<std::string>& journal;
        std::string name;
    };
    class Inherits final : public Base {
    public:
        using Base::Base;
    };
    class LateOnly final : public Component {
    public:
        explicit LateOnly(std::vector<std::string>& journal) : journal(journal) {}

    protected:
        void LateUpdate() override { journal.push_back("late"); }
        std::vector<std::string>& journal;
    };
    class Quiet final : public Component {};
    GameObject* first = Create("first");
    first->AddComponent<Inherits>(journal, "a");
    first->AddComponent<Quiet>();
    first->AddComponent<LateOnly>(journal);
    GameObject* hidden = Create("hidden");
    hidden->SetActive(false);
    // Added while its object is inactive, b is missing from the first frame. Once active it takes
    // its place by creation order, between a and c, although it was woken late.
    hidden->AddComponent<Inherits>(journal, "b");
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a update", "late"}));
    journal.clear();
    hidden->SetActive(true);
    Create("later")->AddComponent<Inherits>(journal, "c");
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "c update", "late", "a update",
                                                 "b update", "c update", "late"}));
}

TEST_F(FrameOrderTest, TimeAdvancesByTheFixedStep) {
    // Thirty-two frames make exactly one second, so the step is 1/32 s. A binary float holds that
    // without rounding, which lets the sum be compared with 1.0.
    StepFrames(32);
    EXPECT_EQ(engine::Time::frameCount(), 32);
    EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble(), 1.0);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), kStep);
    // At half scale two frames add 2 * 1/32 * 0.5 = 1/32 s of scaled time, while the unscaled
    // clock gains the full 2/32 s.
    scene->SetTimeScale(0.5f);
    StepFrames(2);
    EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble(), 1.0 + kStep);
    EXPECT_FLOAT_EQ(engine::Time::unscaledTime(), 1.0f + 2 * kStep);
    // A new target rate changes the step itself: 1 / 40 = 0.025 s.
    scene->SetTargetFrameRate(40);
    EXPECT_FLOAT_EQ(scene->time().fixedStep, 0.025f);
}

TEST_F(FrameOrderTest, TemplatesBuildFreshWiredCopies) {
    // A template whose root refers to its own child; every copy must refer to its own.
    class Holder final : public Component {
    public:
        engine::Ref<GameObject> muzzle;
        bool muzzleSeenInAwake = false;

    protected:
        void Awake() override { muzzleSeenInAwake = static_cast<bool>(muzzle); }
    };
    engine::TemplateRegistry::Register("Test/Gun", [](engine::Scene& s) {
        GameObject* root = s.CreateGameObject("Gun");
        GameObject* muzzle = s.CreateGameObject("Muzzle", &root->transform());
        muzzle->transform().SetLocalPosition({0, 0, 1});
        // The reference is set only after AddComponent has returned, yet Awake must find it set.
        // Awake therefore has to wait until the builder has finished wiring the copy.
        root->AddComponent<Holder>()->muzzle = muzzle;
        return root;
    });
    engine::Template gun = engine::TemplateRegistry::Load("Test/Gun");
    GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* a = engine::Instantiate(gun, &parent->transform());
    // Turned 90 degrees about y, the muzzle's local offset (0, 0, 1) points along world x, which
    // gives the x of 1 checked below.
    GameObject* b = engine::Instantiate(gun, {0, 5, 0}, engine::EulerToQuat({0, 90, 0}));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->GetComponent<Holder>()->muzzleSeenInAwake);
    EXPECT_EQ(a->GetComponent<Holder>()->muzzle.Get(), &a->transform().GetChild(0)->gameObject());
    EXPECT_NE(a->GetComponent<Holder>()->muzzle.Get(), b->GetComponent<Holder>()->muzzle.Get());
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_NEAR(a->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(b->transform().GetChild(0)->position().x, 1, 1e-5);
    // An unknown name loads as an empty template, and instantiating an empty template gives null.
    EXPECT_FALSE(engine::TemplateRegistry::Load("Test/None"));
    EXPECT_EQ(engine::Instantiate(engine::Template{}), nullptr);
    // The registry is reached through static calls and not through the scene, so it is emptied
    // here and not left to the scene's teardown.
    engine::TemplateRegistry::Clear();
}

}  // namespace
