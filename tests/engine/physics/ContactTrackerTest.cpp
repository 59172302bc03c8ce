#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::GameObject;
using physics_test::Journal;

class ContactTrackerTest : public physics_test::PhysicsTest {};

TEST_F(ContactTrackerTest, TriggerPassingThroughGetsEnterThenStayEachStepThenExit) {
    GameObject* gate = At("gate", {0, 0, 0});
    AddBox(gate, glm::vec3(1.0f), true);
    Log(gate);
    GameObject* runner = At("runner", {-3, 0, 0});
    AddSphere(runner, 0.25f);
    Log(runner);

    const std::vector<std::pair<float, Journal>> path = {
        {-3.0f, {}},
        {-0.6f, {"gate.TriggerEnter(runner)", "runner.TriggerEnter(gate)"}},
        {0.0f, {"gate.TriggerStay(runner)", "runner.TriggerStay(gate)"}},
        {0.6f, {"gate.TriggerStay(runner)", "runner.TriggerStay(gate)"}},
        {3.0f, {"gate.TriggerExit(runner)", "runner.TriggerExit(gate)"}},
        {4.0f, {}},
    };
    for (const auto& [x, expected] : path) {
        runner->transform().SetPosition({x, 0, 0});
        StepFrames(1);
        EXPECT_EQ(Take(), expected) << "at x = " << x;
    }
}

TEST_F(ContactTrackerTest, CallbacksFollowCreationOrderOfColliders) {
    // Created in the order c, a, b; all three overlap each other.
    GameObject* c = At("c", {0.2f, 0, 0});
    AddSphere(c, 0.5f, true);
    Log(c);
    GameObject* a = At("a", {0, 0, 0});
    AddSphere(a, 0.5f, true);
    Log(a);
    GameObject* b = At("b", {-0.2f, 0, 0});
    AddSphere(b, 0.5f, true);
    Log(b);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"c.TriggerEnter(a)", "a.TriggerEnter(c)", "c.TriggerEnter(b)",
                               "b.TriggerEnter(c)", "a.TriggerEnter(b)", "b.TriggerEnter(a)"}));
}

TEST_F(ContactTrackerTest, ExitsOfAStepComeBeforeItsEnters) {
    GameObject* left = At("left", {-5, 0, 0});
    AddBox(left, glm::vec3(1.0f), true);
    GameObject* right = At("right", {5, 0, 0});
    AddBox(right, glm::vec3(1.0f), true);
    GameObject* runner = At("runner", {-5, 0, 0});
    AddSphere(runner, 0.25f);
    Log(runner);
    StepFrames(1);
    Take();
    runner->transform().SetPosition({5, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"runner.TriggerExit(left)", "runner.TriggerEnter(right)"}));
}

// How the second side of an overlapping pair leaves the world.
enum class Leaving { Disable, DeactivateObject, DeactivateParent, DestroyObject, DestroyCollider };

class LeaveTest : public ContactTrackerTest, public testing::WithParamInterface<Leaving> {};

TEST_P(LeaveTest, ExitIsDeliveredAtOnceAndNothingFollows) {
    GameObject* zone = At("zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    Log(zone);
    GameObject* holder = At("holder", {0, 0, 0});
    GameObject* member = At("member", {0, 0, 0}, &holder->transform());
    engine::SphereCollider* collider = AddSphere(member, 0.5f);
    Log(member);
    StepFrames(1);
    ASSERT_EQ(Take(), (Journal{"zone.TriggerEnter(member)", "member.TriggerEnter(zone)"}));

    switch (GetParam()) {
        case Leaving::Disable:
            collider->SetEnabled(false);
            break;
        case Leaving::DeactivateObject:
            member->SetActive(false);
            break;
        case Leaving::DeactivateParent:
            holder->SetActive(false);
            break;
        case Leaving::DestroyObject:
            engine::Destroy(member);
            break;
        case Leaving::DestroyCollider:
            engine::Destroy(collider);
            break;
    }
    // The other side hears the exit inside the call; the side that left hears nothing more.
    EXPECT_EQ(Take(), (Journal{"zone.TriggerExit(member)"}));
    StepFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene->System<engine::PhysicsWorld>().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         testing::Values(Leaving::Disable, Leaving::DeactivateObject,
                                         Leaving::DeactivateParent, Leaving::DestroyObject,
                                         Leaving::DestroyCollider));

TEST_F(ContactTrackerTest, ReenabledColliderEntersAgainAtTheNextStep) {
    GameObject* zone = At("zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    Log(zone);
    GameObject* member = At("member", {0, 0, 0});
    engine::SphereCollider* collider = AddSphere(member, 0.5f);
    StepFrames(1);
    collider->SetEnabled(false);
    StepFrames(1);
    Take();
    collider->SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"zone.TriggerEnter(member)"}));
}

TEST_F(ContactTrackerTest, ColliderDisabledInItsEnterGetsNoLaterCallbackOfTheStep) {
    // One member touches two deadly obstacles at once: only the first contact acts.
    GameObject* member = At("member", {0, 0, 0});
    engine::CapsuleCollider* hitBox = member->AddComponent<engine::CapsuleCollider>();
    hitBox->isTrigger = true;
    physics_test::ContactLog* handler = Log(member);
    handler->action = [&](const std::string& event) {
        if (event == "TriggerEnter") hitBox->SetEnabled(false);
    };
    Log(member);  // a second component of the member, after the handler
    GameObject* first = At("first", {0.3f, 0, 0});
    AddBox(first);
    Log(first);
    GameObject* second = At("second", {-0.3f, 0, 0});
    AddBox(second);
    Log(second);

    StepFrames(1);
    // The member's second component, the first obstacle's side and the second obstacle's pair are
    // all skipped; the first obstacle never heard the enter, so it hears no exit either.
    EXPECT_EQ(Take(), (Journal{"member.TriggerEnter(first)"}));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTrackerTest, DestroyingTheOtherSideInsideACallbackEndsThePair) {
    GameObject* trap = At("trap", {0, 0, 0});
    AddBox(trap, glm::vec3(2.0f), true);
    physics_test::ContactLog* trapLog = Log(trap);
    GameObject* victim = At("victim", {0, 0, 0});
    engine::SphereCollider* victimCollider = AddSphere(victim);
    Log(victim);
    GameObject* bystander = At("bystander", {0.5f, 0, 0});
    AddSphere(bystander);
    Log(bystander);
    trapLog->action = [&](const std::string& event) {
        if (event == "TriggerEnter" && victimCollider->IsAlive()) engine::Destroy(victim);
    };
    StepFrames(1);
    // The victim's own enter is skipped; the trap hears the exit at once; the bystander's pairs go on.
    EXPECT_EQ(Take(), (Journal{"trap.TriggerEnter(victim)", "trap.TriggerExit(victim)",
                               "trap.TriggerEnter(bystander)", "bystander.TriggerEnter(trap)"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"trap.TriggerStay(bystander)", "bystander.TriggerStay(trap)"}));
}

TEST_F(ContactTrackerTest, BodyObjectHearsTheContactsOfItsChildColliders) {
    GameObject* crowd = At("crowd", {0, 0, 0});
    auto* body = crowd->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    Log(crowd);
    GameObject* member = At("member", {0, 0, 0}, &crowd->transform());
    AddSphere(member, 0.5f, true);
    Log(member);
    GameObject* pad = At("pad", {0.5f, 0, 0});
    AddBox(pad);
    Log(pad);
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"member.TriggerEnter(pad)", "crowd.TriggerEnter(pad)", "pad.TriggerEnter(member)"}));
}

TEST_F(ContactTrackerTest, CollisionNamesTheOtherColliderAndItsBodyObject) {
    engine::Physics::SetGravity(glm::vec3(0.0f));
    GameObject* crate = At("crate", {0, 0.9f, 0});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->velocity = {0, -2, 0};
    physics_test::ContactLog* crateLog = Log(crate);
    GameObject* shell = At("shell", {0, 0.9f, 0}, &crate->transform());
    engine::BoxCollider* shellBox = AddBox(shell);
    GameObject* ground = At("ground", {0, 0, 0});
    engine::BoxCollider* groundBox = AddBox(ground, {10, 1, 10});
    physics_test::ContactLog* groundLog = Log(ground);

    StepFrames(1);
    ASSERT_EQ(Take(), (Journal{"crate.CollisionEnter(ground)", "ground.CollisionEnter(shell)"}));
    const engine::Collision& seenByCrate = crateLog->lastCollision;
    EXPECT_EQ(seenByCrate.collider, groundBox);
    EXPECT_EQ(seenByCrate.gameObject, ground);
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    ASSERT_FALSE(seenByCrate.contacts.empty());
    EXPECT_GT(seenByCrate.contacts[0].normal.y, 0.99f);  // pushes the crate up, out of the ground
    const engine::Collision& seenByGround = groundLog->lastCollision;
    EXPECT_EQ(seenByGround.collider, shellBox);
    EXPECT_EQ(seenByGround.gameObject, crate);
    EXPECT_EQ(seenByGround.rigidbody, body);
    ASSERT_FALSE(seenByGround.contacts.empty());
    EXPECT_LT(seenByGround.contacts[0].normal.y, -0.99f);
}

TEST_F(ContactTrackerTest, SwitchingTriggerFlagTurnsTheContactIntoTheOtherKind) {
    engine::Physics::SetGravity(glm::vec3(0.0f));
    GameObject* ball = At("ball", {0, 0, 0});
    ball->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezePosition;
    engine::SphereCollider* sphere = AddSphere(ball, 0.5f, true);
    Log(ball);
    GameObject* wall = At("wall", {0.6f, 0, 0});
    AddBox(wall);
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ball.TriggerEnter(wall)"}));
    sphere->isTrigger = false;
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"ball.TriggerExit(wall)", "ball.CollisionEnter(wall)"}));
}

}  // namespace

namespace {

TEST_F(ContactTrackerTest, SceneTeardownSendsNoExits) {
    GameObject* gate = At("gate", {0, 0, 0});
    AddBox(gate, glm::vec3(1.0f), true);
    Log(gate);
    GameObject* runner = At("runner", {0, 0, 0});
    AddSphere(runner, 0.25f);
    Log(runner);
    StepFrames(1);
    EXPECT_EQ(Take().size(), 2u);
    scene.reset();
    EXPECT_TRUE(Take().empty());
}

// A component that hears only stays, beside one that hears nothing: each hook reaches exactly the
// components that have it, step after step, whatever the other components of the object lack.
class StayOnly final : public engine::Component {
public:
    explicit StayOnly(Journal& journal) : journal(journal) {}
    void OnTriggerStay(engine::Collider& other) override {
        journal.push_back("stay(" + other.gameObject().name() + ")");
    }
    Journal& journal;
};
class Silent final : public engine::Component {};

TEST_F(ContactTrackerTest, EachHookReachesTheComponentsThatHaveIt) {
    GameObject* gate = At("gate", {0, 0, 0});
    AddBox(gate, glm::vec3(1.0f), true);
    gate->AddComponent<Silent>();
    gate->AddComponent<StayOnly>(journal);
    Log(gate);
    GameObject* runner = At("runner", {0, 0, 0});
    AddSphere(runner, 0.25f);
    StepFrames(3);
    EXPECT_EQ(Take(), (Journal{"gate.TriggerEnter(runner)", "stay(runner)", "gate.TriggerStay(runner)",
                               "stay(runner)", "gate.TriggerStay(runner)"}));
    runner->transform().SetPosition({3, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"gate.TriggerExit(runner)"}));
}

}  // namespace

namespace {

// Three colliders overlapping a zone, created zone, first, middle, last.
class CrowdedZoneTest : public ContactTrackerTest {
protected:
    void SetUp() override {
        ContactTrackerTest::SetUp();
        zone = At("zone", {0, 0, 0});
        AddBox(zone, glm::vec3(4.0f), true);
        zoneLog = Log(zone);
        for (GameObject*& go : members) {
            go = At(members[0] ? (members[1] ? "last" : "middle") : "first", {0, 0, 0});
            colliders.push_back(AddSphere(go, 0.25f));
            Log(go);
        }
        StepFrames(1);
        ASSERT_EQ(Take().size(), 6u);
    }
    engine::PhysicsWorld& world() { return scene->System<engine::PhysicsWorld>(); }
    // Runs `act` once, inside the zone's first stay from the next step on.
    void OnFirstStay(std::function<void()> act) {
        zoneLog->action = [act = std::move(act), done = false](const std::string& event) mutable {
            if (event != "TriggerStay" || done) return;
            done = true;
            act();
        };
    }

    GameObject* zone = nullptr;
    physics_test::ContactLog* zoneLog = nullptr;
    GameObject* members[3] = {};
    std::vector<engine::SphereCollider*> colliders;
};

TEST_F(CrowdedZoneTest, ColliderLeavingInAnotherPairsStayMissesItsOwnStayOnly) {
    OnFirstStay([&] { colliders[2]->SetEnabled(false); });
    StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"zone.TriggerStay(first)", "zone.TriggerExit(last)", "first.TriggerStay(zone)",
                               "zone.TriggerStay(middle)", "middle.TriggerStay(zone)"}));
    EXPECT_EQ(world().contactCount(), 2u);
    colliders[2]->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)", "zone.TriggerEnter(last)", "last.TriggerEnter(zone)"}));
}

TEST_F(CrowdedZoneTest, StepRunFromACallbackIsSeenByTheRestOfTheOuterStep) {
    // Inside the first stay, the last member walks off and a step runs: it exits the last member's
    // contact, which the outer step then no longer has, and a member that leaves afterwards still
    // hears nothing more.
    OnFirstStay([&] {
        members[2]->transform().SetPosition({10, 0, 0});
        world().Step(kStep);
        colliders[1]->SetEnabled(false);
    });
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "zone.TriggerExit(last)", "last.TriggerExit(zone)",
                       "zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)", "zone.TriggerExit(middle)", "first.TriggerStay(zone)"}));
    EXPECT_EQ(world().contactCount(), 1u);
    members[2]->transform().SetPosition({0, 0, 0});
    colliders[1]->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerEnter(middle)",
                       "middle.TriggerEnter(zone)", "zone.TriggerEnter(last)", "last.TriggerEnter(zone)"}));
    EXPECT_EQ(world().contactCount(), 3u);
}

TEST_F(CrowdedZoneTest, PairExitedByAStepRunFromACallbackHearsNoLaterStay) {
    OnFirstStay([&] {
        members[2]->transform().SetPosition({10, 0, 0});
        world().Step(kStep);
    });
    StepFrames(1);
    // The outer step found the last member still in; the nested one exited it first.
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "zone.TriggerExit(last)", "last.TriggerExit(zone)",
                       "zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)"}));
    EXPECT_EQ(world().contactCount(), 2u);
}

TEST_F(CrowdedZoneTest, PairEnteredByAStepRunFromACallbackIsNotEnteredAgain) {
    members[2]->transform().SetPosition({10, 0, 0});
    StepFrames(1);
    Take();
    members[2]->transform().SetPosition({0, 0, 0});
    OnFirstStay([&] { world().Step(kStep); });
    StepFrames(1);
    // Both steps found the last member entering; the nested one entered it first.
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "zone.TriggerStay(first)", "first.TriggerStay(zone)",
                       "zone.TriggerStay(middle)", "middle.TriggerStay(zone)", "zone.TriggerEnter(last)",
                       "last.TriggerEnter(zone)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)"}));
    EXPECT_EQ(world().contactCount(), 3u);
    StepFrames(1);
    EXPECT_EQ(Take().size(), 6u);
}

TEST_F(CrowdedZoneTest, ColliderWithoutContactsLeavesSilently) {
    GameObject* outsider = At("outsider", {10, 0, 0});
    engine::SphereCollider* collider = AddSphere(outsider, 0.25f);
    Log(outsider);
    StepFrames(1);
    Take();
    // Hidden and shown again between steps, and within one step's callbacks.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    zoneLog->action = [&](const std::string&) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    };
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "middle.TriggerStay(zone)", "zone.TriggerStay(last)", "last.TriggerStay(zone)"}));
    EXPECT_EQ(world().contactCount(), 3u);
}

TEST_F(CrowdedZoneTest, HandlersAddedOrDestroyedReachTheNextStep) {
    // An object with only its collider: its hooks are found missing, then a handler added inside
    // a callback hears the object's later pairs, and none once destroyed.
    GameObject* bare = At("bare", {0, 0, 0});
    AddSphere(bare, 0.25f);
    StepFrames(2);
    Take();
    physics_test::ContactLog* late = nullptr;
    zoneLog->action = [&](const std::string& event) {
        if (event == "TriggerStay" && !late) late = Log(bare);
    };
    StepFrames(1);
    // Added in the zone's first stay, before the bare object's pair came up.
    Journal seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "bare.TriggerStay(zone)"), 1);
    StepFrames(1);
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "bare.TriggerStay(zone)"), 1);
    zoneLog->action = [&](const std::string& event) {
        if (event == "TriggerStay" && late) engine::Destroy(std::exchange(late, nullptr));
    };
    StepFrames(2);
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "bare.TriggerStay(zone)"), 0);
    bare->AddComponent<StayOnly>(journal);
    StepFrames(1);
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "stay(zone)"), 1);
}

}  // namespace

namespace {

TEST_F(ContactTrackerTest, ManyPairsOfOneStepComeInCreationOrder) {
    // Thirteen overlapping triggers make more pairs than a handful, created with far-off colliders
    // between them so that their creation serials differ in more than their lowest byte; the
    // positions run against creation order.
    constexpr int kMembers = 13;
    std::vector<std::string> names;
    for (int i = 0; i < kMembers; ++i) {
        for (int k = 0; k < 40 * i; ++k)
            AddSphere(At("far", {1000.0f + 3.0f * static_cast<float>(k), 0, 100.0f * static_cast<float>(i)}));
        names.push_back("m" + std::to_string(i));
        GameObject* member = At(names.back().c_str(), {0.01f * static_cast<float>(kMembers - i), 0, 0});
        AddSphere(member, 0.5f, true);
        Log(member);
    }
    StepFrames(1);
    Journal expected;
    for (int a = 0; a < kMembers; ++a) {
        for (int b = a + 1; b < kMembers; ++b) {
            expected.push_back(names[a] + ".TriggerEnter(" + names[b] + ")");
            expected.push_back(names[b] + ".TriggerEnter(" + names[a] + ")");
        }
    }
    EXPECT_EQ(Take(), expected);
}

}  // namespace

namespace {

TEST_F(CrowdedZoneTest, DisabledHandlersHearContactsAndDestroyedOnesDoNot) {
    // The first member's handler is switched off, the middle one's destroyed, inside the zone's
    // first stay: the switched-off one still hears its stay, the destroyed one nothing more.
    auto* firstLog = members[0]->GetComponent<physics_test::ContactLog>();
    auto* middleLog = members[1]->GetComponent<physics_test::ContactLog>();
    OnFirstStay([&] {
        firstLog->SetEnabled(false);
        engine::Destroy(middleLog);
    });
    StepFrames(1);
    EXPECT_EQ(Take(),
              (Journal{"zone.TriggerStay(first)", "first.TriggerStay(zone)", "zone.TriggerStay(middle)",
                       "zone.TriggerStay(last)", "last.TriggerStay(zone)"}));
}

}  // namespace
