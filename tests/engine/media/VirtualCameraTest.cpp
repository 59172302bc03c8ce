/*
 * Checks how a virtual camera follows and faces its target, and how the brain on the real camera
 * takes over the pose and lens of the virtual camera with the highest priority. The fixture steps
 * one frame so that the virtual camera is settled; a test then moves or turns the target, steps
 * on, and measures how much of the distance is left. A second is 32 frames. The brain tests add a
 * real camera to the same scene and switch between virtual cameras by priority or by deactivating
 * one.
 */
#include "engine/media/VirtualCamera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/media/Camera.h"
#include "engine/media/CameraBrain.h"
#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::CameraBinding;
using engine::VirtualCamera;

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A follow target at the origin and a virtual camera settled behind it (the first update snaps).
class VirtualCameraTest : public media_testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        target = Create("followingTarget");
        vcam = Create("CM vcam")->AddComponent<VirtualCamera>();
        vcam->follow = target;
        vcam->followOffset = {0, 14, -16};
        // Uses up the snapping first update; without it the first move in a test would be followed
        // at once instead of being damped.
        StepFrames(1);
    }
    // What is still to be covered, in world axes; zero once the camera has arrived.
    [[nodiscard]] glm::vec3 Gap() const { return vcam->DesiredPosition() - vcam->transform().position(); }

    engine::GameObject* target = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(VirtualCameraTest, FirstUpdateSnapsBehindTheTarget) {
    ExpectVecNear(vcam->transform().position(), {0, 14, -16});
}

// Damping is the time in seconds in which 99% of a distance is covered. With 2, one second leaves
// 0.01^(1/2) = 0.1, so 0.9 is covered. The formula has no use for zero or less, where the camera
// simply snaps and covers 1.0.
struct DampingCase {
    float damping;
    float coveredAfterOneSecond;  // 1 − 0.01^(1 / damping)
};

class FollowDampingTest : public VirtualCameraTest, public testing::WithParamInterface<DampingCase> {};

TEST_P(FollowDampingTest, JumpOfTenAlongZIsCoveredByTheDocumentedFraction) {
    vcam->damping = glm::vec3(GetParam().damping);
    target->transform().SetPosition({0, 0, 10});
    StepFrames(32);  // one second
    // The camera starts at z -16 and is bound for -6; with damping 2 it has reached -7 after a
    // second, which is 9 covered.
    const float covered = vcam->transform().position().z - (-16.0f);
    EXPECT_NEAR(covered, 10.0f * GetParam().coveredAfterOneSecond, 1e-3f);
    EXPECT_NEAR(vcam->transform().position().y, 14.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Dampings, FollowDampingTest,
                         testing::Values(DampingCase{1.0f, 0.99f}, DampingCase{2.0f, 0.9f},
                                         DampingCase{0.5f, 0.9999f}, DampingCase{0.0f, 1.0f},
                                         DampingCase{-1.0f, 1.0f}));

TEST_F(VirtualCameraTest, ZeroDampingSnapsInOneFrameAndFractionIsFrameRateIndependent) {
    vcam->damping = glm::vec3(0.0f);
    target->transform().SetPosition({0, 0, 10});
    StepFrames(1);
    ExpectVecNear(vcam->transform().position(), {0, 14, -6}, 1e-5f);
    // Two half steps leave what one whole step leaves.
    const float half = 1 - VirtualCamera::DampingFraction(1.0f, 0.25f);
    const float whole = 1 - VirtualCamera::DampingFraction(1.0f, 0.5f);
    EXPECT_NEAR(half * half, whole, 1e-6f);
    EXPECT_FLOAT_EQ(VirtualCamera::DampingFraction(1.0f, 0.0f), 0.0f);
}

TEST_F(VirtualCameraTest, EachAxisHasItsOwnDamping) {
    vcam->binding = CameraBinding::WorldSpace;
    vcam->damping = {0.0f, 1.0f, 2.0f};
    target->transform().SetPosition({10, 10, 10});
    StepFrames(32);
    // Of the 10 on each axis, damping 0 leaves nothing, damping 1 leaves 1% and damping 2 leaves
    // 10%.
    ExpectVecNear(Gap(), {0.0f, 0.1f, 1.0f});
}

struct BindingCase {
    CameraBinding binding;
    glm::vec3 targetEuler;
    glm::vec3 expectedOffset;  // the camera's position relative to the target
};

class FollowBindingTest : public VirtualCameraTest, public testing::WithParamInterface<BindingCase> {};

TEST_P(FollowBindingTest, OffsetIsReadInTheBindingFrame) {
    vcam->binding = GetParam().binding;
    vcam->damping = glm::vec3(0.0f);
    target->transform().SetPosition({5, 0, 5});
    target->transform().SetEulerAngles(GetParam().targetEuler);
    StepFrames(1);
    // Taking off the target's position leaves the offset alone, turned as the binding asks.
    ExpectVecNear(vcam->transform().position() - glm::vec3(5, 0, 5), GetParam().expectedOffset);
}

INSTANTIATE_TEST_SUITE_P(Bindings, FollowBindingTest,
                         testing::Values(
                             // Yaw 90 turns forward into right: "behind" becomes −x.
                             BindingCase{CameraBinding::LockToTargetWithWorldUp, {0, 90, 0}, {-16, 14, 0}},
                             BindingCase{CameraBinding::LockToTargetWithWorldUp, {0, -90, 0}, {16, 14, 0}},
                             // Pitch does not tilt a world-up binding.
                             BindingCase{CameraBinding::LockToTargetWithWorldUp, {90, 0, 0}, {0, 14, -16}},
                             BindingCase{CameraBinding::LockToTarget, {0, 180, 0}, {0, 14, 16}},
                             BindingCase{CameraBinding::WorldSpace, {0, 90, 0}, {0, 14, -16}}));

TEST_F(VirtualCameraTest, DampingIsAppliedInTheTargetsYawFrame) {
    vcam->damping = {0.0f, 0.0f, 1.0f};  // only "towards/away from the target" is damped
    target->transform().SetEulerAngles({0, 90, 0});
    // Makes the camera snap to its place behind the turned target, so that only the move below is
    // damped.
    vcam->InvalidateState();
    StepFrames(1);
    target->transform().SetPosition({10, 0, 0});  // along the target's own forward
    StepFrames(32);
    // At yaw 90 the target's z axis is world x, so the damped z leaves 1% of 10 there. Damping in
    // world axes would use the 0 given for x and leave no gap.
    ExpectVecNear(Gap(), {0.1f, 0, 0});
}

TEST_F(VirtualCameraTest, InvalidatedOrReenabledCameraSnaps) {
    target->transform().SetPosition({0, 0, 10});
    vcam->InvalidateState();
    StepFrames(1);
    ExpectVecNear(Gap(), {0, 0, 0});
    target->transform().SetPosition({0, 0, 20});
    vcam->SetEnabled(false);
    // Switching the camera off and on has the same effect as InvalidateState: the next update
    // places it without damping.
    vcam->SetEnabled(true);
    StepFrames(1);
    ExpectVecNear(Gap(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, LookAtAimFacesTheTargetAfterMoving) {
    vcam->aim = engine::CameraAim::LookAt;
    vcam->damping = glm::vec3(0.0f);
    StepFrames(1);
    // The target stands at the origin, so the direction to it is the negated camera position.
    const glm::vec3 toTarget = glm::normalize(-vcam->transform().position());
    ExpectVecNear(vcam->transform().forward(), toTarget, 1e-4f);
}

// Moves the follow target in its LateUpdate, as the game's camera controller does.
class LateMover final : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void LateUpdate() override { target->transform().SetPosition({0, 0, 3}); }
};

TEST_F(VirtualCameraTest, FollowsMovesMadeInLateUpdateOfTheSameFrame) {
    vcam->damping = glm::vec3(0.0f);
    Create("mover")->AddComponent<LateMover>()->target = target;
    StepFrames(1);
    // -16 + 3 = -13: the camera updates after every LateUpdate of the frame. If it ran earlier it
    // would still be at -16.
    ExpectVecNear(vcam->transform().position(), {0, 14, -13});
}

class CameraBrainTest : public VirtualCameraTest {
protected:
    void SetUp() override {
        VirtualCameraTest::SetUp();
        engine::GameObject* main = Create("Main Camera");
        camera = main->AddComponent<engine::Camera>();
        brain = main->AddComponent<engine::CameraBrain>();
        vcam->fieldOfView = 75.0f;
        vcam->transform().SetEulerAngles({30, 0, 0});
    }
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, CopiesThePoseAndLensOfTheBestLiveCamera) {
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
    ExpectVecNear(camera->transform().position(), vcam->transform().position());
    ExpectVecNear(camera->transform().forward(), vcam->transform().forward());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75.0f);

    auto* closeUp = Create("CM close")->AddComponent<VirtualCamera>();
    closeUp->transform().SetPosition({0, 2, -3});
    closeUp->fieldOfView = 40.0f;
    // This is below the priority vcam has by default, so the new camera is not chosen; 20 is above
    // it.
    closeUp->priority = 5;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
    closeUp->priority = 20;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), closeUp);
    // With defaultBlend left as it is, the switch is complete within a single frame.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    closeUp->gameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
}

TEST_F(CameraBrainTest, BlendsLinearlyToANewCameraOverTheBlendTime) {
    // Makes vcam the active camera first, so that there is something to blend from.
    StepFrames(1);
    brain->defaultBlend = 0.5f;
    auto* other = Create("CM other")->AddComponent<VirtualCamera>();
    other->transform().SetPosition({0, 14, 16});
    other->transform().SetEulerAngles({30, 0, 0});
    other->fieldOfView = 95.0f;
    other->priority = 11;
    // 8 frames are 0.25 s of the 0.5 s blend: z lies midway between -16 and 16, and the field of
    // view midway between 75 and 95.
    StepFrames(8);  // half of the blend
    EXPECT_TRUE(brain->IsBlending());
    ExpectVecNear(camera->transform().position(), {0, 14, 0});
    EXPECT_NEAR(camera->fieldOfView, 85.0f, 1e-3f);
    StepFrames(8);
    EXPECT_FALSE(brain->IsBlending());
    ExpectVecNear(camera->transform().position(), {0, 14, 16});
}

}  // namespace
