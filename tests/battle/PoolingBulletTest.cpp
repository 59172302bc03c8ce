/*
 * Exercises a pool that lends bullets of three kinds, chosen by a selector from 1 to 3, and takes
 * them back. A launch moves the front bullet of a free list to the end of that pool's in-use list;
 * a return switches it off, parks it under the pool and appends it to a free list. Returns come
 * from a timer one second after launch or from an earlier DeSpawnBullet, which must cancel that
 * timer. Most tests step one frame first, because the pools fill when the pool object first
 * becomes active. The list sizes and the child count together show whether a bullet was lost,
 * doubled or newly made.
 */
#include "battle/PoolingBullet.h"

#include <gtest/gtest.h>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using testing_support::BattleEffectsTest;

class PoolingBulletTest : public BattleEffectsTest {};

TEST_F(PoolingBulletTest, PoolsFillWithFiftyOwnBulletsWhenFirstActive) {
    EXPECT_FALSE(pool->isPreload);
    StepFrames(1);
    ASSERT_TRUE(pool->isPreload);
    // Selectors start at 1 and this array at 0, hence the type - 1 below: selector 3 reads
    // looks[2], which is PINK.
    const BulletType looks[] = {BulletType::YELLOW, BulletType::BLUE, BulletType::PINK};
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        const auto& free = *pool->FreeList(type);
        ASSERT_EQ(free.size(), 50u);
        EXPECT_TRUE(pool->UseList(type)->empty());
        for (const auto& bullet : free) {
            ASSERT_TRUE(bullet);
            EXPECT_FALSE(bullet->activeSelf());
            EXPECT_EQ(bullet->transform().parent(), &pool->transform());
            EXPECT_EQ(bullet->GetComponent<BulletController>()->bulletType, looks[type - 1]);
        }
    }
    // Three pools of fifty, all direct children of the pool object.
    EXPECT_EQ(pool->transform().childCount(), 150);
}

TEST_F(PoolingBulletTest, SpawnBeforeFirstActiveFillsAllPoolsOnce) {
    // No frame has run yet, so the spawn itself has to fill the pools before it can lend anything.
    engine::GameObject* bullet = Fire(2);
    ASSERT_NE(bullet, nullptr);
    // Asking for one blue bullet fills all three pools, not just the blue one, which then holds 50
    // - 1 = 49 free bullets.
    EXPECT_EQ(pool->transform().childCount(), 150);
    EXPECT_EQ(pool->listBlueBulletFree.size(), 49u);
    EXPECT_EQ(CountOf(pool->listBlueBulletUse, bullet), 1);
    StepFrames(1);  // the pool's own first activation fills nothing more
    EXPECT_EQ(pool->transform().childCount(), 150);
}

TEST_F(PoolingBulletTest, SpawnTakesTheFrontAndPlacesActivatesAndLaunches) {
    StepFrames(1);
    // The front is noted before firing, since the launch removes it from the free list.
    engine::GameObject* front = pool->listNormalBulletFree.front().Get();
    engine::GameObject* bullet = Fire(1, {1, 2, 3}, {0, 0, 1}, 1, EnemyBulletLayer());
    ASSERT_EQ(bullet, front);
    EXPECT_TRUE(bullet->activeInHierarchy());
    EXPECT_EQ(bullet->layer(), EnemyBulletLayer());
    EXPECT_EQ(bullet->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(bullet->transform().parent(), &pool->transform());
    EXPECT_EQ(bullet->GetComponent<BulletController>()->dir, glm::vec3(0, 0, 1));
    StepFrames(1);
    // The bullet sits exactly at its spawn point until a frame runs. One frame then carries it two
    // units along its direction, from z 3 to z 5.
    EXPECT_EQ(bullet->transform().position(), glm::vec3(1, 2, 5));
}

TEST_F(PoolingBulletTest, TheFiftyFirstBulletInFlightIsMadeOnDemandAndJoinsTheFreeList) {
    StepFrames(1);
    std::vector<engine::GameObject*> fired;
    for (int i = 0; i < 51; ++i)
        fired.push_back(Fire(1));
    EXPECT_TRUE(pool->listNormalBulletFree.empty());
    // The bullet made on demand is not recorded as in use, so the list stops at the fifty
    // preloaded ones although 51 are flying.
    EXPECT_EQ(pool->listNormalBulletUse.size(), 50u);
    EXPECT_EQ(CountOf(pool->listNormalBulletUse, fired.back()), 0);
    EXPECT_EQ(fired.back()->transform().parent(), &pool->transform());
    // The shots left one frame after the start, so waiting a full second from time zero would be
    // too short. The extra sixteenth covers that frame and leaves a margin.
    StepUntil(1.0 + 1.0 / 16);
    // The extra bullet joins the free list on its timed return even though it was never in the
    // in-use list. The pool has grown for good, to 51 free and 151 children.
    EXPECT_EQ(pool->listNormalBulletFree.size(), 51u);
    EXPECT_TRUE(pool->listNormalBulletUse.empty());
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, fired.back()), 1);
    EXPECT_EQ(pool->transform().childCount(), 151);
}

TEST_F(PoolingBulletTest, TimedReturnComesOneSecondAfterLaunch) {
    StepFrames(1);
    const double launched = scene->time().time;
    engine::GameObject* bullet = Fire(3);
    // The two checks bracket the return: still flying 1/32 s before the full second, gone 1/32 s
    // after it.
    StepUntil(launched + 1.0 - 1.0 / 32);
    EXPECT_TRUE(bullet->activeSelf());
    StepUntil(launched + 1.0 + 1.0 / 32);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(pool->listPinkBulletFree.back().Get(), bullet);
}

TEST_F(PoolingBulletTest, AnEarlyReturnCancelsTheTimedOne) {
    StepFrames(1);
    engine::GameObject* bullet = Fire(1);
    // The bullet is sent back 0.4 s into its flight, while its timed return still has about 0.6 s
    // to run.
    StepUntil(scene->time().time + 0.4);
    pool->DeSpawnBullet(bullet, 1);
    pool->DeSpawnBullet(bullet, 1);  // a second hit in the same step
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, bullet), 1);
    // Lend it out again at once: its old timed return must not cut the new flight short.
    while (pool->listNormalBulletFree.front().Get() != bullet)
        Fire(1);
    // The loop above has fired every bullet queued ahead, so the next launch must take this one.
    const double relaunched = scene->time().time;
    ASSERT_EQ(Fire(1), bullet);
    // A surviving old timer would have ended this flight about 0.6 s after the relaunch. Being
    // active at 0.9 s proves it was cancelled, and the check at 1.1 s proves the new flight has a
    // timer of its own.
    StepUntil(relaunched + 0.9);
    EXPECT_TRUE(bullet->activeSelf());
    StepUntil(relaunched + 1.1);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, bullet), 1);
}

TEST_F(PoolingBulletTest, AReturnedBulletIsParkedUnderThePoolWhereverItFlew) {
    StepFrames(1);
    engine::GameObject* stayed = Fire(1, {1, 0, 0});
    engine::GameObject* moved = Fire(1, {2, 0, 0});
    engine::GameObject* holder = scene->CreateGameObject("Holder");
    holder->transform().SetPosition({0, 5, 0});
    // The true argument keeps the world position, so under a holder at y 5 the bullet's local y
    // becomes -5 while it stays at (2, 0, 0) in the world.
    moved->transform().SetParent(&holder->transform(), true);
    pool->DeSpawnBullet(stayed, 1);
    pool->DeSpawnBullet(moved, 1);
    for (engine::GameObject* bullet : {stayed, moved}) {
        EXPECT_EQ(bullet->transform().parent(), &pool->transform());
        EXPECT_FALSE(bullet->activeSelf());
    }
    // Parking the bullet under the pool keeps its world position as well. Only its parent and
    // active state change.
    EXPECT_EQ(moved->transform().position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(holder->transform().childCount(), 0);
    EXPECT_EQ(pool->transform().childCount(), 150);
    EXPECT_EQ(pool->listNormalBulletFree.back().Get(), moved);
}

TEST_F(PoolingBulletTest, ABulletOfAnotherColourIsParkedWhereItIsSentAndLeavesItsOwnUseList) {
    StepFrames(1);
    engine::GameObject* blue = Fire(2);
    // The selector names the free list that receives the bullet, not the pool it was fired from.
    // The bullet still has to be dropped from the blue in-use list, or it would count as flying
    // and free at once.
    pool->DeSpawnBullet(blue, 1);
    EXPECT_EQ(CountOf(pool->listNormalBulletFree, blue), 1);
    EXPECT_EQ(CountOf(pool->listBlueBulletUse, blue), 0);
    // The blue pool stays one short, because its bullet now belongs to pool 1's queue.
    EXPECT_EQ(pool->listBlueBulletFree.size(), 49u);
    // Pool 1 hands it out later unchanged.
    while (pool->listNormalBulletFree.front().Get() != blue)
        Fire(1);
    EXPECT_EQ(Fire(1)->GetComponent<BulletController>()->bulletType, BulletType::BLUE);
}

TEST_F(PoolingBulletTest, ReturnsInAnyOrderLeaveTheRestInUseInFiringOrder) {
    StepFrames(1);
    engine::GameObject* a = Fire(1);
    engine::GameObject* blue = Fire(2);
    pool->DeSpawnBullet(blue, 1);  // parked in pool 1's free list
    // Each bullet ahead of the blue one is fired and returned at once, which moves it to the back.
    // The queue rotates until blue is in front, and only the first shot stays in use.
    while (pool->listNormalBulletFree.front().Get() != blue)
        pool->DeSpawnBullet(Fire(1), 1);
    // Fired from pool 1 now: recorded in pool 1's in-use list, between two normal bullets.
    ASSERT_EQ(Fire(1), blue);
    engine::GameObject* c = Fire(1);
    engine::GameObject* d = Fire(1);
    pool->DeSpawnBullet(c, 1);
    // Pool 1 holds this flight, between the first shot and c, yet the return names pool 2. The
    // bullet has to leave the in-use list that really contains it, so a, blue, c, d shrinks to a,
    // d.
    pool->DeSpawnBullet(blue, 2);
    std::vector<engine::GameObject*> inUse;
    for (const auto& bullet : pool->listNormalBulletUse)
        inUse.push_back(bullet.Get());
    EXPECT_EQ(inUse, (std::vector<engine::GameObject*>{a, d}));
    EXPECT_TRUE(pool->listBlueBulletUse.empty());
    EXPECT_EQ(CountOf(pool->listBlueBulletFree, blue), 1);
    // A second return of the same flight changes nothing.
    pool->DeSpawnBullet(blue, 2);
    EXPECT_EQ(CountOf(pool->listBlueBulletFree, blue), 1);
    EXPECT_EQ(pool->listNormalBulletUse.size(), 2u);
}

TEST_F(PoolingBulletTest, ReturnsFromEitherEndOrTheMiddleKeepTheRestInFiringOrder) {
    StepFrames(1);
    std::vector<engine::GameObject*> inFlight;
    for (int i = 0; i < 7; ++i)
        inFlight.push_back(Fire(1));
    // Each index applies to what is still flying, so the same number can hit different places: 3
    // is the middle of five bullets and then the last of four. The last 0 empties the list.
    for (const size_t index : {6u, 0u, 3u, 3u, 1u, 1u, 0u}) {  // back, front, middle, …
        engine::GameObject* back = inFlight[index];
        // This vector is the expected firing order, and it loses the same bullet as the pool does.
        inFlight.erase(inFlight.begin() + static_cast<std::ptrdiff_t>(index));
        pool->DeSpawnBullet(back, 1);
        std::vector<engine::GameObject*> inUse;
        for (const auto& bullet : pool->listNormalBulletUse)
            inUse.push_back(bullet.Get());
        ASSERT_EQ(inUse, inFlight) << "after returning the bullet at " << index;
    }
}

TEST_F(PoolingBulletTest, DesSpawnAllUseReturnsTheNormalBulletsInUseLastFirst) {
    StepFrames(1);
    engine::GameObject* a = Fire(1);
    engine::GameObject* b = Fire(1);
    engine::GameObject* c = Fire(1);
    engine::GameObject* blue = Fire(2);
    pool->desSpawnAllUse();
    EXPECT_TRUE(pool->listNormalBulletUse.empty());
    std::vector<engine::GameObject*> free;
    for (const auto& bullet : pool->listNormalBulletFree)
        free.push_back(bullet.Get());
    ASSERT_EQ(free.size(), 50u);
    // Three shots leave 47 free bullets at indices 0 to 46. The returns are appended from the last
    // shot to the first, so c, b and a land at 47, 48 and 49.
    EXPECT_EQ(free[47], c);
    EXPECT_EQ(free[48], b);
    EXPECT_EQ(free[49], a);
    // Only the normal bullets are called back, so a blue one keeps flying.
    EXPECT_TRUE(blue->activeSelf());
}

TEST_F(PoolingBulletTest, SelectorsOutsideThePoolsDoNothing) {
    StepFrames(1);
    for (int type : {0, 4, -1}) {
        SCOPED_TRACE(type);
        // Clearing the log on each round ensures the message found below was written for this
        // selector and not an earlier one.
        log.Clear();
        EXPECT_EQ(Fire(type), nullptr);
        EXPECT_TRUE(log.Contains("no bullet pool"));
        EXPECT_EQ(pool->SpawnNewBullet({}, type), nullptr);
    }
    engine::GameObject* bullet = Fire(1);
    // A return to a pool that does not exist is ignored as a whole: the bullet is neither switched
    // off nor moved.
    pool->DeSpawnBullet(bullet, 7);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_EQ(pool->transform().childCount(), 150);
}

TEST_F(PoolingBulletTest, AnUnknownMotionStartsNoFlightAndNoReturn) {
    StepFrames(1);
    engine::GameObject* bullet = Fire(1, {0, 1, 0}, {0, 0, 1}, 9);
    // Longer than the one-second timed return. An unknown motion still takes the bullet out of the
    // free list and shows it, but with no flight and no timer it stays lent where it was placed.
    StepUntil(scene->time().time + 1.5);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_EQ(bullet->transform().position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(CountOf(pool->listNormalBulletUse, bullet), 1);
}

TEST_F(PoolingBulletTest, ABulletNoPoolMadeIsDestroyedInsteadOfParked) {
    StepFrames(1);
    engine::GameObject* loose = engine::Instantiate(
        engine::TemplateRegistry::Load(content::effects::kBulletRedPath), {}, glm::quat(1, 0, 0, 0));
    // The loose bullet is put into flight first, so it is returned in the same state as a pooled
    // one would be.
    loose->GetComponent<BulletController>()->Normal({0, 0, 1}, 1.0f);
    engine::Ref<engine::GameObject> handle(loose);
    pool->DeSpawnBullet(loose, 1);
    // The handle empties within the call, with no frame stepped: the bullet is destroyed on the
    // spot and not added to the free list.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains("was not made by a pool"));
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

TEST_F(PoolingBulletTest, AnObjectThatIsNoBulletIsLeftWhereItIs) {
    StepFrames(1);
    engine::GameObject* beam = scene->CreateGameObject("LaserBeam");
    // The object carries a bullet layer but no BulletController, so the layer alone must not make
    // it count as a bullet.
    beam->SetLayer(AllyBulletLayer());
    const engine::Ref<engine::GameObject> handle(beam);
    pool->DeSpawnBullet(beam, 1);
    StepFrames(1);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_EQ(beam->transform().parent(), nullptr);
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

TEST_F(PoolingBulletTest, APoolWithoutTemplateFiresNothing) {
    // The template is removed before the first frame, because the pools are filled then. Later,
    // the fifty preloaded bullets would already exist.
    pool->bulletPinkPrefab = engine::Template();
    StepFrames(1);
    EXPECT_TRUE(pool->listPinkBulletFree.empty());
    EXPECT_EQ(Fire(3), nullptr);
    EXPECT_TRUE(log.Contains("bullet pool 3 has no template"));
    // One missing template does not keep the other pools from filling.
    EXPECT_EQ(pool->listNormalBulletFree.size(), 50u);
}

// A BIG bullet that a contact destroys is forgotten by its pool.
TEST_F(PoolingBulletTest, ABigBulletDestroyedByAnEnemyBodyLeavesEveryList) {
    // The swap has to come before the first frame so that pool 1 fills with big bullets.
    pool->bulletPrefab = engine::TemplateRegistry::Load(content::effects::kBulletBigPath);
    StepFrames(1);
    engine::GameObject* body = scene->CreateGameObject("EnemyBody");
    body->SetTag(std::string(kEnemyCharsTag));
    body->transform().SetPosition({0, 1, 6});
    body->AddComponent<engine::BoxCollider>()->isTrigger = true;

    engine::GameObject* bullet = Fire(1);
    engine::Ref<engine::GameObject> handle(bullet);
    StepFrames(4);
    ASSERT_FALSE(handle);
    EXPECT_TRUE(pool->listNormalBulletUse.empty());
    // The destroyed bullet is not replaced at once. Of the fifty shots below, 49 drain the list
    // and the last needs a new bullet; they start at z -100 and fly away from the body at z 6.
    EXPECT_EQ(pool->listNormalBulletFree.size(), 49u);
    // The pool never hands out the dead bullet and refills on demand once dry.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(Fire(1, {0, 1, -100}, {0, 0, -1}), nullptr);
}

}  // namespace
