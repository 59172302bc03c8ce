/*
 * Follows a rocket through its attack: one second rising away from its start, one second diving on
 * the target, the blast, and its removal a second later. Move starts the whole chain, and the
 * tests call it before any frame has run, so the times they step to count from the launch. The
 * blast finds colliders in range and adds its hits to the AllyLevelBonus they belong to. The
 * fixture places a new rocket at (0, 1, 0) for each test.
 */
#include "battle/RocketController.h"

#include <gtest/gtest.h>

#include "battle/AllyLevelBonus.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/Template.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

constexpr float kTol = 1e-3f;

class RocketControllerTest : public BattleEffectsTest {
protected:
    // The base set-up runs first, and the effect templates are registered before the rocket's own
    // is loaded by its path.
    void SetUp() override {
        BattleEffectsTest::SetUp();
        content::effects::RegisterEffectTemplates();
        rocketObject = engine::Instantiate(engine::TemplateRegistry::Load(content::effects::kRocketPath),
                                           {0, 1, 0}, glm::quat(1, 0, 0, 0));
        rocket = rocketObject->GetComponent<RocketController>();
    }

    // A bonus-level ally at `at` with one sphere collider per entry of `offsets`.
    AllyLevelBonus* Ally(const glm::vec3& at, std::initializer_list<glm::vec3> offsets = {{0, 0, 0}}) {
        engine::GameObject* ally = scene->CreateGameObject("BonusAlly");
        ally->transform().SetPosition(at);
        auto* counter = ally->AddComponent<AllyLevelBonus>();
        for (const glm::vec3& offset : offsets) {
            // The colliders sit on child objects while the counter is on the root, so a hit has to
            // be traced from the part up to its ally.
            engine::GameObject* part = scene->CreateGameObject("Body", &ally->transform());
            part->transform().SetLocalPosition(offset);
            part->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        }
        return counter;
    }

    engine::GameObject* rocketObject = nullptr;
    RocketController* rocket = nullptr;
};

TEST_F(RocketControllerTest, RisesNoseUpThenDivesOnTheTargetAndExplodes) {
    const glm::vec3 target{2, 0, 30};
    rocket->Move(target, {1, 0, 0});
    StepFrames(2);
    // An x angle of 270 degrees is the same as -90, which points the nose straight up.
    EXPECT_NEAR(rocketObject->transform().eulerAngles().x, 270.0f, 0.01f);
    StepUntil(1.0);
    const glm::vec3 top = rocketObject->transform().position();
    // The rise goes 13 units along the given direction and 1.1 times that upwards: from (0, 1, 0)
    // to (13, 15.3, 0).
    EXPECT_NEAR(glm::distance(top, glm::vec3(13, 1 + 13 * 1.1f, 0)), 0.0f, kTol);
    StepUntil(1.5);
    const glm::vec3 heading = rocketObject->transform().forward();
    // Both vectors have length one, so a dot product of 1 means the nose points along the line
    // from the top of the rise to the target.
    EXPECT_NEAR(glm::dot(heading, glm::normalize(target - top)), 1.0f, 1e-3f);
    EXPECT_TRUE(rocket->bullet->activeSelf());
    StepUntil(2.0 + 2.0 / 32);
    EXPECT_NEAR(glm::distance(rocketObject->transform().position(), target), 0.0f, kTol);
    EXPECT_FALSE(rocket->bullet->activeSelf());
    EXPECT_TRUE(rocket->explosion->GetComponent<engine::ParticleSystem>()->isPlaying());
    StepFrames(3);
    EXPECT_EQ(AudioCount("PlayOneShot", "RocketExplosion"), 1);
}

TEST_F(RocketControllerTest, TheBlastCountsTwoHitsPerAllyColliderInRange) {
    const glm::vec3 target{0, 0, 20};
    AllyLevelBonus* near = Ally({1, 0, 20});
    AllyLevelBonus* twoParts = Ally({0, 0, 18}, {{0, 0, 0}, {0, 0.5f, 0}});
    AllyLevelBonus* far = Ally({0, 0, 26});
    // This ally has a collider within range but no hit counter, so the blast has to cope with a
    // collider that has nothing to count on.
    engine::GameObject* castleAlly = scene->CreateGameObject("CastleAlly");
    castleAlly->transform().SetPosition({-1, 0, 20});
    castleAlly->AddComponent<engine::SphereCollider>();
    rocket->Move(target, {0, 0, 1});
    StepUntil(2.0 + 2.0 / 32);
    EXPECT_EQ(near->damageCount, 2);
    // Two colliders with two hits each make 4. The far ally, six units from the blast, is out of
    // range and stays at 0.
    EXPECT_EQ(twoParts->damageCount, 4);
    EXPECT_EQ(far->damageCount, 0);
}

TEST_F(RocketControllerTest, TheRocketLeavesOneSecondAfterItsBlast) {
    engine::Ref<engine::GameObject> handle(rocketObject);
    rocket->Move({0, 0, 10}, {0, 0, 1});
    // The blast comes at two seconds and the removal at three, so these two checks stand on either
    // side of it.
    StepUntil(2.9);
    EXPECT_TRUE(handle);
    StepUntil(3.15);
    EXPECT_FALSE(handle);
}

TEST_F(RocketControllerTest, AKilledRiseStillDives) {
    const glm::vec3 target{0, 0, 10};
    rocket->Move(target, {0, 0, 1});
    StepUntil(0.5);
    // Killing the rise at 0.5 s must not strand the rocket. The dive starts from there and takes
    // its usual second, so it arrives at about 1.5 s.
    engine::Tweens::Kill(rocketObject->transform());
    StepUntil(1.5 + 2.0 / 32);
    EXPECT_NEAR(glm::distance(rocketObject->transform().position(), target), 0.0f, kTol);
    EXPECT_FALSE(rocket->bullet->activeSelf());
}

}  // namespace
