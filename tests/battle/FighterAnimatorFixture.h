#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A scene with one controller that has every fighter state for a few prefixes, and helpers to build
// a fighter whose first child holds the animator.
class FighterAnimatorTest : public EngineTest {
protected:
    static constexpr std::string_view kController = "Test/Fighter";

    void SetUp() override {
        EngineTest::SetUp();
        engine::AnimatorController controller;
        controller.name = std::string(kController);
        engine::AnimatorLayer layer;
        AddState(layer, "Rest");
        for (const char* prefix : {"", "Rifle_", "SMG_", "Dual_Pistol_", "Gatling_", "Bazooka_", "Canon_"})
            for (const char* state : {"Idle", "Run", "Flip", "Dance", "Shoot1", "Shoot2", "ShowOff"})
                AddState(layer, std::string(prefix) + state);
        AddState(layer, "Boss_Dead");
        controller.layers.push_back(std::move(layer));
        engine::AnimatorControllerTable::Register(std::move(controller));
    }

    void TearDown() override {
        engine::AnimatorControllerTable::Clear();
        engine::AnimationClipTable::Clear();
        EngineTest::TearDown();
    }

    // A fighter root with a first child "Model" that holds a bound animator; returns the root.
    engine::GameObject* CreateFighter(const char* name) {
        engine::GameObject* root = Create(name);
        engine::GameObject* model = Create("Model", &root->transform());
        animator = model->AddComponent<engine::Animator>();
        animator->SetController(kController);
        return root;
    }

    // The state being faded in, else the one playing.
    [[nodiscard]] engine::AnimatorStateInfo Target() const {
        return animator->IsInTransition() ? animator->GetNextState() : animator->GetCurrentState();
    }

    // Lets any cross-fade finish so that a new one shows as a transition.
    void Settle() { animator->Tick(1.0f); }

    engine::Animator* animator = nullptr;

private:
    static void AddState(engine::AnimatorLayer& layer, const std::string& name) {
        engine::AnimationClip clip;
        clip.name = "Test/" + name;
        clip.length = 2.0f;
        clip.loop = true;
        engine::AnimationClipTable::Register(clip);
        engine::AnimatorState state;
        state.name = name;
        state.clip = clip.name;
        layer.states.push_back(std::move(state));
    }
};

}  // namespace testing_support
