/*
 * Checks the life of pooled scenery tiles: preloading, showing, hiding, and making new ones when
 * no free tile is left. The pool moves tiles between a free list and a used list and keeps them as
 * children of its own object. Preloading happens once, on the first frame or at the first request
 * for a tile, whichever comes first. Tests that skip the initial StepFrames therefore depend on
 * that request to fill the pool.
 */
#include "runner/EnvironmentPooling.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Builds a template whose objects carry the given name, so a test can tell which template a tile
// came from. The name is captured by copy because the template outlives this call.
engine::Template NamedTile(const std::string& name) {
    return engine::Template("Test/" + name,
                            [name](engine::Scene& scene) { return scene.CreateGameObject(name); });
}

// A pool with two templates "A" and "B", not yet active.
class EnvironmentPoolingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Scene::ConstructionScope scope(*scene);
        pool = Create("EnvironmentPooling")->AddComponent<EnvironmentPooling>();
        // Templates and count are set before the pool becomes active, since preloading uses both.
        pool->environmentPrefabs = {NamedTile("A"), NamedTile("B")};
        pool->preloadNumb = 5;
    }

    EnvironmentPooling* pool = nullptr;
};

TEST_F(EnvironmentPoolingTest, PreloadMakesHiddenTilesOnceTakingTheTemplatesInTurn) {
    StepFrames(1);  // preloads when first active
    ASSERT_EQ(pool->freeElements.size(), 5u);
    const char* expected[] = {"A", "B", "A", "B", "A"};
    for (size_t i = 0; i < 5; ++i) {
        engine::GameObject* tile = pool->freeElements[i].Get();
        EXPECT_EQ(tile->name(), expected[i]);
        EXPECT_FALSE(tile->activeSelf());
        EXPECT_EQ(tile->transform().parent(), &pool->transform());
        EXPECT_EQ(tile->transform().position(), glm::vec3(0.0f, -0.1f, 0.0f));
    }
    // A second call adds nothing; otherwise the free list would grow to ten.
    pool->Preload();
    EXPECT_EQ(pool->freeElements.size(), 5u);
}

TEST_F(EnvironmentPoolingTest, ShowingBeforeTheFirstFramePreloadsFirst) {
    engine::GameObject* tile = pool->DisplayElement({1.0f, 2.0f, 3.0f});
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(pool->preloaded);
    // Five tiles are preloaded and one of them is handed out at once.
    EXPECT_EQ(pool->freeElements.size(), 4u);
    EXPECT_EQ(tile->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(tile->activeSelf());
}

TEST_F(EnvironmentPoolingTest, FreeTilesDestroyedElsewhereAreSkipped) {
    StepFrames(1);
    // Stops one short of the end, so the last of the five free tiles stays alive and the entries
    // before it are dead.
    for (std::size_t i = 0; i + 1 < pool->freeElements.size(); ++i)
        engine::Destroy(pool->freeElements[i].Get());
    engine::GameObject* survivor = pool->freeElements.back().Get();
    EXPECT_EQ(pool->DisplayElement({0.0f, 0.0f, 5.0f}), survivor);
    engine::GameObject* fresh = pool->DisplayElement({0.0f, 0.0f, 30.0f});
    ASSERT_NE(fresh, nullptr) << "with no live free tile a new one is made";
    EXPECT_NE(fresh, survivor);
    EXPECT_EQ(pool->usedElements.size(), 2u);
}

TEST_F(EnvironmentPoolingTest, HidingResetsTheScaleAndFreesTheTile) {
    engine::GameObject* tile = pool->DisplayElement({0.0f, 0.0f, 10.0f});
    // A negative x scale is how a tile is mirrored. If hiding kept it, the tile would still be
    // mirrored at its next use.
    tile->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    pool->HideElement(tile);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_EQ(tile->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(pool->usedElements.empty());
    EXPECT_EQ(pool->freeElements.size(), 5u);
    pool->HideElement(tile);  // hiding twice does not free it twice
    EXPECT_EQ(pool->freeElements.size(), 5u);
}

TEST_F(EnvironmentPoolingTest, AnEmptyPoolMakesNewTilesAndHidesAllLastFirst) {
    for (int i = 0; i < 7; ++i)
        ASSERT_NE(pool->DisplayElement({0.0f, 0.0f, 25.0f * static_cast<float>(i)}), nullptr);
    // Five tiles come from the preload and two are made on demand.
    EXPECT_EQ(pool->transform().Children().size(), 7u);
    const engine::GameObject* last = pool->usedElements.back().Get();
    pool->HideAllElements();
    EXPECT_TRUE(pool->usedElements.empty());
    ASSERT_EQ(pool->freeElements.size(), 7u);
    // The free list was empty before hiding, so its front is the tile hidden first, which is the
    // one shown last.
    EXPECT_EQ(pool->freeElements.front().Get(), last);
}

TEST_F(EnvironmentPoolingTest, WithoutTemplatesNothingIsShown) {
    // The templates are removed before anything has been preloaded, so there is no free tile to
    // fall back on.
    pool->environmentPrefabs.clear();
    EXPECT_EQ(pool->DisplayElement({0.0f, 0.0f, 0.0f}), nullptr);
    // Asking for a template index that does not exist returns null and logs that index.
    EXPECT_EQ(pool->SpawnNewElement(3, glm::vec3(0.0f)), nullptr);
    EXPECT_EQ(log.Count("EnvironmentPooling: no tile template 3"), 1);
    EXPECT_TRUE(pool->usedElements.empty());
}

TEST_F(EnvironmentPoolingTest, LaterCopiesDestroyThemselves) {
    StepFrames(1);
    engine::GameObject* copy = Create("EnvironmentPooling (1)");
    engine::Ref<engine::GameObject> handle = copy;
    copy->AddComponent<EnvironmentPooling>();
    // The first pool stays the shared instance, and the copy is gone as soon as its component has
    // been added.
    EXPECT_EQ(EnvironmentPooling::Instance, pool);
    EXPECT_FALSE(handle);
}

}  // namespace
