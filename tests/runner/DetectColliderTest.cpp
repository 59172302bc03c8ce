/*
 * Checks how a catcher takes bullets out of play: which bullet layer each catcher type accepts,
 * how often the burst may play, and whether a bullet goes back to a pool or is destroyed. The
 * fixture builds one catcher with its burst, and Catch hands it a contact directly, so most tests
 * fire their bullet away from the wall and choose the moment of contact themselves. The hit box
 * test instead lets stepped frames bring the bullet to its target. Tests set the catcher's type
 * before the first contact, because it decides which bullets count.
 */
#include "runner/DetectCollider.h"

#include <gtest/gtest.h>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/SniperBullet.h"
#include "content/effects/EffectsContent.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

// A catcher of `type` standing across the z axis at z = 30, with its burst; the pools are filled.
class DetectColliderTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        engine::GameObject* wall = scene->CreateGameObject("Catcher");
        wall->transform().SetPosition({0, 1, 30});
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->size = {10, 4, 1};
        box->isTrigger = true;
        catcher = wall->AddComponent<DetectCollider>();
        engine::GameObject* fx = scene->CreateGameObject("Burst", &wall->transform());
        burst = fx->AddComponent<engine::ParticleSystem>();
        burst->main.loop = false;
        burst->main.playOnAwake = false;
        burst->main.duration = 0.2f;
        catcher->bloodFx = burst;
        StepFrames(1);
        // Stopped by hand so that isPlaying is false when a test begins and a later true reading
        // points to a catch.
        burst->Stop();
    }

    // Delivers a contact of `bullet` as the physics step would, then the frame's step.
    void Catch(engine::GameObject* bullet) {
        catcher->OnTriggerEnter(*bullet->GetComponent<engine::Collider>());
        StepFrames(1);
    }

    DetectCollider* catcher = nullptr;
    engine::ParticleSystem* burst = nullptr;
};

struct CatchCase {
    int type;
    int layer;
    bool caught;
};

class DetectColliderLayerTest : public DetectColliderTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(DetectColliderLayerTest, CatchesOnlyTheBulletsOfItsSide) {
    catcher->type = GetParam().type;
    // The bullet starts at z = -50 and flies towards -z, away from the catcher at z = 30, so the
    // contact made by Catch is the only one between them.
    engine::GameObject* bullet = Fire(1, {0, 1, -50}, {0, 0, -1}, 1, GetParam().layer);
    Catch(bullet);
    EXPECT_EQ(!bullet->activeSelf(), GetParam().caught);
    EXPECT_EQ(burst->isPlaying(), GetParam().caught);
}

INSTANTIATE_TEST_SUITE_P(TypeByLayer, DetectColliderLayerTest,
                         ::testing::Values(CatchCase{1, content::effects::kEnemyBulletLayer, true},
                                           CatchCase{1, content::effects::kAllyBulletLayer, false},
                                           CatchCase{2, content::effects::kAllyBulletLayer, true},
                                           CatchCase{2, content::effects::kEnemyBulletLayer, false},
                                           CatchCase{0, content::effects::kEnemyBulletLayer, false},
                                           CatchCase{3, content::effects::kAllyBulletLayer, false}));

TEST_F(DetectColliderTest, OneBurstPerOneAndAHalfSecondsAndEveryBulletTaken) {
    catcher->type = 1;
    const double start = scene->time().time;
    engine::GameObject* first = Fire(1, {0, 1, -50}, {0, 0, -1}, 1, EnemyBulletLayer());
    Catch(first);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(catcher->canPlayFx);
    StepUntil(start + 1.0);
    // Ends the first burst, so that the check after the second catch can only see a newly started
    // one.
    burst->Stop();
    engine::GameObject* second = Fire(1, {0, 1, -50}, {0, 0, -1}, 1, EnemyBulletLayer());
    Catch(second);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(burst->isPlaying());
    // The wait runs from the first catch. Had the second catch, at about 1.0 s, restarted it,
    // canPlayFx would stay false until about 2.5 s. The extra 0.05 s leaves room for whole frames.
    StepUntil(start + 1.55);
    EXPECT_TRUE(catcher->canPlayFx);
    Catch(Fire(1, {0, 1, -50}, {0, 0, -1}, 1, EnemyBulletLayer()));
    EXPECT_TRUE(burst->isPlaying());
}

struct LookCase {
    BulletType look;
    int pool;
};

class DetectColliderReturnTest : public DetectColliderTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DetectColliderReturnTest, PooledBulletsGoBackToThePoolOfTheirLookWithoutRegrowth) {
    catcher->type = 2;
    engine::GameObject* bullet = Fire(1, {0, 1, -50}, {0, 0, -1});
    // The look is changed after the shot, so the pool of return must follow from the look and not
    // from the pool that fired it: a BLUE bullet shot from pool 1 is expected in pool 2.
    bullet->GetComponent<BulletController>()->bulletType = GetParam().look;
    Catch(bullet);
    EXPECT_TRUE(bullet->IsAlive());
    // The bullet must be listed once in its own pool and in no other; a double entry would let one
    // bullet be handed out for two shots.
    for (int type = 1; type <= 3; ++type)
        EXPECT_EQ(CountOf(*pool->FreeList(type), bullet), type == GetParam().pool ? 1 : 0) << "pool " << type;
    // The next 50 shots of pool 1 need no new bullet.
    const std::size_t made = pool->listNormalBulletFree.size() + pool->listNormalBulletUse.size();
    for (int i = 0; i < 49; ++i)
        Fire(1, {0, 1, -50}, {0, 0, -1});
    // A shot moves a bullet from the free list to the used list and leaves their sum alone, so a
    // larger sum would mean that a new bullet was made.
    EXPECT_EQ(pool->listNormalBulletFree.size() + pool->listNormalBulletUse.size(), made);
}

INSTANTIATE_TEST_SUITE_P(Looks, DetectColliderReturnTest,
                         ::testing::Values(LookCase{BulletType::BLUE, 2}, LookCase{BulletType::PINK, 3},
                                           LookCase{BulletType::RED, 1}, LookCase{BulletType::YELLOW, 1},
                                           LookCase{BulletType::BIG, 1}));

TEST_F(DetectColliderTest, SniperBulletsAreDestroyed) {
    catcher->type = 2;
    engine::GameObject* sniper =
        engine::Instantiate(engine::TemplateRegistry::Load(content::effects::kSniperBulletPath), {0, 1, -50},
                            glm::quat(1, 0, 0, 0));
    ASSERT_NE(sniper, nullptr);
    sniper->SetLayer(AllyBulletLayer());
    // The Ref turns null once the object is destroyed, so the result can be checked without
    // touching the raw pointer after Catch.
    const engine::Ref<engine::GameObject> ref(sniper);
    Catch(sniper);
    EXPECT_EQ(ref.Get(), nullptr);
}

// A hit box 1 unit in front of the catcher: a bullet whose step reaches both counts one hit and is
// returned by the hit box, whatever order the contacts come in.
TEST_F(DetectColliderTest, AHitBoxReachedInTheSameStepKeepsItsHit) {
    catcher->type = 2;
    engine::GameObject* enemy = scene->CreateGameObject("Enemy");
    enemy->transform().SetPosition({0, 0, 29});
    auto* fighter = enemy->AddComponent<EnemyLevelBonus>();
    content::effects::AddEnemyHitBox(*scene, *enemy);
    StepFrames(1);
    // The bullet starts 1.5 units before the enemy and 2 units before the catcher's near face at z
    // = 29.5, and flies towards both.
    engine::GameObject* bullet = Fire(1, {0, 1, 27.5f}, {0, 0, 1});
    for (int i = 0; i < 3; ++i)
        StepFrames(1);
    EXPECT_EQ(fighter->damageCount, 1);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, bullet), 1);
    EXPECT_FALSE(burst->isPlaying());
}

}  // namespace
