// The obstacles' motions, one table over the family: each obstacle placed at the origin, the frames
// stepped and the local pose reached; traps stand still until their button, contact traps fire once,
// and the fragile obstacle frees its body and is knocked away by a member.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "runner/FragileObstacle.h"
#include "runner/Obstacle11_SpikeWall_Stab.h"
#include "runner/Obstacle12_StabbingSpikes_Stab.h"
#include "runner/Obstacle13_SpikePit.h"
#include "runner/Obstacle15_SpikeBarrier_Open.h"
#include "runner/Obstacle15_SpikeBarrier_Spin.h"
#include "runner/Obstacle16_RollingSpikeCylinder_Movement.h"
#include "runner/Obstacle19_DualRotatingPendulums.h"
#include "runner/Obstacle1_MovingLongBox.h"
#include "runner/Obstacle1_MovingPanel.h"
#include "runner/Obstacle22.h"
#include "runner/Obstacle2_MobileSphere.h"
#include "runner/Obstacle30_BoxingStuff.h"
#include "runner/Obstacle31_BearTrap.h"
#include "runner/Obstacle3_ImmobileSphere.h"
#include "runner/Obstacle4_Springs_Bounce.h"
#include "runner/Obstacle5_Saw_GoAround.h"
#include "runner/Obstacle5_Saw_Horizontal_Movement.h"
#include "runner/Obstacle5_Saw_ManualTrigger.h"
#include "runner/Obstacle8_SlamHammer.h"
#include "runner/Obstacle9_Axe.h"
#include "runner/Obstacle_Boxing.h"
#include "runner/Obstacle_RollingBall.h"
#include "runner/Obstacle_SelfSpinner.h"
#include "runner/Obstacle_XMovement.h"
#include "tests/support/EngineFixture.h"

namespace {

// One frame lasts 0.025 s, so 1 s is 40 frames. The frame sums in the table are built from this: 1
// + 20 + 60 + 10 for the slam hammer is the first frame, a 0.5 s wait, a 1.5 s move and 10 frames
// into the next wait, where the pose holds still.
constexpr float kFrame = 1.0f / 40.0f;

// Adds the obstacle to `object` (placed at the origin) and returns the object whose pose is checked.
using Build = std::function<engine::GameObject*(engine::Scene&, engine::GameObject&)>;

// Builds a case whose obstacle sits alone on the object. The settings are applied after the
// component has been added but before any frame is stepped, so they cannot influence what T does
// while it is being added.
template <class T>
Build Plain(std::function<void(T&)> configure = {}) {
    // The function is captured by copy because the lambda outlives this call; a reference would
    // dangle by the time the test runs. The default is an empty std::function, which throws when
    // called, so it is tested before use.
    return [configure](engine::Scene&, engine::GameObject& object) {
        T* obstacle = object.AddComponent<T>();
        if (configure) configure(*obstacle);
        return &object;
    };
}

// One row of the table, filled by position. A row that sets afterTrap must therefore write out the
// scale first, even when it is {1, 1, 1}, as the saw trap and the spike barrier trap do.
struct MotionCase {
    const char* name;
    Build build;
    int frames;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale{1.0f};
    // Traps: the button is pressed after `frames`, and the pose is read `afterTrap` frames later.
    int afterTrap = 0;
    // Lets a failing row be printed by its name.
    friend std::ostream& operator<<(std::ostream& out, const MotionCase& c) { return out << c.name; }
};

// Gives the obstacle tests a scene that advances by kFrame, so that frame counts can be worked out
// from durations.
class ObstacleMotionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp runs first because the scene belongs to the base fixture.
        scene->SetFixedStep(kFrame);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The physics settings are static, so a changed value would otherwise carry over into the
        // next test.
        engine::Physics::ResetSettings();
    }
};

class ObstacleMotionTableTest : public ObstacleMotionsTest, public testing::WithParamInterface<MotionCase> {};

// Compares angles by their wrapped difference, because the same rotation can be read as different
// numbers. A reading of 315 against an expected -45 differs by 360, which wraps to 0 and passes;
// so does -180 against 180.
void ExpectAngleNear(float actual, float expected, const char* axis) {
    EXPECT_NEAR(engine::WrapAngle180(actual - expected), 0.0f, 0.05f) << axis << " " << actual;
}

TEST_P(ObstacleMotionTableTest, ReachesItsLocalPose) {
    const MotionCase& c = GetParam();
    engine::GameObject* object = Create("Obstacle");
    // The watched object can differ from the one that holds the obstacle: the pendulums return one
    // of their parts.
    engine::GameObject* watched = c.build(*scene, *object);
    StepFrames(c.frames);
    // Rows without a trap keep afterTrap at 0 and go straight to the pose check. For a trap,
    // `frames` is the time it must stand still first.
    if (c.afterTrap > 0) {
        // The comparison is exact, without a tolerance, because a trap that has not been set off
        // must not have moved at all.
        EXPECT_EQ(watched->transform().localPosition(), glm::vec3(0.0f)) << "a trap waits for its button";
        EXPECT_EQ(watched->transform().localScale(), glm::vec3(1.0f));
        // The trap is set off directly through its interface, with no button object in the scene.
        // The component is looked up on the object that was built, not on the watched one.
        object->GetComponent<Obstacle_Trigger_Interface>()->ChangeTrapStatus();
        StepFrames(c.afterTrap);
    }
    const engine::Transform& pose = watched->transform();
    // The length of the difference bounds the error of all three coordinates together, so a wrong
    // axis fails as surely as a wrong distance.
    EXPECT_NEAR(glm::length(pose.localPosition() - c.position), 0.0f, 1e-3f)
        << pose.localPosition().x << ", " << pose.localPosition().y << ", " << pose.localPosition().z;
    const glm::vec3 euler = pose.localEulerAngles();
    ExpectAngleNear(euler.x, c.euler.x, "x");
    ExpectAngleNear(euler.y, c.euler.y, "y");
    ExpectAngleNear(euler.z, c.euler.z, "z");
    EXPECT_NEAR(glm::length(pose.localScale() - c.scale), 0.0f, 1e-3f);
}

// Frames at 1/40 s: a chain that starts at once ends its first step after its duration; one that
// waits first ends it a frame later (the wait begins on the frame after the first).
INSTANTIATE_TEST_SUITE_P(
    Family, ObstacleMotionTableTest,
    testing::Values(
        MotionCase{"MovingLongBox",
                   Plain<Obstacle1_MovingLongBox>([](auto& o) { o.movingTime = 1.0f; }),
                   1 + 20 + 40 + 10,
                   {-5, 0, 0},
                   {0, 0, 0}},
        MotionCase{
            "MovingPanelHorizontal", Plain<Obstacle1_MovingPanel>(), 1 + 12 + 120 + 6, {12, 0, 0}, {0, 0, 0}},
        MotionCase{"MovingPanelVertical",
                   Plain<Obstacle1_MovingPanel>([](auto& o) {
                       o.horizontalMove = false;
                       // One second makes the vertical move 40 frames long, which is the 40 in
                       // this row's frame sum.
                       o.verticalMovingTime = 1.0f;
                   }),
                   1 + 12 + 40 + 6,
                   {0, -10, 0},
                   {0, 0, 0}},
        MotionCase{"MobileSphereLandsAndSquashes",
                   Plain<Obstacle2_MobileSphere>(),
                   28 + 7,
                   {0, -12, 0},
                   {0, 0, 0},
                   {1.15f, 0.65f, 1.0f}},
        MotionCase{"ImmobileSphere",
                   Plain<Obstacle3_ImmobileSphere>(),
                   1 + 60,
                   {0, 0, 0},
                   {0, 0, 0},
                   {1.5f, 1.5f, 1.5f}},
        MotionCase{"Springs",
                   Plain<Obstacle4_Springs_Bounce>(),
                   1 + 4 + 24 + 2,
                   {0, 0, 0},
                   {0, 0, 0},
                   {1.5f, 1.0f, 1.0f}},
        MotionCase{"SawGoAroundStands", Plain<Obstacle5_Saw_GoAround>(), 80, {0, 0, 0}, {0, 0, 0}},
        MotionCase{"SawHorizontal",
                   Plain<Obstacle5_Saw_Horizontal_Movement>(),
                   1 + 12 + 100 + 6,
                   {8, 0, 0},
                   {0, 0, 0}},
        MotionCase{"SawTrap",
                   Plain<Obstacle5_Saw_ManualTrigger>(),
                   80,
                   {-11, 0, 0},
                   {0, 0, 0},
                   {1, 1, 1},
                   1 + 10 + 20 + 10 + 5},
        MotionCase{"SlamHammer", Plain<Obstacle8_SlamHammer>(), 1 + 20 + 60 + 10, {0, 0, 0}, {0, 0, -45}},
        MotionCase{"Axe", Plain<Obstacle9_Axe>(), 80, {0, 0, 0}, {0, 0, 75}},
        MotionCase{"SpikeWallLeft",
                   Plain<Obstacle11_SpikeWall_Stab>([](auto& o) { o.leftSide = true; }),
                   1 + 40 + 20,
                   {-2.7f, 0, 0},
                   {0, 0, 0}},
        MotionCase{"StabbingSpikes", Plain<Obstacle12_StabbingSpikes_Stab>(), 24, {0, 2.4f, 0}, {0, 0, 0}},
        MotionCase{"SpikePit",
                   Plain<Obstacle13_SpikePit>([](auto& o) { o.movingTime = 1.0f; }),
                   40,
                   {-7.5f, 0, 0},
                   {0, 0, 0}},
        MotionCase{"SpikeBarrierTrapOpensBy80",
                   Plain<Obstacle15_SpikeBarrier_Open>(),
                   60,
                   {0, 0, 0},
                   {0, 0, -80},
                   {1, 1, 1},
                   1 + 20 + 27 + 18 + 5},
        MotionCase{"SpikeBarrierSpin",
                   Plain<Obstacle15_SpikeBarrier_Spin>(),
                   1 + 20 + 80 + 14 + 5,
                   {0, 0, 0},
                   {0, 0, 180}},
        MotionCase{"RollingSpikeCylinder",
                   Plain<Obstacle16_RollingSpikeCylinder_Movement>(),
                   1 + 12 + 40 + 6,
                   {0, 0, -10},
                   {0, 0, 0}},
        MotionCase{"DualPendulums",
                   [](engine::Scene& scene, engine::GameObject& object) {
                       // The two parts are children of the obstacle's object, which stays
                       // unrotated at the origin. They must be assigned before the first frame is
                       // stepped, as this builder does.
                       auto* pendulums = object.AddComponent<Obstacle19_DualRotatingPendulums>();
                       pendulums->rotatingPart1 = scene.CreateGameObject("Part1", &object.transform());
                       pendulums->rotatingPart2 = scene.CreateGameObject("Part2", &object.transform());
                       // Only the first part's pose is checked: -60 degrees about z after 1 + 48
                       // frames, where 48 frames are 1.2 s.
                       return pendulums->rotatingPart1.Get();
                   },
                   1 + 48,
                   {0, 0, 0},
                   {0, 0, -60}},
        MotionCase{"BoxingStuffStands", Plain<Obstacle30_BoxingStuff>(), 80, {0, 0, 0}, {0, 0, 0}},
        MotionCase{"SelfSpinner", Plain<Obstacle_SelfSpinner>(), 20, {0, 0, 0}, {0, 90, 0}},
        MotionCase{"XMovement", Plain<Obstacle_XMovement>(), 1 + 12 + 60 + 6, {-6, 0, 0}, {0, 0, 0}}));

// ---- Traps driven by their animation controllers, and the contact traps.

class ObstacleTrapsTest : public ObstacleMotionsTest {
protected:
    // Registers one controller that has a state for each animated trap plus Idle as the default.
    // Animators find it by name, so this must happen before AnimatorOn is called.
    void SetUp() override {
        ObstacleMotionsTest::SetUp();
        engine::AnimatorController controller;
        controller.name = "Tests/Traps";
        engine::AnimatorLayer layer;
        layer.defaultState = "Idle";
        for (const char* state : {"Idle", "Obstacle22", "Obs_BoxingHit", "BearTrapActive"}) {
            // The clips carry just a name and a length of 1 s. The tests ask which state is
            // playing and never look at an animated pose.
            engine::AnimationClip clip;
            clip.name = std::string("Tests/Traps/") + state;
            clip.length = 1.0f;
            engine::AnimationClipTable::Register(clip);
            layer.states.push_back({state, clip.name});
        }
        controller.layers.push_back(layer);
        engine::AnimatorControllerTable::Register(controller);
    }

    // Attaches the shared test controller. The animator belongs to the object, and the returned
    // pointer serves for asking about its states.
    engine::Animator* AnimatorOn(engine::GameObject& object) {
        auto* animator = object.AddComponent<engine::Animator>();
        animator->SetController("Tests/Traps");
        return animator;
    }

    // The next state counts as well, because a state entered through a blend is not yet the
    // current one while the blend runs.
    static bool Plays(const engine::Animator& animator, const char* state) {
        return animator.GetCurrentState().IsName(state) || animator.GetNextState().IsName(state);
    }

    // A box trigger of 1 unit that moves onto `where`.
    engine::GameObject* Toucher(const glm::vec3& from) {
        engine::GameObject* member = Create("Member");
        member->transform().SetPosition(from);
        // Contacts are filtered by tag: the fragile obstacle ignores a toucher whose tag has been
        // changed, as its test shows.
        member->SetTag(std::string(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG));
        auto* box = member->AddComponent<engine::BoxCollider>();
        box->size = {1, 1, 1};
        box->isTrigger = true;
        return member;
    }

    // Together with the toucher's 1 unit box, contact needs the centres to be within 1 + 0.5 = 1.5
    // units on an axis. Starting distances of 10, 20 or 30 are therefore well clear.
    static engine::BoxCollider* Trigger(engine::GameObject& object) {
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return box;
    }
};

TEST_F(ObstacleTrapsTest, AnimatedTrapsPlayTheirStateOnlyWhenTheButtonIsPressed) {
    engine::GameObject* door = Create("Obstacle22");
    auto* doorTrap = door->AddComponent<Obstacle22>();
    // The door trap is handed its animator through a field, whereas the boxing trap below receives
    // none from the test and has to use the one already on its object.
    doorTrap->anim = AnimatorOn(*door);
    engine::GameObject* boxing = Create("Boxing");
    engine::Animator* boxingAnimator = AnimatorOn(*boxing);
    auto* boxingTrap = boxing->AddComponent<Obstacle_Boxing>();
    // Half a second without a button press shows that neither trap starts by itself.
    StepFrames(20);
    EXPECT_FALSE(Plays(*doorTrap->anim, "Obstacle22"));
    EXPECT_FALSE(Plays(*boxingAnimator, "Obs_BoxingHit"));
    doorTrap->ChangeTrapStatus();
    boxingTrap->ChangeTrapStatus();
    // The states are read after a frame has passed, so that the animators have been updated since
    // the request.
    StepFrames(1);
    EXPECT_TRUE(Plays(*doorTrap->anim, "Obstacle22"));
    EXPECT_TRUE(Plays(*boxingAnimator, "Obs_BoxingHit"));
}

TEST_F(ObstacleTrapsTest, TheBearTrapSpringsOnceOnTheFirstContact) {
    engine::GameObject* trap = Create("BearTrap");
    engine::Animator* animator = AnimatorOn(*trap);
    // The animator sits on the parent, while the collider and the trap component sit on the jaws,
    // so the trap has to reach upwards to play its state.
    engine::GameObject* jaws = Create("Jaws", &trap->transform());
    engine::BoxCollider* collider = Trigger(*jaws);
    auto* bear = jaws->AddComponent<Obstacle31_BearTrap>();
    bear->ChangeTrapStatus();  // the button does nothing to it
    StepFrames(5);
    EXPECT_TRUE(Plays(*animator, "Idle"));
    engine::GameObject* member = Toucher({0, 0, 10});
    // Two frames apart from each other come first, so the move to the origin is a new contact and
    // not an overlap that existed from the start.
    StepFrames(2);
    member->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(Plays(*animator, "BearTrapActive"));
    // The first contact is expected to switch the collider off, which leaves the second approach
    // below nothing to touch.
    EXPECT_FALSE(collider->enabled());
    // Puts the animator back by hand. Without this the state from the first contact could still be
    // showing, and a second springing could not be told from it.
    animator->Play("Idle");
    // The member has to leave before it returns, since staying inside would not be a second
    // contact.
    member->transform().SetPosition({0, 0, 10});
    StepFrames(2);
    member->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(Plays(*animator, "Idle")) << "a second contact does nothing";
}

TEST_F(ObstacleTrapsTest, TheRollingBallRollsOnceAlongItsPath) {
    engine::GameObject* trap = Create("RollingBall");
    Trigger(*trap);
    auto* rolling = trap->AddComponent<Obstacle_RollingBall>();
    // One second is 40 frames, the unit for the waiting times below.
    rolling->duration = 1.0f;
    rolling->theBall = Create("Ball");
    // The path ends at the origin, which is also where the ball stands before it is set off.
    for (const glm::vec3& point : {glm::vec3(0, 5, 20), glm::vec3(0, 0, 10), glm::vec3(0, 0, 0)}) {
        engine::GameObject* node = Create("PathPoint");
        node->transform().SetPosition(point);
        rolling->tranPaths.emplace_back(node);
    }
    engine::GameObject* member = Toucher({0, 0, 30});
    // This wait is as long as the whole roll, so a ball that started without a contact would have
    // been seen moving or moved.
    StepFrames(40);
    EXPECT_EQ(rolling->theBall->transform().position(), glm::vec3(0.0f)) << "still before any contact";
    member->transform().SetPosition({0, 0, 0});
    // Since the ball starts and ends at the same place, its final position alone would not prove
    // that it rolled. The smallest distance to (0, 5, 20) shows that it went to the start of the
    // path.
    float nearestToStart = 1e9f;
    // Ninety frames are 2.25 s, more than twice the duration, and the distance is sampled after
    // each one so that a brief visit to the first point is not missed.
    for (int frame = 0; frame < 90; ++frame) {
        StepFrames(1);
        nearestToStart = std::min(
            nearestToStart, glm::length(rolling->theBall->transform().position() - glm::vec3(0, 5, 20)));
    }
    EXPECT_LT(nearestToStart, 0.05f) << "it first moves to the path's first point";
    EXPECT_NEAR(glm::length(rolling->theBall->transform().position()), 0.0f, 1e-2f) << "at the path's end";
    EXPECT_TRUE(rolling->triggered);
    // A path of three points leaves two entries in pos.
    ASSERT_EQ(rolling->pos.size(), 2u);

    // Moving the member out and back in makes a second contact, and the following 40 frames give a
    // second roll a full duration in which to show.
    member->transform().SetPosition({0, 0, 30});
    StepFrames(2);
    member->transform().SetPosition({0, 0, 0});
    StepFrames(40);
    EXPECT_NEAR(glm::length(rolling->theBall->transform().position()), 0.0f, 1e-2f)
        << "a second contact does nothing";
}

TEST_F(ObstacleTrapsTest, TheFragileObstacleIsFreedAfterHalfASecondAndKnockedAwayByAMember) {
    engine::GameObject* body = Create("FragileBody");
    auto* rig = body->AddComponent<engine::Rigidbody>();
    // With gravity off, the upward velocity checked at the end has to come from the knock, and the
    // freed body does not fall out of reach of the later touchers.
    rig->useGravity = false;
    rig->constraints = engine::RigidbodyConstraints::FreezeAll;
    // This box is the solid body; the sensor on the child carries a separate trigger box for
    // noticing contacts.
    body->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    engine::GameObject* sensor = Create("Sensor", &body->transform());
    Trigger(*sensor);
    auto* fragile = sensor->AddComponent<FragileObstacle>();
    fragile->rig = rig;
    // Nineteen frames are 0.475 s, just short of the half second. Two more make 0.525 s, so the
    // release is pinned to between these two checks.
    StepFrames(19);
    EXPECT_EQ(rig->constraints, engine::RigidbodyConstraints::FreezeAll);
    StepFrames(2);
    EXPECT_EQ(rig->constraints, engine::RigidbodyConstraints::None);

    engine::GameObject* other = Toucher({0, 0, 20});
    // Toucher sets the member's tag, so it is replaced here before the object moves into contact.
    other->SetTag("Untagged");
    other->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(sensor->activeSelf()) << "only a member's standard collider knocks it";
    // This one keeps the standard tag and is created already overlapping the sensor, which counts
    // as a contact without any approach.
    Toucher({0, 0, 0});
    StepFrames(2);
    // The sensor is switched off by the knock while the body stays and carries the velocity. Just
    // the direction of that velocity is checked, forwards and up, not its size.
    EXPECT_FALSE(sensor->activeSelf());
    EXPECT_GT(rig->velocity.z, 0.0f);
    EXPECT_GT(rig->velocity.y, 0.0f);
}

}  // namespace
