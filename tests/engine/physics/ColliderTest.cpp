/*
 * Checks colliders without looking at contacts: how scale changes a shape, what world bounds come
 * out, which body a collider belongs to, and when the physics world counts it. Changes to
 * components and objects are expected to show at once, so the scene tests query straight after
 * them without stepping a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::ColliderShape;
using engine::GameObject;

class ColliderTest : public physics_test::PhysicsTest {};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ColliderShapeTest, ScaleActsPerShapeKind) {
    ColliderShape box;
    box.halfExtents = {1, 2, 3};
    // Each half extent is multiplied by the size of the scale on its own axis, sign dropped: 2 *
    // |-1| = 2.
    EXPECT_EQ(box.Scaled({2, -1, 0.5f}).halfExtents, glm::vec3(2, 2, 1.5f));

    ColliderShape sphere;
    sphere.kind = ColliderShape::Kind::Sphere;
    sphere.radius = 0.5f;
    // A sphere stays round by taking the largest scale by size: 0.5 * |-3| = 1.5.
    EXPECT_FLOAT_EQ(sphere.Scaled({1, -3, 2}).radius, 1.5f);

    ColliderShape capsule;
    capsule.kind = ColliderShape::Kind::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    capsule.axis = 2;
    // The axis is z, so the height takes the z scale, 2 * 0.5 = 1, and the radius the larger of
    // the other two, 0.5 * 3 = 1.5. The height is not raised to fit the wider radius.
    const ColliderShape scaled = capsule.Scaled({3, 2, 0.5f});
    EXPECT_FLOAT_EQ(scaled.radius, 1.5f);
    EXPECT_FLOAT_EQ(scaled.height, 1.0f);
}

TEST_F(ColliderTest, BoundsFollowRotationScaleAndCentre) {
    GameObject* go = At("beam", {1, 2, 3});
    go->transform().SetEulerAngles({0, 90, 0});
    go->transform().SetLocalScale({4, 1, 1});
    engine::BoxCollider* box = AddBox(go, {1, 1, 2});
    box->center = {0.5f, 0, 0};
    const engine::Bounds b = box->bounds();
    ExpectNear(b.center, {1, 2, 1});  // local x (scaled by 4) turns into world −z
    // The scaled box measures 4 by 1 by 2; the quarter turn swaps x and z, and halving gives these
    // extents.
    ExpectNear(b.extents, {1, 0.5f, 2});

    GameObject* pill = At("pill", {0, 0, 0});
    auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
    capsule->direction = 0;
    ExpectNear(capsule->bounds().extents, {1, 0.5f, 0.5f});
}

TEST_F(ColliderTest, AttachedBodyIsTheNearestEnabledOneAbove) {
    GameObject* root = At("root", {0, 0, 0});
    auto* rootBody = root->AddComponent<engine::Rigidbody>();
    GameObject* middle = At("middle", {0, 0, 0}, &root->transform());
    GameObject* leaf = At("leaf", {0, 0, 0}, &middle->transform());
    engine::SphereCollider* sphere = AddSphere(leaf);
    EXPECT_EQ(sphere->attachedRigidbody(), rootBody);
    auto* middleBody = middle->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(sphere->attachedRigidbody(), middleBody);
    middleBody->SetEnabled(false);
    EXPECT_EQ(sphere->attachedRigidbody(), rootBody);
    // The middle body is still disabled, so once the root's body is destroyed none is left to
    // find.
    engine::Destroy(root->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, WorldHoldsEnabledActiveCollidersOnly) {
    GameObject* go = At("a", {0, 0, 0});
    engine::SphereCollider* sphere = AddSphere(go);
    auto& world = scene->System<engine::PhysicsWorld>();
    EXPECT_EQ(world.colliderCount(), 1u);
    sphere->SetEnabled(false);
    EXPECT_EQ(world.colliderCount(), 0u);
    sphere->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(world.colliderCount(), 0u);
    go->SetActive(true);
    EXPECT_EQ(world.colliderCount(), 1u);
    engine::Destroy(go);
    EXPECT_EQ(world.colliderCount(), 0u);
    // Runs a frame after the destruction, so the step has to cope with the object being gone.
    StepFrames(1);
}

TEST_F(ColliderTest, SerialsFollowCreationOrder) {
    engine::SphereCollider* first = AddSphere(At("a", {0, 0, 0}));
    engine::BoxCollider* second = AddBox(At("b", {0, 0, 0}));
    EXPECT_LT(first->serial(), second->serial());
}

}  // namespace
