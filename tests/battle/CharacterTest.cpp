// The 2D follower: it walks to a target that is near enough to reach and says when it dies.
#include <gtest/gtest.h>

#include "battle/Character.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

// Builds a walker with a body, a collider and an animator, and gives it a target object that each
// test moves or takes away.
class CharacterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The controller has to be registered before SetController asks for it by name. The tests
        // read its speed parameter and play no clip, so one empty layer is enough.
        engine::AnimatorController controller;
        controller.name = "Tests/Walker";
        controller.parameters.push_back({"speed", engine::AnimatorParameterType::Float, 0.0f});
        engine::AnimatorLayer layer;
        controller.layers.push_back(layer);
        engine::AnimatorControllerTable::Register(controller);

        engine::GameObject* walker = Create("Character");
        auto* body = walker->AddComponent<engine::Rigidbody>();
        // Without gravity the walker does not fall, so a change of position comes from its own
        // steps or from the test.
        body->useGravity = false;
        walker->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        animator = walker->AddComponent<engine::Animator>();
        animator->SetController("Tests/Walker");
        character = walker->AddComponent<Character>();
        goal = Create("Target");
        character->target = goal;
    }

    void TearDown() override {
        EngineTest::TearDown();
        // Physics settings outlive the scene, so they are put back for the next test.
        engine::Physics::ResetSettings();
    }

    [[nodiscard]] glm::vec3 Position() const { return character->transform().position(); }

    Character* character = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* goal = nullptr;
};

TEST_F(CharacterTest, WalksAStepAFrameTowardsATargetWithinReach) {
    goal->transform().SetPosition({5.0f, 1.0f, 0.0f});
    StepFrames(20);
    // The steps run along the straight line to the target, so x gets 5 / 5.099, about 0.98, of
    // each step.
    EXPECT_NEAR(Position().x, 20 * Character::kStep * 5.0f / glm::length(glm::vec2(5.0f, 1.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f);
}

TEST_F(CharacterTest, StandsWhenTheTargetIsCloseOrTooHigh) {
    // The first target is too close to walk to; the second is near sideways but 2.5 units up.
    for (const glm::vec3& where : {glm::vec3(0.8f, 0.0f, 0.0f), glm::vec3(0.5f, 2.5f, 0.0f)}) {
        character->transform().SetPosition({0.0f, 0.0f, 0.0f});
        goal->transform().SetPosition(where);
        StepFrames(5);
        EXPECT_FLOAT_EQ(Position().x, 0.0f);
        EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    }
}

TEST_F(CharacterTest, ABodyOnTheDeadlyLayerEndsIt) {
    // With no target the walker stays where it is, inside the spikes.
    character->target = nullptr;
    engine::GameObject* spikes = Create("Spikes");
    spikes->SetLayer(Character::kDeadlyLayer);
    spikes->AddComponent<engine::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
    StepFrames(2);
    EXPECT_TRUE(log.Contains("Die"));

    log.Clear();
    // The same body on layer 0 must not kill. Moving the walker away and back starts a new
    // contact, so the silence comes from the layer and not from a contact that was already
    // reported.
    spikes->SetLayer(0);
    character->transform().SetPosition({10.0f, 0.0f, 0.0f});
    StepFrames(2);
    character->transform().SetPosition({0.0f, 0.0f, 0.0f});
    StepFrames(2);
    EXPECT_FALSE(log.Contains("Die"));
}

}  // namespace
