/*
 * Checks the scene queries of Physics (nearest hit, all hits, sphere overlap) and the matrix of
 * layers that ignore each other. One fixture lines up three unit boxes along +z, and the ray and
 * overlap tables run against that layout with different ranges, masks and trigger flags. No test
 * here steps the physics, so a query has to answer from the transforms and enabled states as they
 * are at the call.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;

// The layer must be 0 to 31, as a shift outside the width of the type is undefined. The unsigned
// literal keeps layer 31 valid too. Bit(9) is 512.
constexpr unsigned Bit(int layer) {
    return 1u << layer;
}

// Along +z from the origin: a trigger on layer 9 at z = 3, a solid box on layer 8 at z = 5 and a
// solid box on layer 10 at z = 7, each one unit deep.
class PhysicsQueryTest : public physics_test::PhysicsTest {
protected:
    void SetUp() override {
        // The base goes first, so its reset of the physics settings is done before any box is
        // placed.
        PhysicsTest::SetUp();
        gate = Place("gate", 3, 9, true);
        wall = Place("wall", 5, 8, false);
        back = Place("back", 7, 10, false);
    }
    Collider* Place(const char* name, float z, int layer, bool trigger) {
        // z is the centre of the box, so its near face is at z - 0.5. That gives the 2.5, 4.5 and
        // 6.5 in the ray table.
        GameObject* go = At(name, {0, 0, z});
        go->SetLayer(layer);
        return AddBox(go, glm::vec3(1.0f), trigger);
    }

    // With a length of 2, a distance counted in multiples of the direction would read 1.25 at the
    // gate instead of 2.5, so the tests would notice a missing normalisation.
    const Ray forward{{0, 0, 0}, {0, 0, 2}};  // direction need not be unit length
    Collider* gate = nullptr;
    Collider* wall = nullptr;
    Collider* back = nullptr;
};

struct RayCase {
    const char* name;
    float maxDistance;
    unsigned mask;
    bool hitTriggers;
    const char* expected;  // object name, or "" for no hit
    // Not read when no hit is expected.
    float distance;
};

class RaycastTest : public PhysicsQueryTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, NearestAcceptedColliderIsHit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(forward, &hit, c.maxDistance, c.mask, c.hitTriggers);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    // Stops the test on a miss, because the lines below dereference hit.collider.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
    // The ray starts at z = 0 and runs along +z, so the z of the point equals the distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-2f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

// MaskSkipsLayer clears bits 9 and 8, which leaves only the box centred at 7, hit at 6.5. TooShort
// and LongEnough lie just either side of the gate's face at 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    testing::Values(RayCase{"TriggersIncludedByDefault", Physics::kInfinity, ~0u, true, "gate", 2.5f},
                    RayCase{"TriggersLeftOut", Physics::kInfinity, ~0u, false, "wall", 4.5f},
                    RayCase{"MaskSkipsLayer", Physics::kInfinity, ~Bit(9) & ~Bit(8), true, "back", 6.5f},
                    RayCase{"TooShort", 2.4f, ~0u, true, "", 0},
                    RayCase{"LongEnough", 2.6f, ~0u, true, "gate", 2.5f},
                    RayCase{"EmptyMask", Physics::kInfinity, 0u, true, "", 0}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, RaycastAllListsHitsNearestFirst) {
    const std::vector<RaycastHit> hits = Physics::RaycastAll(forward, 10.0f, ~0u, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, gate);
    EXPECT_EQ(hits[1].collider, wall);
    EXPECT_EQ(hits[2].collider, back);
    EXPECT_EQ(Physics::RaycastAll(forward, 10.0f, Bit(10), true).size(), 1u);
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsOfTheMomentAndOnlyEnabledColliders) {
    EXPECT_TRUE(Physics::Raycast(forward, 10.0f, Bit(8)));
    // At x = 5 the box spans x 4.5 to 5.5, clear of the ray at x = 0.
    wall->transform().SetPosition({5, 0, 5});  // moved away without a physics step
    EXPECT_FALSE(Physics::Raycast(forward, 10.0f, Bit(8)));
    // Back in the ray's path, so the miss below can only come from the disabled collider.
    wall->transform().SetPosition({0, 0, 5});
    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(forward, 10.0f, Bit(8)));
}

TEST_F(PhysicsQueryTest, ZeroDirectionHitsNothingAndSaysSo) {
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(log.Contains("zero direction"));
}

struct OverlapCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    unsigned mask;
    bool hitTriggers;
    // Compared as a whole list, so a wrong order or a duplicate fails as well.
    std::vector<const char*> expected;  // creation order
};

class OverlapSphereTest : public PhysicsQueryTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereTest, FindsOverlappingCollidersInCreationOrder) {
    const OverlapCase& c = GetParam();
    std::vector<std::string> names;
    for (Collider* found : Physics::OverlapSphere(c.centre, c.radius, c.mask, c.hitTriggers))
        names.push_back(found->gameObject().name());
    EXPECT_EQ(names, std::vector<std::string>(c.expected.begin(), c.expected.end()));
}

// The sphere of radius 2 around z = 5 spans 3 to 7 and so cuts into the gate (2.5 to 3.5) and the
// back box (6.5 to 7.5), while radius 0.9 spans 4.1 to 5.9 and meets only the wall. BesideTheWall
// reaches down to x = 0.55, just short of the wall's side at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapSphereTest,
    testing::Values(OverlapCase{"Everything", {0, 0, 5}, 2.0f, ~0u, true, {"gate", "wall", "back"}},
                    OverlapCase{"TriggersLeftOut", {0, 0, 5}, 2.0f, ~0u, false, {"wall", "back"}},
                    OverlapCase{"Masked", {0, 0, 5}, 2.0f, Bit(9) | Bit(10), true, {"gate", "back"}},
                    OverlapCase{"JustTheMiddle", {0, 0, 5}, 0.9f, ~0u, true, {"wall"}},
                    OverlapCase{"NearMiss", {0, 0.7f, 0}, 0.5f, ~0u, true, {}},
                    OverlapCase{"BesideTheWall", {0.9f, 0, 5}, 0.35f, ~0u, true, {}}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, LayerMatrixIsSymmetricAndRefusesBadLayers) {
    Physics::IgnoreLayerCollision(3, 7);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
    EXPECT_EQ(Physics::GetLayerCollisionMask(3), ~Bit(7));
    // The flag has the opposite sense to ignoring: true lets the two layers collide again. Each
    // change is read back with the layers swapped.
    Physics::SetLayerCollision(7, 3, true);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    Physics::SetLayerCollision(32, 0, false);
    EXPECT_TRUE(log.Contains("layers are 0 to 31"));
    // A layer out of range reads as a mask that collides with nothing.
    EXPECT_EQ(Physics::GetLayerCollisionMask(-1), 0u);
}

}  // namespace
