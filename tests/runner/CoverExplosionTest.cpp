#include "runner/CoverExplosion.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

// A cover across the z axis at z = 10; enemy bullets fly at it from beside the hero (at the origin).
class CoverExplosionTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        engine::GameObject* object = scene->CreateGameObject("Cover");
        object->transform().SetPosition({0, 1, 10});
        box = object->AddComponent<engine::BoxCollider>();
        box->size = {10, 4, 1};
        box->isTrigger = true;
        cover = object->AddComponent<CoverExplosion>();
    }

    // Whether an enemy bullet fired now at the cover is back in pool 1 within 0.5 s.
    bool Stopped(int layer = content::effects::kEnemyBulletLayer) {
        engine::GameObject* bullet = Fire(1, {3, 1, 0}, {0, 0, 1}, 1, layer);
        for (int i = 0; i < 16 && bullet->activeSelf(); ++i)
            StepFrames(1);
        return !bullet->activeSelf() && CountOf(pool->listNormalBulletFree, bullet) == 1;
    }

    engine::BoxCollider* box = nullptr;
    CoverExplosion* cover = nullptr;
};

TEST_F(CoverExplosionTest, LetsBulletsThroughUntilSwitchedOn) {
    StepFrames(1);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(Stopped());
    cover->EnableColl();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(Stopped());
    EXPECT_FALSE(Stopped(content::effects::kAllyBulletLayer));
}

TEST_F(CoverExplosionTest, SwitchedOnBeforeItsFirstFrameStaysOn) {
    cover->EnableColl();
    StepFrames(1);
    EXPECT_EQ(cover->coll.Get(), box);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(Stopped());
}

}  // namespace
