/*
 * Compares the exact-class component lookups with the engine's own GetComponent and
 * GetComponentInChildren. The first test puts several components on one object and destroys one of
 * them, and the second searches a small tree with a branch switched off. Where both kinds of
 * lookup run on the same object, they must return the same pointer.
 */
#include "core/ExactComponent.h"

#include <gtest/gtest.h>

#include "battle/BaseEnemyObj.h"
#include "battle/BulletController.h"
#include "engine/physics/Collider.h"
#include "runner/AllyStatus.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

class ExactComponentTest : public EngineTest {};

// The exact-class lookup finds what GetComponent finds: the first live component of the class,
// passing over others and over a destroyed one.
TEST_F(ExactComponentTest, FindsTheFirstLiveComponentAsGetComponentDoes) {
    engine::GameObject* object = Create("Fighter");
    object->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(ExactComponent<BaseEnemyObj>(*object), nullptr);
    auto* first = object->AddComponent<BaseEnemyObj>();
    object->AddComponent<AllyStatus>();
    auto* second = object->AddComponent<BaseEnemyObj>();
    EXPECT_EQ(ExactComponent<BaseEnemyObj>(*object), first);
    EXPECT_EQ(ExactComponent<AllyStatus>(*object), object->GetComponent<AllyStatus>());
    EXPECT_EQ(ExactComponent<BulletController>(*object), nullptr);
    // The destroyed component must drop out at once, as no frame runs before the next lookup.
    engine::Destroy(first);
    EXPECT_EQ(ExactComponent<BaseEnemyObj>(*object), second);
    EXPECT_EQ(object->GetComponent<BaseEnemyObj>(), second);
}

// Depth first from the object itself; an inactive branch only when asked.
TEST_F(ExactComponentTest, SearchesChildrenDepthFirstAndInactiveOnesOnlyWhenAsked) {
    engine::GameObject* root = Create("Root");
    engine::GameObject* hidden = Create("Hidden", &root->transform());
    engine::GameObject* deep = Create("Deep", &hidden->transform());
    engine::GameObject* later = Create("Later", &root->transform());
    auto* deepStatus = deep->AddComponent<AllyStatus>();
    auto* laterStatus = later->AddComponent<AllyStatus>();
    hidden->SetActive(false);
    // Hidden is Root's first child, so with inactive objects included Deep's status is found
    // before Later's, although it lies a level further down. Without them the whole branch is
    // passed over, even though Deep itself was never switched off.
    for (const bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive);
        AllyStatus* found = ExactComponentInChildren<AllyStatus>(*root, includeInactive);
        EXPECT_EQ(found, includeInactive ? deepStatus : laterStatus);
        EXPECT_EQ(found, root->GetComponentInChildren<AllyStatus>(includeInactive));
    }
    root->SetActive(false);
    EXPECT_EQ(ExactComponentInChildren<AllyStatus>(*root), nullptr);
    EXPECT_EQ(ExactComponentInChildren<AllyStatus>(*root, true), deepStatus);
}

}  // namespace
