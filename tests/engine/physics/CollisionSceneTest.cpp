#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::GameObject;
using engine::Physics;
using physics_test::Journal;

class CollisionSceneTest : public physics_test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetGravity(glm::vec3(0.0f));
    }
};

enum class Body { None, Kinematic, Dynamic };

struct PairCase {
    const char* name;
    bool aTrigger;
    Body aBody;
    bool bTrigger;
    Body bBody;
    const char* expected;  // the event the first side hears in the first step, or "" for none
};

class PairRuleTest : public CollisionSceneTest, public testing::WithParamInterface<PairCase> {
protected:
    GameObject* Side(const char* name, float x, bool trigger, Body body) {
        GameObject* go = At(name, {x, 0, 0});
        if (body != Body::None) {
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->isKinematic = body == Body::Kinematic;
        }
        AddSphere(go, 0.5f, trigger);
        Log(go);
        return go;
    }
};

TEST_P(PairRuleTest, FirstStepReportsTheRuleOfThePair) {
    const PairCase& c = GetParam();
    Side("a", 0.0f, c.aTrigger, c.aBody);
    Side("b", 0.6f, c.bTrigger, c.bBody);
    StepFrames(1);
    const Journal seen = Take();
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(seen.empty()) << seen.front();
    } else {
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], std::string("a.") + c.expected + "(b)");
        EXPECT_EQ(seen[1], std::string("b.") + c.expected + "(a)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PairRuleTest,
    testing::Values(
        PairCase{"StaticSolids", false, Body::None, false, Body::None, ""},
        PairCase{"StaticTriggerAndStaticSolid", true, Body::None, false, Body::None, "TriggerEnter"},
        PairCase{"TwoStaticTriggers", true, Body::None, true, Body::None, "TriggerEnter"},
        PairCase{"DynamicTriggerAndStaticSolid", true, Body::Dynamic, false, Body::None, "TriggerEnter"},
        PairCase{"DynamicAndStatic", false, Body::Dynamic, false, Body::None, "CollisionEnter"},
        PairCase{"StaticAndDynamic", false, Body::None, false, Body::Dynamic, "CollisionEnter"},
        PairCase{"KinematicAndStatic", false, Body::Kinematic, false, Body::None, ""},
        PairCase{"TwoKinematic", false, Body::Kinematic, false, Body::Kinematic, ""},
        PairCase{"KinematicAndDynamic", false, Body::Kinematic, false, Body::Dynamic, "CollisionEnter"},
        PairCase{"TwoDynamic", false, Body::Dynamic, false, Body::Dynamic, "CollisionEnter"}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(CollisionSceneTest, CollidersOfOneObjectOrOneBodyNeverPair) {
    GameObject* crowd = At("crowd", {0, 0, 0});
    crowd->AddComponent<engine::Rigidbody>()->isKinematic = true;
    GameObject* left = At("left", {0, 0, 0}, &crowd->transform());
    AddSphere(left, 0.5f, true);
    Log(left);
    GameObject* right = At("right", {0.3f, 0, 0}, &crowd->transform());
    AddSphere(right, 0.5f, true);
    Log(right);
    GameObject* single = At("single", {5, 0, 0});
    AddSphere(single, 0.5f, true);
    AddBox(single);
    Log(single);
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(CollisionSceneTest, NearMissIsNoContactButTouchingIs) {
    GameObject* a = At("a", {0, 0, 0});
    AddSphere(a, 0.5f, true);
    Log(a);
    GameObject* b = At("b", {1.01f, 0, 0});
    AddSphere(b, 0.5f);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    b->transform().SetPosition({0.999f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.TriggerEnter(b)"}));
}

TEST_F(CollisionSceneTest, LayerMatrixBlocksPairsAndIsReadEveryStep) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* gatherer = At("gatherer", {0, 0, 0});
    gatherer->SetLayer(8);
    AddSphere(gatherer, 0.5f, true);
    Log(gatherer);
    GameObject* soldier = At("soldier", {0.5f, 0, 0});
    soldier->SetLayer(9);
    AddSphere(soldier, 0.5f);
    StepFrames(2);
    EXPECT_TRUE(Take().empty());

    // The pair already overlaps: becoming eligible by a layer change is an enter.
    soldier->SetLayer(10);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"gatherer.TriggerEnter(soldier)"}));
    // Back on a blocked layer: the pair ends with an exit.
    soldier->SetLayer(9);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"gatherer.TriggerExit(soldier)"}));
    // A matrix change acts from the next step on.
    Physics::SetLayerCollision(8, 9, true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"gatherer.TriggerEnter(soldier)"}));
}

struct ProbeCase {
    glm::vec3 offset;  // from the parent's origin
    bool touches;
};

// A box stretched four times along its local x, under a parent turned by yaw 90 (local x becomes
// world −z), with a local centre offset: world extents 0.5 in x and y, 2 in z around (10, 0, −1).
class RotatedScaledBoxTest : public CollisionSceneTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(RotatedScaledBoxTest, SphereTouchesOnlyWhereTheBoxIs) {
    GameObject* pivot = At("pivot", {10, 0, 0});
    pivot->transform().SetEulerAngles({0, 90, 0});
    GameObject* beam = At("beam", {10, 0, 0}, &pivot->transform());
    beam->transform().SetLocalScale({4, 1, 1});
    engine::BoxCollider* box = AddBox(beam, glm::vec3(1.0f), true);
    box->center = {0.25f, 0, 0};
    Log(beam);
    GameObject* probe = At("probe", glm::vec3(10, 0, 0) + GetParam().offset);
    AddSphere(probe, 0.1f);
    StepFrames(1);
    const Journal expected = GetParam().touches ? Journal{"beam.TriggerEnter(probe)"} : Journal{};
    EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Probes, RotatedScaledBoxTest,
                         testing::Values(ProbeCase{{0, 0, -2.95f}, true},    // near the far end
                                         ProbeCase{{0, 0, 0.95f}, true},     // near the near end
                                         ProbeCase{{0, 0, 1.2f}, false},     // past the near end
                                         ProbeCase{{0, 0, -3.2f}, false},    // past the far end
                                         ProbeCase{{0.55f, 0, -1}, true},    // grazing the side
                                         ProbeCase{{0.7f, 0, -1}, false},    // beside it
                                         ProbeCase{{1.5f, 0, 0}, false},     // where an unturned box would be
                                         ProbeCase{{0, 0.7f, -1}, false}));  // above it

}  // namespace

namespace {

// Colliders are searched per layer: a moving collider meets exactly the layers the matrix lets it
// touch, after a layer change and after a matrix change too, whichever side moves.
TEST_F(CollisionSceneTest, MovingCollidersMeetExactlyTheLayersTheyTouch) {
    Physics::IgnoreLayerCollision(9, 9);
    Physics::IgnoreLayerCollision(12, 9);
    const auto post = [&](const char* name, float x, int layer) {
        GameObject* go = At(name, {x, 0, 0});
        go->SetLayer(layer);
        AddBox(go);
        return go;
    };
    post("wall", 5, 11);
    GameObject* mate = post("mate", 10, 9);
    post("guard", 15, 12);
    GameObject* runner = At("runner", {0, 0, 0});
    runner->SetLayer(9);
    AddSphere(runner, 0.5f, true);
    Log(runner);
    const auto enters = [&] {
        Journal entered;
        for (const std::string& event : Take())
            if (event.find("Enter") != std::string::npos) entered.push_back(event);
        return entered;
    };
    const auto run = [&](GameObject* go, float from, float to) {
        const float step = from < to ? 0.5f : -0.5f;
        for (float x = from; step > 0 ? x <= to : x >= to; x += step) {
            go->transform().SetPosition({x, 0, 0});
            StepFrames(1);
        }
    };
    run(runner, 0, 20);
    EXPECT_EQ(enters(), (Journal{"runner.TriggerEnter(wall)"}));
    runner->SetLayer(12);
    run(runner, 20, 0);
    EXPECT_EQ(enters(), (Journal{"runner.TriggerEnter(guard)", "runner.TriggerEnter(wall)"}));
    Physics::SetLayerCollision(12, 9, true);
    run(runner, 0, 20);
    EXPECT_EQ(enters(), (Journal{"runner.TriggerEnter(wall)", "runner.TriggerEnter(mate)",
                                 "runner.TriggerEnter(guard)"}));
    // The resting side moves into the runner now.
    run(mate, 10, 20);
    EXPECT_EQ(enters(), (Journal{"runner.TriggerEnter(mate)"}));
}

// A pooled object hidden and shown again between two steps: the exit comes at the hide, and the
// next step finds the pair afresh, as an enter, wherever the object came back.
TEST_F(CollisionSceneTest, ColliderHiddenAndShownWithinAStepEntersAgain) {
    GameObject* target = At("target", {0, 0, 0});
    AddBox(target, glm::vec3(2.0f), true);
    Log(target);
    GameObject* bullet = At("bullet", {0, 0, 0});
    AddSphere(bullet, 0.2f);
    GameObject* other = At("other", {10, 0, 0});
    AddBox(other, glm::vec3(2.0f), true);
    Log(other);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"target.TriggerEnter(bullet)"}));

    bullet->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"target.TriggerExit(bullet)"}));
    bullet->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"target.TriggerEnter(bullet)"}));

    // Hidden for a step (its pairs are dropped), then shown where it was.
    bullet->transform().SetPosition({0.05f, 0, 0});
    StepFrames(1);
    bullet->SetActive(false);
    StepFrames(1);
    bullet->SetActive(true);
    Take();
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"target.TriggerEnter(bullet)"}));

    bullet->SetActive(false);
    bullet->transform().SetPosition({10, 0, 0});
    bullet->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"target.TriggerExit(bullet)", "other.TriggerEnter(bullet)"}));
}

TEST_F(CollisionSceneTest, HiddenColliderIsInNoQueryUntilShown) {
    GameObject* box = At("box", {0, 0, 5});
    AddBox(box);
    auto& world = scene->System<engine::PhysicsWorld>();
    const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(Physics::Raycast(ray));
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
    EXPECT_EQ(world.colliderCount(), 0u);
    box->transform().SetPosition({0, 0, 8});
    box->SetActive(true);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_EQ(world.colliderCount(), 1u);
}

// Two colliders that stay where they are keep their pair step after step, and any change to
// either side (a move, a new size, a trigger flag) is seen at the next step.
TEST_F(CollisionSceneTest, RestingPairsReportEveryStepAndSeeEveryChange) {
    GameObject* ground = At("ground", {0, 0, 0});
    AddBox(ground, {10, 1, 10});
    Log(ground);
    GameObject* pad = At("pad", {0, 1, 0});
    engine::BoxCollider* padBox = AddBox(pad, {1, 1, 1}, true);
    StepFrames(3);
    EXPECT_EQ(Take(),
              (Journal{"ground.TriggerEnter(pad)", "ground.TriggerStay(pad)", "ground.TriggerStay(pad)"}));
    padBox->size = {1, 0.5f, 1};  // the pad no longer reaches the ground's top at y 0.5
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerExit(pad)"}));
    padBox->size = {1, 1, 1};
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerEnter(pad)"}));
    padBox->isTrigger = false;  // two solid static colliders make no contact
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerExit(pad)"}));
    padBox->isTrigger = true;
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerEnter(pad)"}));
    pad->transform().SetPosition({0, 1.02f, 0});  // lifted clear, still within the broadphase's margin
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerExit(pad)"}));
}

// A pair that moves apart stays in the broadphase while its grown bounds still meet: it exits once,
// stays quiet while it rests apart, and enters again when it comes back.
TEST_F(CollisionSceneTest, PairApartWithinGrownBoundsExitsOnceAndEntersAgain) {
    GameObject* ground = At("ground", {0, 0, 0});
    AddBox(ground, {10, 1, 10});
    Log(ground);
    GameObject* ball = At("ball", {0, 0.9f, 0});
    AddSphere(ball, 0.5f, true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerEnter(ball)"}));
    ball->transform().SetPosition({0, 1.3f, 0});  // 0.3 clear of the ground's top
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerExit(ball)"}));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    ball->transform().SetPosition({0, 1.0f, 0});  // resting on the top
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ground.TriggerEnter(ball)"}));
}

// A rod (a trigger capsule of radius 0.5 and height 3 at the origin) beside a post, a box spanning
// x 0.7 to 1.7 that the rod reaches only while it lies along x.
class RodTest : public CollisionSceneTest {
protected:
    void SetUp() override {
        CollisionSceneTest::SetUp();
        GameObject* post = At("post", {1.2f, 0, 0});
        AddBox(post, {1, 1, 1});
        Log(post);
        rod = At("rod", {0, 0, 0});
        capsule = rod->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 0.5f;
        capsule->height = 3.0f;
    }
    // Steps once: the post hears `heard` ("" for nothing), and a ray down at x -1 meets the rod
    // when it reaches out that far.
    void StepAndExpect(const char* heard, bool reachesOut) {
        StepFrames(1);
        const Journal seen = Take();
        if (std::string(heard).empty()) {
            EXPECT_TRUE(seen.empty()) << seen.front();
        } else {
            EXPECT_EQ(seen, (Journal{heard}));
        }
        EXPECT_EQ(Physics::Raycast(engine::Ray{{-1.0f, 5, 0}, {0, -1, 0}}, nullptr, 10.0f, ~0u, true),
                  reachesOut);
    }
    GameObject* rod = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
};

// A capsule that becomes a sphere (too short for a straight part), turns its axis and grows again
// gets a shape of another class each time: contacts and queries follow each one.
TEST_F(RodTest, CapsuleChangingShapeClassIsSeenEveryStep) {
    struct Change {
        float height;
        int direction;
        const char* heard;
        bool reachesOut;
    };
    const Change changes[] = {
        {3.0f, 0, "post.TriggerEnter(rod)", true},  // along x, reaching x 1.5
        {0.8f, 0, "post.TriggerExit(rod)", false},  // a sphere of radius 0.5
        {3.0f, 1, "", false},                       // a capsule along y
        {3.0f, 0, "post.TriggerEnter(rod)", true},  // along x again
        {3.0f, 2, "post.TriggerExit(rod)", false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(testing::Message() << "height " << change.height << " direction " << change.direction);
        capsule->height = change.height;
        capsule->direction = change.direction;
        StepAndExpect(change.heard, change.reachesOut);
    }
}

// A capsule turned about its own axis where it stands is the same shape; turned off its axis it
// reaches elsewhere. Contacts and queries follow each turn, for a rod standing up and lying down.
TEST_F(RodTest, CapsuleTurnedAboutItsAxisIsTheSameShapeAndTiltedIsNot) {
    struct Turn {
        glm::vec3 degrees;  // the rod's world Euler angles
        const char* heard;
        bool reachesOut;
    };
    const Turn turns[] = {
        {{0, 0, 0}, "", false},
        {{0, 90, 0}, "", false},  // about its own axis
        {{0, 37, 0}, "", false},
        {{0, 0, 90}, "post.TriggerEnter(rod)", true},  // lying along x, reaching x 1.5
        {{90, 0, 90}, "post.TriggerStay(rod)", true},  // about its own axis, now x
        {{45, 0, 90}, "post.TriggerStay(rod)", true},
        {{0, 0, 0}, "post.TriggerExit(rod)", false},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message()
                     << "turned to " << turn.degrees.x << " " << turn.degrees.y << " " << turn.degrees.z);
        rod->transform().SetEulerAngles(turn.degrees);
        StepAndExpect(turn.heard, turn.reachesOut);
    }
}

// New colliders join the broadphase together before the next step or query: a long row laid in
// one frame is seen by queries at once and meets a crate in the order of the row, and colliders
// hidden, shown or destroyed before they joined behave as if they had joined at once.
TEST_F(CollisionSceneTest, CollidersAddedInOneFrameAreSeenAtOnceAndMeetAsBefore) {
    std::vector<GameObject*> row;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "tile" + std::to_string(i);
        row.push_back(At(name.c_str(), {0, 0, static_cast<float>(i)}));
        AddBox(row.back(), {1, 1, 1}, true);
    }
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 5, 120.2f}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "tile120");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 60.5f}, 0.1f).size(), 2u);

    GameObject* crate = At("crate", {0, 0.9f, 99.5f});
    AddBox(crate, {0.4f, 1, 2.2f});  // over tiles 98 to 101
    Log(crate);
    GameObject* gone = At("gone", {0, 0, 99.5f});
    AddSphere(gone, 0.5f, true);
    Log(gone);
    scene->Destroy(gone);
    row[100]->SetActive(false);
    row[99]->SetActive(false);
    row[99]->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"crate.TriggerEnter(tile98)", "crate.TriggerEnter(tile99)",
                               "crate.TriggerEnter(tile101)"}));
    row[100]->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"crate.TriggerStay(tile98)", "crate.TriggerStay(tile99)",
                               "crate.TriggerEnter(tile100)", "crate.TriggerStay(tile101)"}));
}

// Colliders that stood still for many steps still see, at the next step, every change that makes
// them meet: one reached through the parent alone, the centre, the size, the trigger flag, the
// layer, a layer matrix changed while the collider was hidden, and a collider hidden, moved and
// shown again within one frame.
using ProbeChange = std::function<void(GameObject& holder, engine::SphereCollider& probe)>;
struct QuietChangeCase {
    const char* name;
    ProbeChange prepare;  // before the quiet steps
    ProbeChange change;   // after them
};

class QuietColliderTest : public CollisionSceneTest, public testing::WithParamInterface<QuietChangeCase> {};

TEST_P(QuietColliderTest, SeesAChangeAfterManyQuietSteps) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* target = At("target", {0, 0, 0});
    AddBox(target, {1, 1, 1});
    target->SetLayer(8);
    Log(target);
    GameObject* holder = At("holder", {0, 0, 3});
    GameObject* probeObject = At("probe", {0, 0, 3}, &holder->transform());
    engine::SphereCollider* probe = AddSphere(probeObject, 0.5f, true);
    if (GetParam().prepare) GetParam().prepare(*holder, *probe);
    StepFrames(20);
    ASSERT_TRUE(Take().empty());
    GetParam().change(*holder, *probe);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"target.TriggerEnter(probe)"}));
}

void MoveIn(GameObject& holder, engine::SphereCollider&) {
    holder.transform().SetPosition({0, 0, 0.8f});
}

void MoveInOnIgnoredLayer(GameObject& holder, engine::SphereCollider& probe) {
    probe.gameObject().SetLayer(9);
    MoveIn(holder, probe);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QuietColliderTest,
    testing::Values(
        QuietChangeCase{"ParentMoved", nullptr, MoveIn},
        QuietChangeCase{"CentreMoved", nullptr,
                        [](GameObject&, engine::SphereCollider& probe) {
                            probe.center = {0, 0, -2.2f};
                        }},
        QuietChangeCase{"RadiusGrown", nullptr,
                        [](GameObject&, engine::SphereCollider& probe) { probe.radius = 2.6f; }},
        // Two solid static colliders make no contact until one is a trigger.
        QuietChangeCase{"TriggerFlagSet",
                        [](GameObject& holder, engine::SphereCollider& probe) {
                            probe.isTrigger = false;
                            MoveIn(holder, probe);
                        },
                        [](GameObject&, engine::SphereCollider& probe) { probe.isTrigger = true; }},
        QuietChangeCase{"LayerChanged", MoveInOnIgnoredLayer,
                        [](GameObject&, engine::SphereCollider& probe) { probe.gameObject().SetLayer(10); }},
        QuietChangeCase{"MatrixChangedWhileHidden", MoveInOnIgnoredLayer,
                        [](GameObject&, engine::SphereCollider& probe) {
                            auto& world = probe.scene().System<engine::PhysicsWorld>();
                            probe.SetEnabled(false);
                            world.Step(0.02f);
                            Physics::IgnoreLayerCollision(8, 9, false);
                            world.Step(0.02f);
                            probe.SetEnabled(true);
                        }},
        QuietChangeCase{"HiddenMovedAndShownInOneFrame", nullptr,
                        [](GameObject& holder, engine::SphereCollider& probe) {
                            probe.SetEnabled(false);
                            MoveIn(holder, probe);
                            probe.SetEnabled(true);
                        }}),
    [](const testing::TestParamInfo<QuietChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
