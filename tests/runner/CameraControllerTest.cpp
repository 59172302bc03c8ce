/*
 * Checks where the camera rig puts its following target, virtual camera angles, follow offset and
 * field of view during a run. Following, turning and resetting take effect within the call, while
 * the scene moves are tweens that progress only as the test steps frames. Scene moves read the
 * heading, yaw and path anchor from the movement component, so tests set those before starting a
 * move. Expected poses are worked out by hand and compared after the number of frames that covers
 * the duration.
 */
#include "runner/CameraController.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <glm/glm.hpp>

#include "content/scenery/SceneryContent.h"
#include "engine/core/Transform.h"
#include "engine/media/VirtualCamera.h"
#include "engine/util/Random.h"
#include "tests/support/CrowdFixture.h"

namespace {

using testing_support::CrowdTest;

// The headings a run can take in these tests, as unit vectors on the ground plane. They go with
// yaws of 0, -90 and 90 degrees.
constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kLeft{-1, 0, 0};
constexpr glm::vec3 kRight{1, 0, 0};

// Compares each axis on its own so that a failure names the one that is off. Angles reached
// through a tween are compared with a wider tolerance of 1e-2.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The content's camera rig on the crowd of the fixture, with the hero created.
class CameraControllerTest : public CrowdTest {
protected:
    // The base SetUp must come first, since the rig is built from its scene and master. The camera
    // and target pointers kept here are plain, non-owning ones.
    void SetUp() override {
        CrowdTest::SetUp();
        camera = content::scenery::CreateCameraRig(*scene, *master);
        StartRun();
        virtualCamera = camera->cinemachineVirtual.Get();
        target = camera->followingTarget.Get();
    }

    // Euler angles of the virtual camera with every angle in (−180, 180].
    [[nodiscard]] glm::vec3 CameraEuler() const {
        const glm::vec3 euler = virtualCamera->transform().eulerAngles();
        // A yaw read as 270 becomes -90, so it can be compared directly with the signed yaws in
        // the tables.
        return {engine::WrapAngle180(euler.x), engine::WrapAngle180(euler.y), engine::WrapAngle180(euler.z)};
    }

    // Frames of the fixture's step that cover `seconds`, plus one for the tween's first update.
    [[nodiscard]] static int FramesFor(float seconds) { return static_cast<int>(seconds * 40.0f + 0.5f) + 1; }

    CameraController* camera = nullptr;
    engine::VirtualCamera* virtualCamera = nullptr;
    engine::GameObject* target = nullptr;
};

TEST_F(CameraControllerTest, MovingKeepsTheTargetUnderTheCentreMemberOnTheGround) {
    Hero()->transform().SetPosition({3.0f, 2.0f, 40.0f});
    camera->OnAlliesMoving();
    // The height of 2 is dropped and x and z are copied, so a member in the air does not lift the
    // camera.
    EXPECT_EQ(target->transform().position(), glm::vec3(3.0f, 0.0f, 40.0f));

    // Without a centre member the target keeps its last place. The hero is moved as well, to show
    // that its position is no longer read.
    crowd->centerChar = nullptr;
    Hero()->transform().SetPosition({9.0f, 0.0f, 60.0f});
    camera->OnAlliesMoving();
    EXPECT_EQ(target->transform().position(), glm::vec3(3.0f, 0.0f, 40.0f));
}

// One moment of a turn: the headings before and after it, the progress, and the yaw and follow
// offset expected at that moment. The printed form leaves out y, which is 0 for every heading
// used.
struct TurnCase {
    glm::vec3 from;
    glm::vec3 to;
    float lerp;
    float yaw;
    glm::vec3 offset;
    friend std::ostream& operator<<(std::ostream& out, const TurnCase& c) {
        return out << "from (" << c.from.x << "," << c.from.z << ") to (" << c.to.x << "," << c.to.z
                   << ") at " << c.lerp;
    }
};

class CameraTurnTest : public CameraControllerTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(CameraTurnTest, YawAndOffsetFollowTheTurn) {
    const TurnCase& c = GetParam();
    virtualCamera->transform().SetEulerAngles({26.0f, 0.0f, 0.0f});
    // This is the offset for running forward, 14 up and 16 behind. The turn computes its offset
    // from the headings and not from this value: the case from left to forward at progress 0
    // expects {16, 14, 0}.
    virtualCamera->followOffset = {0.0f, 14.0f, -16.0f};
    Hero()->transform().SetPosition({5.0f, 1.0f, 30.0f});
    camera->OnAlliesTurning(c.lerp, c.from, c.to);
    const glm::vec3 euler = CameraEuler();
    EXPECT_NEAR(euler.x, 26.0f, 1e-3f);  // the pitch stays
    EXPECT_NEAR(euler.y, c.yaw, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    ExpectNear(virtualCamera->followOffset, c.offset);
    // Turning also moves the target to the hero's place on the ground, so the hero's height of 1
    // becomes 0.
    EXPECT_EQ(target->transform().position(), glm::vec3(5.0f, 0.0f, 30.0f));
}

// Yaw and offset are both interpolated linearly between the poses of the two headings. Halfway
// from forward to left, the yaw is -45 and the offset is the midpoint of {0, 14, -16} and {16, 14,
// 0}, which is {8, 14, -8}. The camera therefore cuts the corner: its ground distance is about
// 11.3 there, not 16.
INSTANTIATE_TEST_SUITE_P(
    Turns, CameraTurnTest,
    testing::Values(TurnCase{kForward, kLeft, 0.5f, -45.0f, {8.0f, 14.0f, -8.0f}},
                    TurnCase{kLeft, kForward, 1.0f, 0.0f, {0.0f, 14.0f, -16.0f}},
                    TurnCase{kForward, kRight, 0.25f, 22.5f, {-4.0f, 14.0f, -12.0f}},
                    TurnCase{kRight, kForward, 0.5f, 45.0f, {-8.0f, 14.0f, -8.0f}},
                    TurnCase{kLeft, kForward, 0.0f, -90.0f, {16.0f, 14.0f, 0.0f}},
                    // The members' turn runs 0.1 s past the camera's: the progress is clamped.
                    TurnCase{kForward, kLeft, 1.09f, -90.0f, {16.0f, 14.0f, 0.0f}},
                    TurnCase{kForward, kRight, -0.2f, 0.0f, {0.0f, 14.0f, -16.0f}}));

TEST_F(CameraControllerTest, TurnsBetweenOtherDirectionsLeaveTheOffsetAlone) {
    // An offset that belongs to no heading makes any write visible. Neither a turn without a
    // change of heading nor a reversal is one of the handled pairs, so exact equality is expected.
    virtualCamera->followOffset = {1.0f, 2.0f, 3.0f};
    camera->OnAlliesTurning(0.5f, kForward, kForward);
    EXPECT_EQ(virtualCamera->followOffset, glm::vec3(1.0f, 2.0f, 3.0f));
    camera->OnAlliesTurning(0.5f, kForward, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(virtualCamera->followOffset, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(CameraControllerTest, ResetSnapsTheCameraToTheOriginAndDrawsTheSnow) {
    // One number for each of the three resets below. 59 shows the snow and 60 hides it, which pins
    // both sides of the threshold.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{59, 60, 0}));
    // Damping and target start away from zero, so the zeros checked below must have been written
    // by the reset. Without damping the camera does not trail behind the jump to the origin.
    virtualCamera->damping = {1.8f, 0.8f, 0.8f};
    target->transform().SetPosition({4.0f, 5.0f, 6.0f});
    camera->OnReset();
    EXPECT_EQ(virtualCamera->damping, glm::vec3(0.0f));
    EXPECT_EQ(target->transform().position(), glm::vec3(0.0f));
    EXPECT_TRUE(camera->snowEffect->activeSelf());
    camera->OnReset();
    EXPECT_FALSE(camera->snowEffect->activeSelf());
    camera->snowEffect = nullptr;
    camera->OnReset();  // no snow to show: the draw is still made
    // The cast is valid because this test installed the scripted source itself. Nothing left means
    // the third number was drawn although there was no snow object.
    EXPECT_EQ(static_cast<engine::ScriptedRandom&>(engine::Random::Source()).IntsLeft(), 0u);
}

// One scene move with the run state it starts from and the pose it must reach. The forward vector
// and the yaw describe the same heading and have to agree, because the move takes its position
// from one and its angle from the other.
struct SceneMoveCase {
    const char* name;
    // A plain function, not a pointer to member: calls through one trip the vptr sanitizer.
    void (*move)(CameraController&);
    glm::vec3 forward;
    float yaw;
    glm::vec3 start;
    // Supplies the coordinate across the running direction; the one along it comes from the start
    // position.
    glm::vec3 anchor;
    glm::vec3 point;
    float targetSeconds;
    float pitch;
    // Kept apart from the target's duration because the winning move turns the camera for 4 s but
    // moves the target for only 3.5 s.
    float rotationSeconds;
    friend std::ostream& operator<<(std::ostream& out, const SceneMoveCase& c) { return out << c.name; }
};

class CameraSceneMoveTest : public CameraControllerTest, public testing::WithParamInterface<SceneMoveCase> {};

TEST_P(CameraSceneMoveTest, TweensTheTargetAndTheCameraToTheScenePose) {
    const SceneMoveCase& c = GetParam();
    movement->ForwardDirection = c.forward;
    movement->CurrentForwardUnityAngle = c.yaw;
    movement->RunningPathAnchor = c.anchor;
    target->transform().SetPosition(c.start);
    c.move(*camera);

    // Stops four frames short to prove that the target is still travelling, which catches a tween
    // that is too short or a jump straight to the end. The next four frames complete the move.
    StepFrames(FramesFor(c.targetSeconds) - 4);
    EXPECT_GT(glm::length(target->transform().position() - c.point), 1e-3f) << "still on its way";
    StepFrames(4);
    ExpectNear(target->transform().position(), c.point);
    // Steps only the frames by which the rotation outlasts the movement: 161 - 141 = 20 for the
    // winning cases and 0 for the others.
    StepFrames(FramesFor(c.rotationSeconds) - FramesFor(c.targetSeconds));
    const glm::vec3 euler = CameraEuler();
    EXPECT_NEAR(euler.x, c.pitch, 1e-2f);
    EXPECT_NEAR(euler.y, engine::WrapAngle180(c.yaw), 1e-2f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-2f);
}

// The end point lies a fixed distance along the heading from the start, on the anchor's line, at a
// fixed height. The distance and height are 15 and 10 for battle, 25 and 0 for the gate, -8 and
// -10 for winning, 12 and -5 for losing. In BattleRunningLeft, x goes from -40 to -55 while z
// moves from 70 to the anchor's 72. The height does not build on the start: GateRunningRight
// begins at 3 and ends at 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, CameraSceneMoveTest,
    testing::Values(SceneMoveCase{"BattleRunningRight",
                                  [](CameraController& controller) { controller.RecordBattleScene(); },
                                  kRight,
                                  90.0f,
                                  {40, 0, 100},
                                  {0, 0, 100},
                                  {55, 10, 100},
                                  1.5f,
                                  23.0f,
                                  1.5f},
                    SceneMoveCase{"BattleRunningLeft",
                                  [](CameraController& controller) { controller.RecordBattleScene(); },
                                  kLeft,
                                  -90.0f,
                                  {-40, 0, 70},
                                  {0, 0, 72},
                                  {-55, 10, 72},
                                  1.5f,
                                  23.0f,
                                  1.5f},
                    SceneMoveCase{"BattleRunningForward",
                                  [](CameraController& controller) { controller.RecordBattleScene(); },
                                  kForward,
                                  0.0f,
                                  {2, 0, 300},
                                  {1, 0, 0},
                                  {1, 10, 315},
                                  1.5f,
                                  23.0f,
                                  1.5f},
                    SceneMoveCase{"GateRunningRight",
                                  [](CameraController& controller) { controller.ShottingGateScene(); },
                                  kRight,
                                  90.0f,
                                  {40, 3, 100},
                                  {0, 0, 98},
                                  {65, 0, 98},
                                  3.0f,
                                  20.0f,
                                  3.0f},
                    SceneMoveCase{"GateRunningForward",
                                  [](CameraController& controller) { controller.ShottingGateScene(); },
                                  kForward,
                                  0.0f,
                                  {2, 0, 300},
                                  {0, 0, 0},
                                  {0, 0, 325},
                                  3.0f,
                                  20.0f,
                                  3.0f},
                    SceneMoveCase{"WinRunningLeft",
                                  [](CameraController& controller) { controller.RecordWinningScene(); },
                                  kLeft,
                                  -90.0f,
                                  {-40, 0, 100},
                                  {0, 0, 100},
                                  {-32, -10, 100},
                                  3.5f,
                                  -10.0f,
                                  4.0f},
                    SceneMoveCase{"WinRunningForward",
                                  [](CameraController& controller) { controller.RecordWinningScene(); },
                                  kForward,
                                  0.0f,
                                  {2, 0, 300},
                                  {0, 0, 0},
                                  {0, -10, 292},
                                  3.5f,
                                  -10.0f,
                                  4.0f},
                    SceneMoveCase{"LoseRunningRight",
                                  [](CameraController& controller) { controller.RecordLoseScene(); },
                                  kRight,
                                  90.0f,
                                  {40, 0, 100},
                                  {0, 0, 100},
                                  {52, -5, 100},
                                  2.0f,
                                  10.0f,
                                  2.0f},
                    SceneMoveCase{"LoseRunningForward",
                                  [](CameraController& controller) { controller.RecordLoseScene(); },
                                  kForward,
                                  0.0f,
                                  {2, 0, 300},
                                  {-3, 0, 0},
                                  {-3, -5, 312},
                                  2.0f,
                                  10.0f,
                                  2.0f}),
    [](const testing::TestParamInfo<SceneMoveCase>& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, BonusWinWidensTheViewAndTurnsTheCameraAsTheTargetMoves) {
    virtualCamera->fieldOfView = 60.0f;
    virtualCamera->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    camera->BonusWinningScene();
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 60.0f);  // nothing before the tween's first update
    StepFrames(1);
    // The tween starts from 75 whatever the view was before, so the 60 set above is dropped. It
    // gains 15 degrees a second, and one frame adds 15 / 40 = 0.375.
    EXPECT_NEAR(virtualCamera->fieldOfView, 75.0f + 15.0f / 40.0f, 1e-4f);
    StepFrames(19);
    // Twenty frames are half a second: 75 + 7.5 = 82.5.
    EXPECT_NEAR(virtualCamera->fieldOfView, 82.5f, 1e-3f);
    // The view is full after one second; the extra frames let the slower target and camera moves
    // finish too.
    StepFrames(FramesFor(3.0f));
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 90.0f);
    ExpectNear(target->transform().position(), {0.0f, -5.0f, 7.0f});
    ExpectNear(CameraEuler(), {5.0f, 0.0f, 0.0f}, 1e-2f);
}

TEST_F(CameraControllerTest, BonusLossWidensTheViewAndLiftsTheTarget) {
    camera->BonusLosingScene();
    StepFrames(FramesFor(3.0f));
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 90.0f);
    // Losing raises the target to 12, where the winning scene lowers it to -5 and moves it 7
    // ahead.
    ExpectNear(target->transform().position(), {0.0f, 12.0f, 0.0f});
}

TEST_F(CameraControllerTest, FieldOfViewSequenceEndsAtTheFirstFrameThatFindsTwoSeconds) {
    // 1/32 is exact in binary floating point, so 64 steps add up to exactly 2. The fixture's usual
    // 1/40 is not, and rounding could shift the last frame by one.
    scene->SetFixedStep(1.0f / 32.0f);  // exact sums: the sequence's 64th step reaches 2 s
    StepFrames(1);
    camera->LerpFOV();
    EXPECT_NEAR(virtualCamera->fieldOfView, 75.0f + 15.0f / 32.0f, 1e-4f);  // the first step runs at once
    // With the step made by the call, this makes 63. The view reached 90 at the 32nd, after one
    // second, and has been held there since.
    StepFrames(62);
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 90.0f);
    // Serves as a marker: if the next frame turns it back to 90, the sequence is still writing.
    virtualCamera->fieldOfView = 60.0f;
    StepFrames(1);  // the 64th step reaches 2 s and still writes
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 90.0f);
    virtualCamera->fieldOfView = 60.0f;
    StepFrames(1);  // this frame finds 2 s: the sequence ends without writing
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 60.0f);
    StepFrames(3);
    EXPECT_FLOAT_EQ(virtualCamera->fieldOfView, 60.0f);
}

TEST_F(CameraControllerTest, ForcedRotationWinsOverTheSceneMovesEveryFrame) {
    // While this flag is set, the camera must hold the given rotation. The battle move started
    // below would otherwise turn it to a pitch of 23 and a yaw of 90.
    camera->rotating = true;
    camera->rotation = {12.0f, 34.0f, 0.0f};
    movement->ForwardDirection = kRight;
    movement->CurrentForwardUnityAngle = 90.0f;
    camera->RecordBattleScene();
    // The battle rotation takes 61 frames, so 70 cover all of it and some frames after its end.
    // Checking inside the loop catches even a single frame in which the tween shows through.
    for (int frame = 0; frame < 70; ++frame) {
        StepFrames(1);
        ExpectNear(CameraEuler(), {12.0f, 34.0f, 0.0f}, 1e-3f);
    }
    // Once released, the next scene move turns the camera again, to the losing pitch of 10 and the
    // yaw of 90 still set on the movement component.
    camera->rotating = false;
    camera->RecordLoseScene();
    StepFrames(FramesFor(2.0f));
    ExpectNear(CameraEuler(), {10.0f, 90.0f, 0.0f}, 1e-2f);
}

TEST_F(CameraControllerTest, GameFlowForwardsTheTurnAndTheReset) {
    virtualCamera->followOffset = {0.0f, 14.0f, -16.0f};
    // Calls go through the game master here, not the camera, to show that the rig is connected to
    // it. The expected offset is the midpoint of the forward and right poses, {0, 14, -16} and
    // {-16, 14, 0}.
    master->OnAlliesTurning(0.5f, kForward, kRight);
    ExpectNear(virtualCamera->followOffset, {-8.0f, 14.0f, -8.0f});
    target->transform().SetPosition({1.0f, 1.0f, 1.0f});
    master->OnReset();
    EXPECT_EQ(target->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(virtualCamera->damping, glm::vec3(0.0f));
}

}  // namespace
