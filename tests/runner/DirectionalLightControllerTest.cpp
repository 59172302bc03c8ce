/*
 * Checks that the scenery light turns its yaw along with the track and returns to its creation
 * angles on reset. The fixture creates the light before the run starts. One test sends turns and
 * resets through the game master, which shows that the light is connected to it, while another
 * calls the light directly. Each expected angle is an offset from originalRotation.
 */
#include "runner/DirectionalLightController.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/scenery/SceneryContent.h"
#include "engine/core/Transform.h"
#include "tests/support/CrowdFixture.h"

namespace {

using testing_support::CrowdTest;

constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kLeft{-1, 0, 0};
constexpr glm::vec3 kRight{1, 0, 0};

// The content's light, reached through the game flow as during a run.
class DirectionalLightControllerTest : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        light = content::scenery::CreateSceneryLight(*scene, *master);
        StartRun();
    }

    [[nodiscard]] glm::vec3 Euler() const {
        const glm::vec3 euler = light->transform().eulerAngles();
        return {engine::WrapAngle180(euler.x), engine::WrapAngle180(euler.y), engine::WrapAngle180(euler.z)};
    }

    // Both sides are wrapped before they are compared, so equal headings written differently, such
    // as 270 and -90 degrees, still match.
    void ExpectEuler(const glm::vec3& expected) const {
        const glm::vec3 euler = Euler();
        EXPECT_NEAR(euler.x, engine::WrapAngle180(expected.x), 1e-3f);
        EXPECT_NEAR(euler.y, engine::WrapAngle180(expected.y), 1e-3f);
        EXPECT_NEAR(euler.z, engine::WrapAngle180(expected.z), 1e-3f);
    }

    DirectionalLightController* light = nullptr;
};

TEST_F(DirectionalLightControllerTest, RecordsItsRotationAtCreation) {
    ExpectEuler(light->originalRotation);
    EXPECT_NEAR(light->originalRotation.x, 50.0f, 1e-3f);
}

TEST_F(DirectionalLightControllerTest, TurnsWithTheTrackAndResetsToItsRotationOfCreation) {
    const glm::vec3 r = light->originalRotation;
    // Forward is yaw 0 and right is yaw 90, so half of the turn adds 45 degrees.
    master->OnAlliesTurning(0.5f, kForward, kRight);
    ExpectEuler({r.x, r.y + 45.0f, r.z});
    master->OnAlliesTurning(1.09f, kForward, kRight);  // clamped at the end of the turn
    ExpectEuler({r.x, r.y + 90.0f, r.z});
    master->OnReset();
    ExpectEuler(r);
}

TEST_F(DirectionalLightControllerTest, TurningBackAddsTheInterpolatedYawToTheCreationAngles) {
    const glm::vec3 r = light->originalRotation;
    // Left is yaw -90 and forward is yaw 0, so a quarter of the turn gives -90 + 0.25 * 90 = -67.5
    // degrees, added to the creation yaw.
    light->OnAlliesTurning(0.25f, kLeft, kForward);
    ExpectEuler({r.x, r.y - 67.5f, r.z});
    light->OnReset();
    ExpectEuler(r);
}

}  // namespace
