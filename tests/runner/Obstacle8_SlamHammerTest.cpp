/*
 * Starts the hammer at 45 degrees about z and reads the angle at the end of the slam, halfway
 * through the raise and at the raise's end.
 */
#include <gtest/gtest.h>

#include "runner/Obstacle8_SlamHammer.h"
#include "tests/runner/HazardFixture.h"

namespace {

using testing_support::HazardTest;

class Obstacle8_SlamHammerTest : public HazardTest {};

TEST_F(Obstacle8_SlamHammerTest, RaisesInTheSameTimeAsItSlams) {
    engine::GameObject* hammer = Create("Hammer");
    hammer->transform().SetEulerAngles({0, 0, 45});
    hammer->AddComponent<Obstacle8_SlamHammer>();
    // Each move waits 0.5 s (20 frames) and takes 1.5 s (60 frames).
    StepFrames(1 + 20 + 60);
    EXPECT_NEAR(engine::WrapAngle180(hammer->transform().eulerAngles().z), 0.0f, 1e-2f);
    StepFrames(20 + 30);
    // Half of the raise has run, so any clear departure from 0 shows it under way.
    EXPECT_GT(engine::WrapAngle180(hammer->transform().eulerAngles().z), 1.0f);
    StepFrames(30);
    EXPECT_NEAR(engine::WrapAngle180(hammer->transform().eulerAngles().z), 45.0f, 1e-2f);
}

}  // namespace
