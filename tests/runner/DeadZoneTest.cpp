#include "runner/DeadZone.h"

#include <gtest/gtest.h>

#include "battle/BulletType.h"
#include "battle/EnemyLevelBonus.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

// A dead zone (a solid slab whose top is at y = −3) and bodies dropped onto it from y = 0.
class DeadZoneTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        engine::GameObject* zone = scene->CreateGameObject("DeadZone");
        zone->transform().SetPosition({0, -3.5f, 0});
        zone->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
        zone->AddComponent<DeadZone>();
    }

    // A falling body: a root with a dynamic body, its solid box on the child "Body" (tagged
    // `bodyTag`), and the root tagged `rootTag`; with `fighter`, a bonus enemy on the root.
    engine::GameObject* Drop(bool fighter, std::string_view bodyTag, std::string_view rootTag = {}) {
        engine::GameObject* root = scene->CreateGameObject("Enemy");
        if (!rootTag.empty()) root->SetTag(std::string(rootTag));
        root->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezeRotation;
        engine::GameObject* body = scene->CreateGameObject("Body", &root->transform());
        if (!bodyTag.empty()) body->SetTag(std::string(bodyTag));
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->size = {0.8f, 1.8f, 0.8f};
        box->center = {0, 0.9f, 0};
        if (fighter) root->AddComponent<EnemyLevelBonus>();
        return root;
    }
};

TEST_F(DeadZoneTest, AnEnemyFallingInDiesOnceAndPaysFive) {
    engine::GameObject* enemy = Drop(true, kEnemyCharsTag);
    const int coins = stats->currentCoins;
    StepFrames(64);
    auto* fighter = enemy->GetComponent<EnemyLevelBonus>();
    ASSERT_TRUE(enemy->IsAlive());
    EXPECT_TRUE(fighter->isDead);
    EXPECT_EQ(stats->currentCoins, coins + 5);
}

TEST_F(DeadZoneTest, TheTagMayStandOnTheBodysObject) {
    engine::GameObject* enemy = Drop(true, "Untagged", kEnemyCharsTag);
    StepFrames(64);
    EXPECT_TRUE(enemy->GetComponent<EnemyLevelBonus>()->isDead);
}

TEST_F(DeadZoneTest, UntaggedBodiesAndBareEnemyBodiesCollideWithoutEffect) {
    engine::GameObject* untagged = Drop(true, "");
    engine::GameObject* bare = Drop(false, kEnemyCharsTag);
    const int coins = stats->currentCoins;
    StepFrames(64);
    EXPECT_FALSE(untagged->GetComponent<EnemyLevelBonus>()->isDead);
    EXPECT_TRUE(bare->IsAlive());
    EXPECT_EQ(stats->currentCoins, coins);
}

}  // namespace
