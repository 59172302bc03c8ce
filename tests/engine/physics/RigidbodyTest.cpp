/*
 * Checks how a Rigidbody moves under forces, explosions, gravity, drag and contacts, and when it
 * does not move at all. Tests set up bodies, run whole frames and then read velocity and position,
 * since a force takes effect only in the next step. The tests of pushes switch gravity off, so
 * that the speed comes from the push alone. The numbers rest on a step of 1/32 s, which makes 32
 * frames one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using physics_test::Journal;

class RigidbodyTest : public physics_test::PhysicsTest {
protected:
    // Adds no collider, so bodies made here can share a place without touching until a test gives
    // them a shape.
    Rigidbody* Body(const char* name, const glm::vec3& position, float mass = 1.0f) {
        auto* body = At(name, position)->AddComponent<Rigidbody>();
        body->mass = mass;
        return body;
    }
};

// A power of two, so it is exact in binary and can be compared with EXPECT_EQ or ASSERT_EQ.
constexpr float kFrame = 1.0f / 32.0f;  // the fixture's step

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of 1/32 s, for 8 units on a 2 kg body
};

class ForceModeTest : public RigidbodyTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepGivesTheModesVelocity) {
    // The table below is computed from kFrame, so its speeds hold only while the fixture steps by
    // the same amount.
    ASSERT_EQ(kStep, kFrame);
    Physics::SetGravity(glm::vec3(0.0f));
    Rigidbody* body = Body("crate", {0, 0, 0}, 2.0f);
    body->AddForce({8, 0, 0}, GetParam().mode);
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));  // applied by the next step
    StepFrames(1);
    EXPECT_FLOAT_EQ(body->velocity.x, GetParam().expectedSpeed);
    // The position moves by the new velocity, not the one from before the step. For Force that is
    // 0.125 / 32 = 0.00390625.
    EXPECT_FLOAT_EQ(body->position().x, GetParam().expectedSpeed * kStep);
    StepFrames(1);
    EXPECT_FLOAT_EQ(body->velocity.x, GetParam().expectedSpeed);  // nothing is applied twice
}

// Force and Impulse divide by the mass, Force and Acceleration multiply by the step. The speeds
// are 0.125, 0.25, 4 and 8.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         testing::Values(ForceCase{ForceMode::Force, 8.0f / 2.0f * kFrame},
                                         ForceCase{ForceMode::Acceleration, 8.0f * kFrame},
                                         ForceCase{ForceMode::Impulse, 8.0f / 2.0f},
                                         ForceCase{ForceMode::VelocityChange, 8.0f}));

struct ExplosionCase {
    glm::vec3 position;
    float expectedSpeed;  // impulse 10 on 1 kg, radius 4, from the origin
};

class ExplosionTest : public RigidbodyTest, public testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushFallsOffLinearlyToTheRadius) {
    Physics::SetGravity(glm::vec3(0.0f));
    Rigidbody* body = Body("debris", GetParam().position);
    body->AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
    StepFrames(1);
    EXPECT_NEAR(glm::length(body->velocity), GetParam().expectedSpeed, 1e-4f);
    // A body out of reach has zero velocity, which has no direction and would normalise to NaN.
    if (GetParam().expectedSpeed > 0.0f) {
        EXPECT_NEAR(glm::dot(glm::normalize(body->velocity), glm::normalize(GetParam().position)), 1.0f,
                    1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         testing::Values(ExplosionCase{{1, 0, 0}, 7.5f}, ExplosionCase{{0, 0, -2}, 5.0f},
                                         ExplosionCase{{0, 3, 0}, 2.5f}, ExplosionCase{{4.5f, 0, 0}, 0.0f}));

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLiftsAndZeroRadiusReachesEverywhere) {
    Physics::SetGravity(glm::vec3(0.0f));
    Rigidbody* lifted = Body("lifted", {2, 0, 0});
    lifted->AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 2.0f, ForceMode::Impulse);
    Rigidbody* far = Body("far", {100, 0, 0});
    far->AddExplosionForce(10.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse);
    StepFrames(1);
    // The falloff uses the true distance of 2, so 10 * (1 - 2 / 4) = 5. Measured from the lowered
    // centre it would be about 2.9. The modifier changes only the direction.
    EXPECT_NEAR(glm::length(lifted->velocity), 5.0f, 1e-4f);
    EXPECT_NEAR(lifted->velocity.x, lifted->velocity.y, 1e-4f);  // away from (0, −2, 0): 45° up
    // A radius of 0 means no limit and no falloff, so the full impulse arrives at distance 100.
    EXPECT_NEAR(far->velocity.x, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityDragConstraintsAndKinematic) {
    Rigidbody* falling = Body("falling", {0, 10, 0});
    Rigidbody* pinned = Body("pinned", {0, 10, 0});
    pinned->constraints = engine::RigidbodyConstraints::FreezePositionY;
    Rigidbody* floating = Body("floating", {0, 10, 0});
    floating->useGravity = false;
    floating->velocity = {4, 0, 0};
    floating->drag = 2.0f;
    Rigidbody* kinematic = Body("kinematic", {0, 10, 0});
    kinematic->isKinematic = true;
    // Has no effect on a kinematic body, which is still in its place after the 32 frames.
    kinematic->AddForce({100, 0, 0}, ForceMode::Impulse);
    StepFrames(32);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // One second of fall covers a little over 5 units in these steps, so 4.5 leaves some margin.
    EXPECT_LT(falling->position().y, 10.0f - 4.5f);
    EXPECT_FLOAT_EQ(pinned->position().y, 10.0f);
    EXPECT_LT(floating->velocity.x, 4.0f * 0.2f);  // about e^-2 of its speed is left
    EXPECT_GT(floating->velocity.x, 0.0f);
    EXPECT_EQ(kinematic->position(), glm::vec3(0, 10, 0));
    kinematic->MovePosition({1, 2, 3});
    StepFrames(1);
    EXPECT_EQ(kinematic->position(), glm::vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, FallingBodyLandsOnABoxAndStaysInContact) {
    GameObject* ground = At("ground", {0, 0, 0});
    AddBox(ground, {10, 1, 10});  // top at y = 0.5
    Rigidbody* ball = Body("ball", {0, 3, 0});
    AddSphere(&ball->gameObject(), 0.5f);
    Log(&ball->gameObject());
    // Three seconds. The fall of 2 units takes about 0.64 s, and the rest is time to settle.
    StepFrames(96);
    // The top of the ground at 0.5 plus the radius of 0.5.
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball->velocity.y, 0.0f, 0.5f);
    const Journal seen = Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "ball.CollisionEnter(ground)");
    // One enter and no exit together mean that the ball never lost contact after landing.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball.CollisionEnter(ground)"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball.CollisionExit(ground)"), 0);
    EXPECT_EQ(seen.back(), "ball.CollisionStay(ground)");
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    Physics::SetGravity(glm::vec3(0.0f));
    Rigidbody* pusher = Body("pusher", {0, 0, 0});
    pusher->isKinematic = true;
    AddBox(&pusher->gameObject());
    // Unit boxes touch when their centres are 1 apart, so the pusher first closes a gap of 0.2.
    Rigidbody* crate = Body("crate", {1.2f, 0, 0});
    AddBox(&crate->gameObject());
    for (int i = 1; i <= 10; ++i) {
        pusher->MovePosition({0.1f * i, 0, 0});
        StepFrames(1);
    }
    // The crate stays ahead of the pusher's face, within the push of one step.
    EXPECT_GE(crate->position().x, 1.0f + 1.0f - 0.11f);
}

TEST_F(RigidbodyTest, DisabledBodyIsNotSimulatedAndNoLongerAttached) {
    Rigidbody* body = Body("body", {0, 5, 0});
    engine::SphereCollider* sphere = AddSphere(&body->gameObject());
    body->SetEnabled(false);
    StepFrames(8);
    // Gravity is still on, so a body that was simulated would have fallen during these frames.
    EXPECT_EQ(body->position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    EXPECT_EQ(scene->System<engine::PhysicsWorld>().bodyCount(), 0u);
}

TEST_F(RigidbodyTest, PausedTimeStepsNothing) {
    Rigidbody* body = Body("body", {0, 5, 0});
    scene->SetTimeScale(0.0f);
    // The frames still run, but with a time scale of 0 they add up to no physics step. A single
    // step under gravity would already break the exact comparison below.
    StepFrames(4);
    EXPECT_EQ(body->position(), glm::vec3(0, 5, 0));
}

}  // namespace
