/*
 * Checks how a camera turns screen pixels into world rays and back, and which camera counts as the
 * main one. The fixture makes one tagged camera per test; the tests pose it, choose a screen size
 * or lens, and compare the result with angles worked out in the test itself. The screen size is
 * process-wide, so these tests rely on the base fixture to reset it between them.
 */
#include "engine/media/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::Camera;
using engine::CameraScreen;

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public media_testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        camera = Create("Main Camera")->AddComponent<Camera>();
        camera->gameObject().SetTag("MainCamera");
    }
    Camera* camera = nullptr;
};

TEST_F(CameraTest, CentreRayRunsAlongForwardFromTheNearPlane) {
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({20, 90, 0});
    // This pixel is the centre only because the reset screen is 1080 by 1920; another default size
    // would break the test.
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(540, 960));
    ExpectVecNear(ray.direction, camera->transform().forward());
    ExpectVecNear(ray.origin, glm::vec3(1, 2, 3) + camera->transform().forward() * camera->nearClipPlane);
}

// The field of view is the full vertical angle in degrees; the horizontal one follows from the
// aspect.
struct CornerCase {
    float fieldOfView;
    int width;
    int height;
};

class CameraCornerTest : public CameraTest, public testing::WithParamInterface<CornerCase> {};

TEST_P(CameraCornerTest, CornerRayHasTheFieldOfViewAndAspectAngles) {
    const CornerCase c = GetParam();
    CameraScreen::SetSize(c.width, c.height);
    camera->fieldOfView = c.fieldOfView;
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    const float halfFov = glm::radians(c.fieldOfView) / 2;
    // Aspect scales the tangent, not the angle: 60 degrees at 1080 by 1920 gives atan(0.577 *
    // 0.5625), about 18 degrees to either side.
    const float halfHorizontal = std::atan(std::tan(halfFov) * aspect);

    const glm::vec3 bottomLeft = camera->ScreenPointToRay(glm::vec2(0, 0)).direction;
    EXPECT_NEAR(std::atan2(bottomLeft.y, bottomLeft.z), -halfFov, 1e-5f);
    EXPECT_NEAR(std::atan2(bottomLeft.x, bottomLeft.z), -halfHorizontal, 1e-5f);
    const glm::vec3 topRight = camera->ScreenPointToRay(glm::vec2(c.width, c.height)).direction;
    EXPECT_NEAR(std::atan2(topRight.y, topRight.z), halfFov, 1e-5f);
    EXPECT_NEAR(std::atan2(topRight.x, topRight.z), halfHorizontal, 1e-5f);
    EXPECT_NEAR(glm::length(topRight), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Lenses, CameraCornerTest,
                         testing::Values(CornerCase{60, 1080, 1920}, CornerCase{75, 1920, 1080},
                                         CornerCase{90, 800, 800}));

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    camera->transform().SetPosition({0, 14, -16});
    camera->transform().SetEulerAngles({30, -45, 0});
    const glm::vec3 world{3, 1, 7};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0);
    ExpectVecNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // The ray starts on the near plane, which lies on the line from the camera to the point, so
    // the direction from there is the same.
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    ExpectVecNear(ray.direction, toPoint);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndScreenSourceIsRead) {
    auto* other = Create("Ui Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    // The enabled second camera is no fallback, as it has no tag yet.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);

    CameraScreen::SetSource([] { return glm::ivec2(2000, 1000); });
    EXPECT_FLOAT_EQ(other->aspect(), 2.0f);
    // An explicit aspect wins over the 2000 / 1000 = 2 read from the screen source.
    other->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(other->aspect(), 1.5f);
    other->ResetAspect();
    EXPECT_EQ(other->pixelWidth(), 2000);
}

}  // namespace
