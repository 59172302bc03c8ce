/*
 * These tests drive a chest in two ways: bullets fired into its trigger must return to the pool,
 * and a direct ChestDestroy call must set off the burst. The fixture builds the scene and runs one
 * frame before a test starts. The bullet test then steps frames until contact and reads the pool's
 * free and use lists, while the burst test steps one frame and reads body velocities and active
 * flags.
 */
#include "battle/ChestBonusController.h"

#include <gtest/gtest.h>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

// A chest at z = 20 with its trigger, coins and effects beside it, a free body near it and one far.
class ChestBonusControllerTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        root = scene->CreateGameObject("FinalBonus");
        chest = scene->CreateGameObject("Chest", &root->transform());
        chest->transform().SetPosition({0, 0, 20});
        auto* box = chest->AddComponent<engine::BoxCollider>();
        box->size = {3, 3, 2};
        box->isTrigger = true;
        burst = chest->AddComponent<ChestBonusController>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* coin = scene->CreateGameObject("Coin", &root->transform());
            // Coins and effects start inactive, so finding them active later proves that the burst
            // switched them on.
            coin->SetActive(false);
            burst->coins.emplace_back(coin);
        }
        burst->explosion = Hidden("Explosion");
        burst->chestExplosion = Hidden("ChestExplosion");
        // Measured from the chest's position, Near is about 2.2 away (2 sideways, 1 up) and Far
        // about 10 (10 along z, 1 up). The burst's reach has to fall between the two for the
        // velocity checks to hold.
        near = Body("Near", {2, 1, 20});
        far = Body("Far", {0, 1, 30});
        StepFrames(1);
    }

    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* object = scene->CreateGameObject(name, &root->transform());
        object->SetActive(false);
        return object;
    }

    engine::Rigidbody* Body(const char* name, const glm::vec3& at) {
        engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Without this, falling alone would give both bodies a velocity, and the burst could not
        // be told from gravity.
        body->useGravity = false;
        return body;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* chest = nullptr;
    ChestBonusController* burst = nullptr;
    engine::Rigidbody* near = nullptr;
    engine::Rigidbody* far = nullptr;
};

TEST_F(ChestBonusControllerTest, AllyShotsGoBackToThePoolOfTheirLookAndOthersAreLeftAlone) {
    struct Case {
        BulletType look;
        int pool;
    };
    for (const Case c : {Case{BulletType::BLUE, 2}, Case{BulletType::PINK, 3}, Case{BulletType::RED, 1}}) {
        engine::GameObject* bullet = Fire(1, {0, 1, 0}, {0, 0, 1});
        // The look is overwritten after firing from pool 1, so a blue bullet must end in pool 2.
        // This shows that the look, not the pool of origin, picks the free list.
        bullet->GetComponent<BulletController>()->bulletType = c.look;
        for (int i = 0; i < 12 && bullet->activeSelf(); ++i)
            StepFrames(1);
        EXPECT_FALSE(bullet->activeSelf());
        // A count of exactly 1 also catches a bullet that was put back twice.
        EXPECT_EQ(CountOf(*pool->FreeList(c.pool), bullet), 1) << c.pool;
    }
    engine::GameObject* enemyShot = Fire(1, {1, 1, 10}, {0, 0, 1}, 1, EnemyBulletLayer());  // beside the hero
    engine::GameObject* member = scene->CreateGameObject("Member");
    member->transform().SetPosition({0, 0, 20});
    member->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
    // A beam on the allies' bullet layer that is no bullet (the hero's laser) stays where it is.
    engine::GameObject* beam = scene->CreateGameObject("LaserBeam");
    beam->SetLayer(AllyBulletLayer());
    beam->transform().SetPosition({0, 1, 20});
    beam->AddComponent<engine::BoxCollider>()->isTrigger = true;
    // The raw pointer would dangle if the beam were destroyed, so the handle is asserted before
    // the beam is read.
    const engine::Ref<engine::GameObject> beamRef(beam);
    StepFrames(12);
    EXPECT_TRUE(enemyShot->activeSelf());
    EXPECT_TRUE(member->IsAlive());
    ASSERT_TRUE(beamRef);
    EXPECT_TRUE(beam->activeSelf());
    std::size_t bullets = 0;  // none made, none destroyed
    for (int type = 1; type <= 3; ++type)
        bullets += pool->FreeList(type)->size() + pool->UseList(type)->size();
    // Bullets changed pools above, so single lists no longer hold their first sizes. Only the sum
    // over the three pools stays fixed.
    EXPECT_EQ(bullets, 3u * PoolingBullet::kPreloadPerPool);
}

TEST_F(ChestBonusControllerTest, TheBurstThrowsBodiesNearItShowsItsCoinsAndHidesTheChest) {
    burst->ChestDestroy();
    StepFrames(1);
    EXPECT_GT(glm::length(near->velocity), 0.0f);
    EXPECT_GT(near->velocity.y, 0.0f);
    // Exact zero is a fair check, since a body out of reach gets no push and no gravity.
    EXPECT_EQ(glm::length(far->velocity), 0.0f);
    for (const auto& coin : burst->coins)
        EXPECT_TRUE(coin->activeSelf());
    EXPECT_TRUE(burst->explosion->activeSelf());
    EXPECT_TRUE(burst->chestExplosion->activeSelf());
    EXPECT_FALSE(chest->activeSelf());
}

}  // namespace
