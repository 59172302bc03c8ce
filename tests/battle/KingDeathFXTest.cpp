/*
 * Checks the push given to the king's ragdoll and the dust raised when he lands. SetUp builds a
 * tagged terrain slab and a king with his effect component, and the tests either call
 * OnTriggerEnter directly, for exact control of the number of landings, or move the king and let
 * the physics step report the contact. Dust is found by looking through the scene's root objects.
 */
#include "battle/KingDeathFX.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/effects/EffectsContent.h"
#include "core/Utilities.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

// A king at (0, 5, 0) with a ragdoll root (child 0 of child 0) carrying a rigid body, and a trigger
// of its own that lands on a terrain slab at y = 0.
class KingDeathFXTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics::ResetSettings();
        content::effects::RegisterEffectTemplates();
        terrain = Create("Ground");
        // The tag is what sets the ground apart from the untagged wall, which must raise no dust.
        terrain->SetTag(std::string(Utilities::TERRAIN_TAG));
        terrain->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};

        // Stays open to the end of SetUp, so the effect has its force, prefab and material before
        // its first frame.
        engine::Scene::ConstructionScope scope(*scene);
        king = Create("King");
        king->transform().SetPosition({0, 5, 0});
        engine::GameObject* model = Create("Model", &king->transform());
        body = Create("Hips", &model->transform())->AddComponent<engine::Rigidbody>();
        // Without gravity, the push along z is what sets the body moving.
        body->useGravity = false;
        fx = king->AddComponent<KingDeathFX>();
        fx->direction = {0, 0, 1};
        fx->force = 100.0f;
        fx->deathFXPrefab = engine::TemplateRegistry::Load(content::effects::kKingDustPath);
        fx->king1 = engine::MaterialLibrary::Shared("KingDust");
        fx->playTimes = 2;
        auto* trigger = king->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
    }

    // The scene goes first, while the templates and materials its objects were built from are
    // still registered.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Physics::ResetSettings();
        engine::TemplateRegistry::Clear();
        engine::MaterialLibrary::Clear();
    }

    // Sees only objects without a parent, so dust attached to the king would be missed. Call it
    // again after stepping, because the returned pointers do not keep the dust alive.
    [[nodiscard]] std::vector<engine::GameObject*> Dust() const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : scene->RootObjects())
            if (root->name() == "KingDust") found.push_back(root);
        return found;
    }

    engine::Collider& Terrain() const { return *terrain->GetComponent<engine::Collider>(); }

    engine::GameObject* terrain = nullptr;
    engine::GameObject* king = nullptr;
    engine::Rigidbody* body = nullptr;
    KingDeathFX* fx = nullptr;
};

TEST_F(KingDeathFXTest, PushesTheRagdollWhenFirstActive) {
    StepFrames(2);
    EXPECT_GT(body->velocity.z, 0.0f);
}

// Three landings with playTimes at 2 must give two dust objects and a count of 2. The first
// appears at the king's own position, not at the ground, and both are gone after 3.1 s.
TEST_F(KingDeathFXTest, EachLandingOnTheTerrainRaisesDustUpToItsLimit) {
    StepFrames(1);
    fx->OnTriggerEnter(Terrain());
    ASSERT_EQ(Dust().size(), 1u);
    engine::GameObject* dust = Dust().front();
    EXPECT_EQ(dust->transform().position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(dust->GetComponent<engine::Renderer>()->sharedMaterial(), fx->king1);
    EXPECT_FALSE(dust->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(dust->GetComponent<engine::ParticleSystem>()->isPlaying());
    fx->OnTriggerEnter(Terrain());
    fx->OnTriggerEnter(Terrain());
    EXPECT_EQ(Dust().size(), 2u);
    EXPECT_EQ(fx->playedTimes, 2);
    scene->StepSeconds(3.1);
    EXPECT_TRUE(Dust().empty());
}

TEST_F(KingDeathFXTest, OtherCollidersRaiseNoDust) {
    engine::GameObject* wall = Create("Wall");
    auto* collider = wall->AddComponent<engine::BoxCollider>();
    fx->OnTriggerEnter(*collider);
    EXPECT_TRUE(Dust().empty());
    EXPECT_EQ(fx->playedTimes, 0);
}

// The king starts at y = 5, clear of the slab, and is then set down at 0.5. Exactly one dust
// object must follow, although the overlap lasts for more than one frame.
TEST_F(KingDeathFXTest, ARealLandingIsReportedByThePhysicsStep) {
    body->useGravity = true;
    StepFrames(1);
    king->transform().SetPosition({0, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(Dust().size(), 1u);
}

}  // namespace
