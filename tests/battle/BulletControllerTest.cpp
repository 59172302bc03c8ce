/*
 * Checks how bullets fly and when they go. A motion code or a normal shot turns a muzzle direction
 * into the bullet's own direction, and each frame then moves it by twice that vector; the sniper
 * bullet moves by its direction once. Steps count frames, not seconds, while the two-second
 * lifetime runs on scene time. Spread motions draw from the shared random source, so a scripted
 * one has to be installed before the motion starts.
 */
#include "battle/BulletController.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/SniperBullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr float kTol = 1e-5f;

// One motion with the muzzle direction (0.5, 0.25, 1) and, for the spreads, a scripted draw.
struct MotionCase {
    int gunType;
    float draw;  // handed to the one random draw of the spreads (ignored by the others)
    glm::vec3 expected;
};

class BulletMotionTest : public testing_support::EngineTest,
                         public ::testing::WithParamInterface<MotionCase> {};

// The direction is set inside StartMotion, before any frame has run, so it can be read straight
// away. Three frames at twice the direction then give the factor 6 on each axis.
TEST_P(BulletMotionTest, SetsItsDirectionAndStepsTwiceItPerFrame) {
    const MotionCase c = GetParam();
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{},
                                                                     std::initializer_list<float>{c.draw}));
    auto* bullet = Create("Bullet")->AddComponent<BulletController>();
    ASSERT_TRUE(bullet->StartMotion(c.gunType, {0.5f, 0.25f, 1.0f}, 0));
    const glm::vec3 d = bullet->dir;
    EXPECT_NEAR(d.x, c.expected.x, kTol);
    EXPECT_NEAR(d.y, c.expected.y, kTol);
    EXPECT_NEAR(d.z, c.expected.z, kTol);
    // The step is per frame, whatever the frame's length.
    scene->SetFixedStep(0.5f);
    StepFrames(3);
    const glm::vec3 p = bullet->transform().position();
    EXPECT_NEAR(p.x, 6 * c.expected.x, kTol);
    EXPECT_NEAR(p.y, 6 * c.expected.y, kTol);
    EXPECT_NEAR(p.z, 6 * c.expected.z, kTol);
}

// The draw ends up held to the spread's range: with x = 0.5, code 2 allows 0.2 to 0.4, so a draw
// of 9 becomes 0.4, and code 5 turns -3 into 0.45. Code 2 also lowers y by 0.05, codes 3 and 4 by
// 0.2.
INSTANTIATE_TEST_SUITE_P(
    Motions, BulletMotionTest,
    ::testing::Values(MotionCase{1, 0.0f, {0.5f, 0.25f, 1.0f}},
                      // Shotgun spread: x in [x − 0.3, x − 0.1], both ends.
                      MotionCase{2, 0.2f, {0.2f, 0.2f, 1.0f}}, MotionCase{2, 0.4f, {0.4f, 0.2f, 1.0f}},
                      MotionCase{2, 9.0f, {0.4f, 0.2f, 1.0f}}, MotionCase{3, 0.0f, {0.5f, 0.05f, 1.0f}},
                      MotionCase{4, 0.0f, {0.5f, 0.05f, 1.0f}},
                      // Sub-machine gun: x in [x − 0.05, x + 0.05].
                      MotionCase{5, 0.45f, {0.45f, 0.25f, 1.0f}}, MotionCase{5, 0.55f, {0.55f, 0.25f, 1.0f}},
                      MotionCase{5, -3.0f, {0.45f, 0.25f, 1.0f}}));

class BulletControllerTest : public testing_support::EngineTest {};

TEST_F(BulletControllerTest, AnUnknownMotionCodeStartsNothing) {
    auto* bullet = Create("Bullet")->AddComponent<BulletController>();
    for (int code : {0, 6, -2})
        EXPECT_FALSE(bullet->StartMotion(code, {0, 0, 1}, 1));
    StepFrames(2);
    EXPECT_EQ(bullet->transform().position(), glm::vec3(0.0f));
}

TEST_F(BulletControllerTest, ANormalShotFliesAtItsSpeedAndLivesTwoSeconds) {
    engine::GameObject* object = Create("Bullet");
    auto* bullet = object->AddComponent<BulletController>();
    engine::Ref<engine::GameObject> handle(object);
    bullet->Normal({0, 0, 1}, 1.5f);
    StepFrames(1);
    // One frame at speed 1.5 covers 3 units, the same doubling as in the coded motions.
    EXPECT_EQ(object->transform().position(), glm::vec3(0, 0, 3));
    // With the frame already stepped this stops one frame short of two seconds; the two frames
    // after it cross the limit.
    scene->StepSeconds(2.0 - 2 * kStep);
    EXPECT_TRUE(handle);
    StepFrames(2);
    EXPECT_FALSE(handle);
}

TEST_F(BulletControllerTest, ASniperBulletStepsItsDirectionPerFrameAndLivesTwoSeconds) {
    engine::GameObject* object = Create("Sniper");
    auto* sniper = object->AddComponent<SniperBullet>();
    engine::Ref<engine::GameObject> handle(object);
    sniper->SetDirection({0, 0, 0.75f});
    StepFrames(4);
    // Four frames of 0.75 make 3, so the step is not doubled here.
    EXPECT_EQ(object->transform().position(), glm::vec3(0, 0, 3));
    // Four frames have run, so five are taken off to stop one frame before the end of its life.
    scene->StepSeconds(2.0 - 5 * kStep);
    EXPECT_TRUE(handle);
    StepFrames(2);
    EXPECT_FALSE(handle);
}

}  // namespace
