#include <gtest/gtest.h>

#include "battle/BaseEnemyObj.h"
#include "battle/BulletController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "runner/AllyStatus.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// The game's fighter records, statuses and bullets are final classes, which the lookups find by their
// exact class.
class FinalComponentLookupTest : public EngineTest {};

// The first live component of the class, passing over others and over a destroyed one.
TEST_F(FinalComponentLookupTest, FindsTheFirstLiveComponentOfTheClass) {
    engine::GameObject* object = Create("Fighter");
    object->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(object->GetComponent<BaseEnemyObj>(), nullptr);
    auto* first = object->AddComponent<BaseEnemyObj>();
    object->AddComponent<AllyStatus>();
    auto* second = object->AddComponent<BaseEnemyObj>();
    auto* status = object->GetComponent<AllyStatus>();
    EXPECT_EQ(object->GetComponent<BaseEnemyObj>(), first);
    EXPECT_NE(status, nullptr);
    EXPECT_EQ(object->GetComponent<engine::Component>(), object->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(object->GetComponent<BulletController>(), nullptr);
    engine::Destroy(first);
    EXPECT_EQ(object->GetComponent<BaseEnemyObj>(), second);
}

// Depth first from the object itself; an inactive branch only when asked.
TEST_F(FinalComponentLookupTest, SearchesChildrenDepthFirstAndInactiveOnesOnlyWhenAsked) {
    engine::GameObject* root = Create("Root");
    engine::GameObject* hidden = Create("Hidden", &root->transform());
    engine::GameObject* deep = Create("Deep", &hidden->transform());
    engine::GameObject* later = Create("Later", &root->transform());
    auto* deepStatus = deep->AddComponent<AllyStatus>();
    auto* laterStatus = later->AddComponent<AllyStatus>();
    hidden->SetActive(false);
    for (const bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive);
        EXPECT_EQ(root->GetComponentInChildren<AllyStatus>(includeInactive),
                  includeInactive ? deepStatus : laterStatus);
    }
    root->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<AllyStatus>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<AllyStatus>(true), deepStatus);
}

}  // namespace
