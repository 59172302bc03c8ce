// The enemy pool: preload, lending, returns (once per lending) and a castle's destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/CharactersDeathFX.h"
#include "battle/EnemyColliderHandle.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing_support::BattleTest;

class PoolEnemyTest : public BattleTest {
protected:
    // Distinct troopers the pool knows.
    [[nodiscard]] size_t KnownTroopers() const {
        // The set compares addresses, so a trooper recorded in both lists, or twice in one, counts
        // once. Next to the list sizes this exposes duplicates: fourteen entries but thirteen
        // distinct troopers would mean one was filed twice.
        std::set<const BaseEnemyObj*> all;
        for (const auto& list : {enemyPool->listUse, enemyPool->listFree})
            for (const auto& ref : list)
                all.insert(ref.Get());
        return all.size();
    }
};

TEST_F(PoolEnemyTest, PreloadsTenInactiveTroopersWhenFirstActive) {
    EXPECT_TRUE(enemyPool->isPreload);
    ASSERT_EQ(enemyPool->listFree.size(), 10u);
    for (const auto& trooper : enemyPool->listFree) {
        EXPECT_FALSE(trooper->gameObject().activeSelf());
        EXPECT_EQ(trooper->transform().parent(), &enemyPool->transform());
        EXPECT_TRUE(trooper->gameObject().name().starts_with(CharactersDeathFX::kPooledEnemyPrefix));
    }
}

TEST_F(PoolEnemyTest, FourteenTroopersTakeTheTenPreloadedAndMakeFourAllFreeAfterTheCastle) {
    Troopers(14);
    PreBattle();
    // Ten troopers come from the preloaded free list and the other four are made when it runs dry,
    // so the free list is empty and the pool knows fourteen.
    EXPECT_EQ(enemyPool->listUse.size(), 14u);
    EXPECT_TRUE(enemyPool->listFree.empty());
    EXPECT_EQ(KnownTroopers(), 14u);
    // The lists are checked with no frame in between, so the return of the troopers has to happen
    // during the destruction itself.
    engine::Destroy(&castle->gameObject());
    EXPECT_TRUE(enemyPool->listUse.empty());
    EXPECT_EQ(enemyPool->listFree.size(), 14u);
    EXPECT_EQ(KnownTroopers(), 14u);

    // The next castle lends the same fourteen again.
    castle = MakeCastle();
    // The endgame was still set to the destroyed castle, so it gets the new one before the next
    // frame and the next PreBattle.
    endgame->battleController = castle;
    StepFrames(1);
    PreBattle();
    EXPECT_EQ(enemyPool->listUse.size(), 14u);
    // Still fourteen distinct troopers: the second castle was served from the free list alone,
    // with nothing new made.
    EXPECT_EQ(KnownTroopers(), 14u);
}

TEST_F(PoolEnemyTest, ALentTrooperIsShownWithItsHitBoxOn) {
    BaseEnemyObj* trooper = enemyPool->spawnEnemy({3, 0, 40}, &castle->transform());
    ASSERT_NE(trooper, nullptr);
    EXPECT_TRUE(trooper->gameObject().activeInHierarchy());
    EXPECT_EQ(trooper->transform().position(), glm::vec3(3, 0, 40));
    EXPECT_EQ(trooper->transform().parent(), &castle->transform());
    EXPECT_TRUE(trooper->transform().Find(Utilities::CHARACTER_MESH_NAME)->gameObject().activeSelf());
    auto* hitBox = trooper->gameObject().GetComponentInChildren<EnemyColliderHandle>();
    ASSERT_NE(hitBox, nullptr);
    EXPECT_TRUE(hitBox->hitCollider()->enabled());
    EXPECT_EQ(hitBox->gameObject().layer(), content::battle::kEnemyHitBoxLayer);
}

TEST_F(PoolEnemyTest, ASecondReturnOfOneLendingIsIgnored) {
    BaseEnemyObj* trooper = enemyPool->spawnEnemy({0, 0, 40}, &castle->transform());
    enemyPool->deSpawnEnemy(trooper);
    // The first return ends the lending, so this one finds nothing to end, and the null return
    // after it must be harmless too.
    enemyPool->deSpawnEnemy(trooper);
    enemyPool->deSpawnEnemy(nullptr);
    EXPECT_EQ(std::count_if(enemyPool->listFree.begin(), enemyPool->listFree.end(),
                            [trooper](const auto& ref) { return ref.Get() == trooper; }),
              1);
    // Nine troopers that were never lent plus the returned one. A double entry would give eleven
    // and could later lend one trooper to two callers.
    EXPECT_EQ(enemyPool->listFree.size(), 10u);
    // Lent again, it is lent once, not twice.
    BaseEnemyObj* again = enemyPool->spawnEnemy({0, 0, 40}, &castle->transform());
    ASSERT_EQ(enemyPool->listUse.size(), 1u);
    EXPECT_EQ(enemyPool->listUse.back().Get(), again);
}

TEST_F(PoolEnemyTest, TheCastlesReturnCancelsADeadTroopersPendingBodyReturn) {
    Troopers(2);
    PreBattle();
    BaseEnemyObj* dead = Enemies()[0];
    dead->gameObject().GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharactersDeathFX::CharType::Enemy);
    StepFrames(32);  // 1 s of the 4 s before the body goes back
    engine::Destroy(&castle->gameObject());
    EXPECT_FALSE(enemyPool->IsInUse(dead));

    // A new castle lends the trooper again before the old body removal would have fired.
    castle = MakeCastle();
    StepFrames(1);
    std::vector<BaseEnemyObj*> lent;
    // All ten preloaded troopers are free by now, so twelve lendings drain the list and make two
    // more. The dead trooper is therefore among them whatever the lending order.
    for (int i = 0; i < 12; ++i)
        lent.push_back(enemyPool->spawnEnemy({0, 0, 40}, &castle->transform()));
    ASSERT_NE(std::find(lent.begin(), lent.end(), dead), lent.end());
    // The old body return had about three seconds left, so five seconds run well past the moment
    // it would have fired.
    StepFrames(32 * 5);
    EXPECT_TRUE(enemyPool->IsInUse(dead));
    EXPECT_TRUE(dead->gameObject().activeSelf());
    // The root's own active flag says nothing about its children, so the mesh is checked
    // separately.
    EXPECT_TRUE(dead->transform().Find(Utilities::CHARACTER_MESH_NAME)->gameObject().activeSelf());
    EXPECT_EQ(KnownTroopers(), 12u);
}

TEST_F(PoolEnemyTest, ADeadTroopersBodyGoesBackAfterFourSeconds) {
    Troopers(1);
    PreBattle();
    BaseEnemyObj* dead = Enemies()[0];
    dead->gameObject().GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharactersDeathFX::CharType::Enemy);
    // Four seconds at 32 frames each, plus two frames of margin for the delayed return.
    StepFrames(32 * 4 + 2);
    EXPECT_FALSE(enemyPool->IsInUse(dead));
    EXPECT_FALSE(dead->gameObject().activeSelf());
    // The castle's destruction later returns nothing twice.
    engine::Destroy(&castle->gameObject());
    // The body is already back when the castle goes. Nine unlent troopers and this one make ten,
    // and a second return would make eleven.
    EXPECT_EQ(enemyPool->listFree.size(), 10u);
}

}  // namespace
