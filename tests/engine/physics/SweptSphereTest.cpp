#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::GameObject;

// A small fast shot moved by hand between physics steps, like a bullet's per-frame step, towards a
// thin capsule target standing on the z axis.
class SweptSphereTest : public physics_test::PhysicsTest {
protected:
    static constexpr float kShotRadius = 0.15f;
    static constexpr float kStep = 2.0f;

    GameObject* Target(float z, float radius) {
        GameObject* target = At("target", {0, 0, z});
        auto* capsule = target->AddComponent<engine::CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = 1.8f;
        capsule->isTrigger = true;
        Log(target);
        return target;
    }
    GameObject* Shot(bool sweep) {
        GameObject* shot = At("shot", {0, 0, 0});
        AddSphere(shot, kShotRadius, true)->sweep = sweep;
        return shot;
    }
    // Whether a query at `at` meets the shot.
    static bool Reaches(const GameObject* shot, const glm::vec3& at) {
        const auto found = engine::Physics::OverlapSphere(at, 0.01f);
        return std::ranges::any_of(found,
                                   [&](const engine::Collider* c) { return &c->gameObject() == shot; });
    }
    // Flies the shot `steps` steps along +z, one step per frame, and counts the target's enters.
    int EntersAlongZ(GameObject* shot, int steps) {
        int enters = 0;
        for (int i = 0; i < steps; ++i) {
            shot->transform().SetPosition(shot->transform().position() + glm::vec3(0, 0, kStep));
            StepFrames(1);
            for (const std::string& line : Take())
                if (line == "target.TriggerEnter(shot)") ++enters;
        }
        return enters;
    }
};

TEST_F(SweptSphereTest, SweptShotTouchesEveryTargetItPassesThrough) {
    // Every stop position of a 0.4 target between 15 and 17: a sampled shot misses some, a swept one
    // touches each exactly once.
    int sampledHits = 0;
    int sweptHits = 0;
    for (int k = 0; k < 40; ++k) {
        for (bool sweep : {false, true}) {
            GameObject* target = Target(15.0f + 0.05f * static_cast<float>(k), 0.4f);
            GameObject* shot = Shot(sweep);
            StepFrames(1);
            Take();
            const int enters = EntersAlongZ(shot, 12);
            (sweep ? sweptHits : sampledHits) += enters > 0 ? 1 : 0;
            if (sweep) {
                EXPECT_EQ(enters, 1) << "target at " << 15.0f + 0.05f * k;
            }
            engine::Destroy(target);
            engine::Destroy(shot);
            StepFrames(1);
            Take();
        }
    }
    EXPECT_LT(sampledHits, 40);
    EXPECT_EQ(sweptHits, 40);
}

TEST_F(SweptSphereTest, SweptShotExitsTheStepAfterItHasPassed) {
    Target(5.0f, 0.4f);
    GameObject* shot = Shot(true);
    StepFrames(1);
    Take();
    shot->transform().SetPosition({0, 0, 4.8f});  // sweeps into the target
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"target.TriggerEnter(shot)"});
    shot->transform().SetPosition({0, 0, 6.8f});  // sweeps on from inside it, and out
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"target.TriggerStay(shot)"});
    shot->transform().SetPosition({0, 0, 8.8f});
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"target.TriggerExit(shot)"});
}

TEST_F(SweptSphereTest, ShotSentOutAgainFromElsewhereSweepsNothingOnTheWay) {
    Target(5.0f, 0.4f);
    GameObject* shot = Shot(true);
    StepFrames(1);
    Take();
    // Parked, moved across the target while inactive, and sent out again beyond it.
    shot->SetActive(false);
    shot->transform().SetPosition({0, 0, 10.0f});
    shot->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

// A shot that is a sphere while still and a capsule while it sweeps is tested as what it is now,
// against a box too (whose pairs take another test for each of the two shapes).
TEST_F(SweptSphereTest, ShotTurningCapsuleAndBackIsTestedAsItsShapeOfTheStep) {
    GameObject* crate = At("crate", {0, 0, 0});
    AddBox(crate, glm::vec3(1.0f), true);
    Log(crate);
    GameObject* shot = Shot(true);
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerEnter(shot)"});
    shot->transform().SetPosition({0, 0, 3.0f});  // swept out of the crate: its sweep still touches
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerStay(shot)"});
    StepFrames(1);  // still, a sphere again, clear of the crate
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerExit(shot)"});
    shot->transform().SetPosition({0, 0, -3.0f});  // swept back through it
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerEnter(shot)"});
    shot->transform().SetPosition({0, 0, 0.2f});  // and back into it, where it stops
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerStay(shot)"});
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"crate.TriggerStay(shot)"});
}

TEST_F(SweptSphereTest, ShotThatStopsIsASphereAgain) {
    Target(5.0f, 0.4f);
    GameObject* shot = Shot(true);
    StepFrames(1);
    shot->transform().SetPosition({0, 0, 4.2f});
    StepFrames(1);
    shot->transform().SetPosition({0, 0, 3.0f});  // back out of reach, then still
    StepFrames(1);
    Take();
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Reaches(shot, {0, 0, 4.2f}));
}

// A shot whose sweep is turned off while it flies is a sphere again at its next step, even when it
// keeps moving the same way.
TEST_F(SweptSphereTest, ShotWhoseSweepIsTurnedOffIsASphereAtOnce) {
    Target(5.0f, 0.4f);
    GameObject* shot = Shot(true);
    StepFrames(1);
    shot->transform().SetPosition({0, 0, 2.0f});
    StepFrames(1);
    Take();
    shot->GetComponent<engine::SphereCollider>()->sweep = false;
    shot->transform().SetPosition({0, 0, 7.0f});  // a sweep from 2 would pass through the target
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    shot->transform().SetPosition({0, 0, 9.0f});
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    // Nothing of the last sweep's length is left around it.
    EXPECT_FALSE(Reaches(shot, {0, 0.9f, 9.0f}));
}

// A collider that only moves keeps its shape, and one whose parent grows grows with it.
TEST_F(SweptSphereTest, ColliderFollowsItsParentsScaleWhileMoving) {
    Target(5.0f, 0.4f);
    GameObject* holder = At("holder", {0, 0, 3.0f});
    GameObject* ball = At("ball", {0, 0, 3.0f});
    ball->transform().SetParent(&holder->transform(), true);
    AddSphere(ball, 0.5f, true);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    holder->transform().SetPosition({0, 0, 3.2f});  // reaches z 3.7, the target starts at 4.6
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    holder->transform().SetLocalScale({3, 3, 3});  // radius 1.5: reaches z 4.7
    holder->transform().SetPosition({0, 0, 3.21f});
    StepFrames(1);
    EXPECT_EQ(Take(), physics_test::Journal{"target.TriggerEnter(ball)"});
}

}  // namespace
