/*
 * The tests check what an enemy's hit box does when a bullet touches it: return an ally bullet to
 * the pool of its look, count the hit on a bonus fighter and play blood within a limit. Some let a
 * bullet fly into the box through real frames, the others hand over the contact directly with Hit.
 * Results are read from the pool's lists, the fighter's damage count and the shared blood limiter.
 */
#include "battle/EnemyColliderHandle.h"

#include <gtest/gtest.h>

#include "battle/BloodFXDelayer.h"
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

// An enemy standing at z = 26 (a bullet from z = 0 reaches it after 13 frames) with the content's hit box;
// the pools are filled.
class EnemyColliderHandleTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        enemy = scene->CreateGameObject("Enemy");
        enemy->transform().SetPosition({0, 0, 26});
        hitBox = content::effects::AddEnemyHitBox(*scene, *enemy);
        StepFrames(1);
    }

    [[nodiscard]] engine::ParticleSystem* Blood() const {
        return hitBox->bloodFX->GetComponent<engine::ParticleSystem>();
    }

    // Delivers a contact of `bullet` to the hit box, as the physics step would.
    void Hit(engine::GameObject* bullet) {
        hitBox->OnTriggerEnter(*bullet->GetComponent<engine::Collider>());
    }

    engine::GameObject* enemy = nullptr;
    EnemyColliderHandle* hitBox = nullptr;
};

TEST_F(EnemyColliderHandleTest, FetchesTheLimiterOfTheGameStateObject) {
    EXPECT_EQ(hitBox->bloodFXDelayer.Get(), delayer);
}

// A bullet reaching the hit box after 0.4 s goes back then, once, though its timed return was due at 1 s.
TEST_F(EnemyColliderHandleTest, ABulletThatHitsIsReturnedAtOnceAndOnlyOnce) {
    const double launched = scene->time().time;
    engine::GameObject* bullet = Fire(1, {0, 1, 0}, {0, 0, 1});
    // The time limit ends the loop if the bullet is never caught, so the test fails on the checks
    // below instead of hanging.
    while (bullet->activeSelf() && scene->time().time < launched + 1.0)
        StepFrames(1);
    // 13 frames in about 0.4 s is roughly 0.03 s a frame, so the margin allows for between one and
    // two frames.
    EXPECT_NEAR(scene->time().time - launched, 0.4, 0.05);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_TRUE(Blood()->isPlaying());
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 1);
    // Waiting beyond 1 s lets the timed return come due. If it still acted on this bullet, the
    // free list would hold it twice and have 51 entries.
    StepUntil(launched + 1.5);
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, bullet), 1);
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

struct LookCase {
    BulletType look;
    int pool;
};

class EnemyHitBoxReturnTest : public EnemyColliderHandleTest,
                              public ::testing::WithParamInterface<LookCase> {};

TEST_P(EnemyHitBoxReturnTest, SendsTheBulletToThePoolOfItsLook) {
    // The bullet starts behind the origin and flies away from the enemy at z = 26, so the contact
    // handed over by Hit is the only one it gets.
    engine::GameObject* bullet = Fire(1, {0, 1, -50}, {0, 0, -1});
    bullet->GetComponent<BulletController>()->bulletType = GetParam().look;
    Hit(bullet);
    EXPECT_FALSE(bullet->activeSelf());
    // Checking the three pools also shows that the bullet did not land in a second list.
    for (int type = 1; type <= 3; ++type)
        EXPECT_EQ(CountOf(*pool->FreeList(type), bullet), type == GetParam().pool ? 1 : 0) << "pool " << type;
    EXPECT_TRUE(pool->listNormalBulletUse.empty());
}

// Yellow and big have no pool of their own and fall to pool 1, like red.
INSTANTIATE_TEST_SUITE_P(Looks, EnemyHitBoxReturnTest,
                         ::testing::Values(LookCase{BulletType::BLUE, 2}, LookCase{BulletType::PINK, 3},
                                           LookCase{BulletType::RED, 1}, LookCase{BulletType::YELLOW, 1},
                                           LookCase{BulletType::BIG, 1}));

TEST_F(EnemyColliderHandleTest, OnlyAllyBulletsCount) {
    engine::GameObject* bullet = Fire(1, {0, 1, -50}, {0, 0, -1}, 1, EnemyBulletLayer());
    Hit(bullet);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_FALSE(Blood()->isPlaying());
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 0);
}

TEST_F(EnemyColliderHandleTest, ASniperBulletIsDestroyedWithoutHitOrBlood) {
    // The counter is added only so that a wrongly counted sniper hit would show up.
    auto* bonus = enemy->AddComponent<EnemyLevelBonus>();
    engine::GameObject* sniper =
        engine::Instantiate(engine::TemplateRegistry::Load(content::effects::kSniperBulletPath), {0, 1, 0},
                            glm::quat(1, 0, 0, 0));
    sniper->GetComponent<SniperBullet>()->SetDirection({0, 0, 1});
    // The sniper bullet is destroyed, not pooled, so the raw pointer must not be used after the
    // frames below. The handle can still be tested.
    engine::Ref<engine::GameObject> handle(sniper);
    StepFrames(30);
    EXPECT_FALSE(handle);
    EXPECT_EQ(bonus->damageCount, 0);
    EXPECT_FALSE(Blood()->isPlaying());
}

TEST_F(EnemyColliderHandleTest, EveryHitCountsOnABonusEnemyButBloodIsRateLimited) {
    auto* bonus = enemy->AddComponent<EnemyLevelBonus>();
    for (int i = 0; i < 7; ++i)
        Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    EXPECT_EQ(bonus->damageCount, 7);
    // The seven hits come with no frame in between, so one splash is shown while the damage count
    // takes them all.
    EXPECT_EQ(delayer->PlayingEnemyBloodFx(), 1);
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

// The hit counter is found in the hit box's parents whenever a bonus fighter exists anywhere: one
// made after other hits, on a far ancestor, counts from then on; once none exists, hits count nowhere.
TEST_F(EnemyColliderHandleTest, ABonusFighterMadeLaterOnAnAncestorCountsTheHitsFromThenOn) {
    engine::GameObject* castle = scene->CreateGameObject("Castle");
    enemy->transform().SetParent(&castle->transform(), true);
    EXPECT_FALSE(EnemyLevelBonus::AnyExists());
    // This hit comes before the counter exists and is not made up for later: of the first three
    // hits, only two are counted.
    Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    auto* bonus = castle->AddComponent<EnemyLevelBonus>();
    EXPECT_TRUE(EnemyLevelBonus::AnyExists());
    Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    EXPECT_EQ(bonus->damageCount, 2);
    // The fighter still exists but is no longer above the hit box, so the next hit finds no
    // counter among the parents and the count stays at 2.
    enemy->transform().SetParent(nullptr, true);
    Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    EXPECT_EQ(bonus->damageCount, 2);
    engine::Destroy(castle);
    StepFrames(1);
    EXPECT_FALSE(EnemyLevelBonus::AnyExists());
    // With the counter destroyed, the hit must still send its bullet back. The full free list
    // below covers the five bullets of this test.
    Hit(Fire(1, {0, 1, -50}, {0, 0, -1}));
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

TEST_F(EnemyColliderHandleTest, WithoutABloodSplashTheBulletStillGoesBack) {
    hitBox->bloodFX = nullptr;
    engine::GameObject* bullet = Fire(1, {0, 1, -50}, {0, 0, -1});
    Hit(bullet);
    EXPECT_TRUE(log.Contains("has no blood splash"));
    EXPECT_FALSE(bullet->activeSelf());
}

TEST_F(EnemyColliderHandleTest, ASwitchedOffHitBoxCatchesNothing) {
    hitBox->SetColliderEnabled(false);
    engine::GameObject* bullet = Fire(1, {0, 1, 0}, {0, 0, 1});
    // At about 2 units a frame, 20 frames carry the bullet to around z = 40, well past the enemy
    // at 26. That is about 0.6 s, before the timed return at 1 s could switch it off.
    StepFrames(20);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_GT(bullet->transform().position().z, 30.0f);
}

}  // namespace
