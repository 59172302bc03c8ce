/*
 * Checks how transforms turn, nest, cache their world pose and order their children. The tests
 * build small hierarchies, change local or world values and read the result back. Plain geometry
 * is compared within a tolerance, while two routes that must agree exactly are compared byte by
 * byte. In the cache tests the order of calls matters: a read fills the cached pose, and the next
 * change to the object or an ancestor must make it stale. The change count lets a test see that
 * without reading the pose.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using glm::vec3;

// Compares each component on its own, with room for float rounding. Used on angles it treats 0 and
// 360 as far apart, so expected angles must already be in the range the getter returns.
void ExpectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// TurnedBody makes new objects on each call, so two calls with the same flag give separate bodies
// with the same starting values.
class TransformTest : public testing_support::EngineTest {
protected:
    // A body under turned and scaled (one axis mirrored) parents, or one at the top, turned too.
    engine::Transform& TurnedBody(bool parented) {
        if (!parented) {
            GameObject* top = Create("top");
            top->transform().SetPosition({2, 0, -3});
            top->transform().SetLocalEulerAngles({5, -120, 0});
            return top->transform();
        }
        // Uneven scales, with one axis mirrored on each of two levels, make converting between
        // world and local rotation hard enough to show differences in rounding or sign.
        GameObject* root = Create("root");
        root->transform().SetLocalScale({1.5f, -2.0f, 0.75f});
        root->transform().SetLocalEulerAngles({10, 33, -7});
        GameObject* middle = Create("middle", &root->transform());
        middle->transform().SetLocalPosition({0.3f, -1.1f, 2.7f});
        middle->transform().SetLocalEulerAngles({-40, 5, 80});
        middle->transform().SetLocalScale({0.5f, 3.0f, -1.0f});
        GameObject* child = Create("child", &middle->transform());
        child->transform().SetLocalPosition({1.25f, 0.5f, -0.125f});
        child->transform().SetLocalEulerAngles({0, 71, 12});
        return child->transform();
    }
};

// Angles in degrees, with pitch in x, yaw in y and roll in z, and the world directions the three
// local axes must then point in.
struct EulerCase {
    vec3 euler;
    vec3 forward;
    vec3 right;
    vec3 up;
};

TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
    const EulerCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // yaw 90 turns forward into right
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{30, 90, 0}, {0.866025f, -0.5f, 0}, {0, 0, -1}, {0.5f, 0.866025f, 0}},  // pitch then yaw
    };
    // One object serves all cases: SetEulerAngles replaces the rotation, so nothing carries over
    // from the case before.
    GameObject* go = Create("a");
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        go->transform().SetEulerAngles(c.euler);
        ExpectNear(go->transform().forward(), c.forward);
        ExpectNear(go->transform().right(), c.right);
        ExpectNear(go->transform().up(), c.up);
        // Angles read back lie in 0 to 360, so a yaw of -90 is expected as 270. At a pitch of 90,
        // yaw and roll turn about the same line and many pairs describe one rotation; the getter
        // has to return the pair of zeros that was set.
        const vec3 back = go->transform().eulerAngles();
        ExpectNear(back, {engine::WrapAngle360(c.euler.x), engine::WrapAngle360(c.euler.y),
                          engine::WrapAngle360(c.euler.z)});
    }
}

// The edges matter here: 180 belongs to the first range and -180 does not, so each direction has a
// single value. In the second range, full turns come back as 0.
TEST_F(TransformTest, AnglesWrapIntoTheirRanges) {
    EXPECT_FLOAT_EQ(engine::WrapAngle180(270), -90);
    EXPECT_FLOAT_EQ(engine::WrapAngle180(180), 180);
    EXPECT_FLOAT_EQ(engine::WrapAngle180(-180), 180);
    EXPECT_FLOAT_EQ(engine::WrapAngle360(-90), 270);
    EXPECT_FLOAT_EQ(engine::WrapAngle360(720), 0);
}

TEST_F(TransformTest, ChildPoseComposesWithRotationAndScale) {
    GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, -1});
    GameObject* child = Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 1, 3});
    // Local z is scaled by -1 (-3), then yaw 90 maps local z onto world x.
    ExpectNear(child->transform().position(), {10 - 3, 2, 0});
    ExpectNear(child->transform().InverseTransformPoint(child->transform().position()), {0, 0, 0});
    // The same steps undone: (7, 2, 0) less the parent's position is (-3, 2, 0), turning back
    // gives (0, 2, -3), and dividing by the scale (2, 2, -1) gives (0, 1, 3).
    ExpectNear(parent->transform().InverseTransformPoint({7, 2, 0}), {0, 1, 3});
    // A world position has to be turned into a local one through the mirrored parent; reading it
    // back shows that both directions agree.
    child->transform().SetPosition({4, 4, 4});
    ExpectNear(child->transform().position(), {4, 4, 4});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseAndAppendsLast) {
    GameObject* a = Create("a");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetEulerAngles({0, 45, 0});
    GameObject* b = Create("b");
    b->transform().SetPosition({5, 0, 0});
    b->transform().SetEulerAngles({0, 90, 0});
    GameObject* first = Create("first", &b->transform());
    // By default the world pose is kept, so the local values are worked out anew under b: the
    // position becomes (-3, 2, -4).
    a->transform().SetParent(&b->transform());
    ExpectNear(a->transform().position(), {1, 2, 3});
    ExpectNear(a->transform().eulerAngles(), {0, 45, 0});
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
    // With false the local values are kept instead and the world pose gives way. Without a parent
    // the two are the same, so the object no longer stands at (1, 2, 3).
    a->transform().SetParent(nullptr, false);
    ExpectNear(a->transform().position(), a->transform().localPosition());
}

// World reads are cached: every way of moving an ancestor must reach the cached pose of a
// grandchild, and the change count moves exactly when the world pose may have changed.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryAncestorChange) {
    GameObject* root = Create("root");
    GameObject* middle = Create("middle", &root->transform());
    GameObject* leaf = Create("leaf", &middle->transform());
    leaf->transform().SetLocalPosition({0, 0, 1});
    engine::Transform& t = leaf->transform();
    // Goes through the matrix instead of position(), so the cached matrix itself is put to the
    // test.
    const auto worldOrigin = [&] { return vec3(t.localToWorldMatrix() * glm::vec4(0, 0, 0, 1)); };
    ExpectNear(worldOrigin(), {0, 0, 1});
    std::uint64_t count = t.changeCount();
    EXPECT_EQ(t.changeCount(), count) << "reading changes nothing";
    // The count is compared before the matrix is read: the change itself must move it, not the
    // refresh that a read brings about. The read then fills the cache again, so the next step
    // starts from a fresh pose and a new count.
    const auto expectMoved = [&](const vec3& origin, const char* what) {
        EXPECT_NE(t.changeCount(), count) << what;
        ExpectNear(worldOrigin(), origin);
        count = t.changeCount();
    };
    root->transform().SetPosition({5, 0, 0});
    expectMoved({5, 0, 1}, "root moved");
    middle->transform().SetLocalScale({2, 2, 2});
    expectMoved({5, 0, 2}, "middle scaled");
    EXPECT_FLOAT_EQ(t.lossyScale().x, 2.0f);
    root->transform().Rotate({0, 90, 0});
    // The leaf stands 2 along the root's z axis, counting the middle's scale. Yaw 90 turns that
    // onto world x, and the root's own 5 makes 7.
    expectMoved({7, 0, 0}, "root turned");
    ExpectNear(t.forward(), {1, 0, 0});
    GameObject* other = Create("other");
    other->transform().SetPosition({0, 10, 0});
    middle->transform().SetParent(&other->transform(), false);
    // The middle keeps its local scale of 2 but loses the old root's position and turn, so the
    // leaf stands 2 along z from the new parent.
    expectMoved({0, 10, 2}, "middle re-parented");
    other->transform().SetLocalEulerAngles({0, 0, 0});
    middle->transform().SetParent(nullptr, false);
    expectMoved({0, 0, 2}, "middle detached");
    // The middle has left this object, so moving it must no longer reach the leaf.
    other->transform().SetPosition({1, 1, 1});
    EXPECT_EQ(t.changeCount(), count) << "an unrelated object moved";
}

// Stricter than comparing with ==, which takes 0 and -0 as equal. It works on the raw bytes
// because a mat4 holds nothing but its floats.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST_F(TransformTest, CachedWorldPoseIsTheFreshOneToTheBit) {
    GameObject* root = Create("root");
    GameObject* middle = Create("middle", &root->transform());
    GameObject* leaf = Create("leaf", &middle->transform());
    root->transform().SetLocalScale({1.5f, -2.0f, 0.75f});
    root->transform().SetLocalEulerAngles({10, 33, -7});
    middle->transform().SetLocalPosition({0.3f, -1.1f, 2.7f});
    middle->transform().SetLocalEulerAngles({-40, 5, 80});
    leaf->transform().SetLocalPosition({1.25f, 0.5f, -0.125f});
    leaf->transform().SetLocalScale({0.5f, 3.0f, -1.0f});
    leaf->transform().SetLocalEulerAngles({0, 71, 12});
    // The same chain built anew from the local values of the moment.
    const auto expectFresh = [&](const char* what) {
        SCOPED_TRACE(what);
        GameObject* copy = nullptr;
        std::vector<const GameObject*> chain;  // from the top down to the leaf
        // Walks the parent links anew on every call, as the steps below give the middle another
        // parent and later none.
        for (const engine::Transform* t = &leaf->transform(); t; t = t->parent())
            chain.insert(chain.begin(), &t->gameObject());
        // Each one's rotation worked out before anything reads it (from the top down, so each is
        // still stale then), against the refreshed one.
        for (const GameObject* original : chain) {
            const glm::quat computed = original->transform().ComputeRotation();
            const glm::quat refreshed = original->transform().rotation();
            EXPECT_EQ(std::memcmp(&computed, &refreshed, sizeof(computed)), 0) << original->name();
        }
        for (const GameObject* original : chain) {
            // Each copy becomes the parent of the next, and the first has none. After the loop,
            // copy stands for the leaf, and its world pose has never been read before the
            // comparison.
            copy = Create("copy", copy ? &copy->transform() : nullptr);
            copy->transform().SetLocalPosition(original->transform().localPosition());
            // Copied as a quaternion, since a trip through Euler angles would round and spoil a
            // comparison to the bit.
            copy->transform().SetLocalRotation(original->transform().localRotation());
            copy->transform().SetLocalScale(original->transform().localScale());
        }
        const engine::Transform& t = leaf->transform();
        // One call returns matrix, rotation, scale and change count together; each must match what
        // the separate getters give.
        const engine::Transform::WorldPose pose = t.worldPose();
        EXPECT_TRUE(SameBits(t.localToWorldMatrix(), copy->transform().localToWorldMatrix()));
        EXPECT_TRUE(SameBits(pose.matrix, copy->transform().localToWorldMatrix()));
        EXPECT_EQ(pose.rotation, copy->transform().rotation());
        EXPECT_EQ(pose.scale, copy->transform().lossyScale());
        EXPECT_EQ(pose.changeCount, t.changeCount());
    };
    expectFresh("first read");
    // Changes and reads alternate, so the leaf is refreshed again and again through its ancestor
    // alone. If a refresh adjusted the old matrix instead of working it out from the local values,
    // rounding errors would add up over these rounds.
    for (int step = 0; step < 30; ++step) {
        root->transform().SetPosition({0, 0, 0.25f * step});  // moved by the root only
        // The read is needed for its effect: without it the 30 moves would end in a single
        // refresh.
        static_cast<void>(leaf->transform().localToWorldMatrix());
    }
    expectFresh("after the root moved many times");
    root->transform().Rotate({0, 15, 0});
    expectFresh("root turned");
    middle->transform().SetLocalScale({2, 2, -2});
    expectFresh("middle scaled");
    // The axis is normalised because angleAxis expects one of unit length; its uneven direction
    // gives all four parts of the quaternion a value.
    leaf->transform().SetLocalRotation(glm::angleAxis(0.4f, glm::normalize(vec3(1, 2, 3))));
    expectFresh("a local change after quiet reads");
    GameObject* other = Create("other");
    other->transform().SetLocalEulerAngles({0, -90, 30});
    middle->transform().SetParent(&other->transform(), false);
    expectFresh("middle re-parented");
    other->transform().SetPosition({3, -4, 5});
    expectFresh("the new parent moved");
    middle->transform().SetParent(nullptr, false);
    expectFresh("middle detached");
    middle->transform().SetPosition({-2, 0, 1});
    expectFresh("the detached top moved");
}

TEST_F(TransformTest, SettingTheValueHeldChangesNothing) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    child->transform().SetLocalEulerAngles({0, 45, 0});
    engine::Transform& t = child->transform();
    const std::uint64_t count = t.changeCount();
    // Each setter gets exactly what its getter returned and must leave the count alone, and so
    // must the parent's, since the child's world pose depends on it.
    t.SetLocalPosition(t.localPosition());
    t.SetLocalRotation(t.localRotation());
    t.SetLocalScale(t.localScale());
    parent->transform().SetLocalPosition(parent->transform().localPosition());
    EXPECT_EQ(t.changeCount(), count);
    t.SetLocalPosition({1, 2, -0.0f});  // -0 is another value to the bit
    // The position ends where it began, yet the count must differ: it records that changes took
    // place, not whether the pose came out different in the end.
    t.SetLocalPosition({1, 2, 3});
    EXPECT_NE(t.changeCount(), count);
    ExpectNear(t.position(), {1, 2, 3});
}

TEST_F(TransformTest, ParentCyclesAreRefused) {
    GameObject* a = Create("a");
    GameObject* b = Create("b", &a->transform());
    // b is already a child of a, so accepting this would make each the other's ancestor, and a
    // walk up the parents would never end. The refusal leaves a at the top and is logged.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains("SetParent refused"));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* a = Create("a");
    a->transform().SetPosition({0, 0, 0});
    a->transform().LookAt(vec3{-5, 0, 0});
    ExpectNear(a->transform().forward(), {-1, 0, 0});
    // The getter returns this yaw as 270, so it is wrapped back to -90 for the comparison.
    EXPECT_NEAR(engine::WrapAngle180(a->transform().eulerAngles().y), -90, 1e-3);
    // Here the view direction is parallel to the up direction, so their cross product is zero and
    // the sideways axis has to come from something else.
    a->transform().LookAt(vec3{0, -5, 0});  // straight down: still a valid rotation
    ExpectNear(a->transform().forward(), {0, -1, 0});
}

TEST_F(TransformTest, LookAtRotationIsWhatLookAtLeavesToTheBit) {
    for (const bool parented : {true, false}) {
        engine::Transform& t = TurnedBody(parented);
        // The last two points are the awkward ones: the body's own position gives no direction at
        // all, and the one right above it lies along the up vector. Turning a body about its own
        // origin doesn't move it, so both stay right throughout the loop.
        const vec3 points[] = {{7, 0.5f, -2}, {-3, 4, 9}, t.position(), t.position() + vec3(0, 6, 0)};
        for (const vec3& point : points) {
            SCOPED_TRACE((parented ? "parented, facing " : "top, facing ") + std::to_string(point.x) + ", " +
                         std::to_string(point.z));
            // Asked for before LookAt, while the body still has its old rotation. The answer must
            // equal what rotation() reads afterwards, including the rounding from storing it under
            // scaled and turned parents.
            const glm::quat predicted = t.LookAtRotation(point, {0, 1, 0});
            const glm::quat localBefore = t.localRotation();
            t.LookAt(point, {0, 1, 0});
            const glm::quat turned = t.rotation();
            EXPECT_EQ(std::memcmp(&predicted, &turned, sizeof(turned)), 0);
            // Puts the local rotation back, so each point is tried from the same start.
            t.SetLocalRotation(localBefore);
        }
    }
}

TEST_F(TransformTest, StartLookAtTurnIsTheThreeCallsItStandsForToTheBit) {
    // Twin bodies: one starts its turns by StartLookAtTurn, the other by the calls it stands for.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (const bool parented : {true, false}) {
        engine::Transform& fast = TurnedBody(parented);
        engine::Transform& slow = TurnedBody(parented);
        // A turn that ends where it stands, and one straight up, among ordinary ones; each turn starts
        // from a rotation part-way to the last one's end.
        const vec3 points[] = {
            {7, 0.5f, -2}, fast.position(), {-3, 4, 9}, fast.position() + vec3(0, 6, 0), {0.1f, -8, 0.3f}};
        for (const vec3& point : points) {
            SCOPED_TRACE((parented ? "parented, facing " : "top, facing ") + std::to_string(point.x) + ", " +
                         std::to_string(point.z));
            // Stands for three calls in this order: work out the present rotation, work out the
            // one facing the point, then set the present one again. Setting it again is not idle,
            // because the trip through the parents can alter the last bits of the local rotation,
            // which is why local values and counts are compared too.
            const engine::Transform::Turn turn = fast.StartLookAtTurn(point);
            const glm::quat from = slow.ComputeRotation();
            const glm::quat to = slow.LookAtRotation(point);
            slow.SetRotation(from);
            EXPECT_TRUE(same(turn.from, from));
            EXPECT_TRUE(same(turn.to, to));
            EXPECT_TRUE(same(fast.localRotation(), slow.localRotation()));
            // The counts of two objects can be compared only because both were built by the same
            // calls and changed in step ever since.
            EXPECT_EQ(fast.changeCount(), slow.changeCount());
            EXPECT_TRUE(same(fast.rotation(), slow.rotation()));
            // Both twins get the very same quaternion, so they begin the next turn alike and a
            // difference found there belongs to that turn.
            const glm::quat partWay = glm::slerp(from, to, 0.375f);
            fast.SetRotation(partWay);
            slow.SetRotation(partWay);
        }
    }
}

TEST_F(TransformTest, ChildrenByIndexNamePathAndPrefix) {
    GameObject* root = Create("root");
    Create("Anchor_1", &root->transform());
    GameObject* second = Create("Anchor_2", &root->transform());
    GameObject* deep = Create("Gun", &second->transform());
    engine::Transform& t = root->transform();
    EXPECT_EQ(t.childCount(), 2);
    EXPECT_EQ(t.GetChild(1), &second->transform());
    // An index past the end or below zero gives null.
    EXPECT_EQ(t.GetChild(2), nullptr);
    EXPECT_EQ(t.GetChild(-1), nullptr);
    EXPECT_EQ(t.Find("Anchor_2"), &second->transform());
    EXPECT_EQ(t.Find("Anchor_2/Gun"), &deep->transform());
    // A bare name is looked up among the direct children only; the grandchild is reached by its
    // path through "Anchor_2".
    EXPECT_EQ(t.Find("Gun"), nullptr);
    // Both children match the prefix, and the first in sibling order wins.
    EXPECT_EQ(t.FindWithPrefix("Anchor")->gameObject().name(), "Anchor_1");
    second->transform().SetSiblingIndex(0);
    EXPECT_EQ(t.GetChild(0), &second->transform());
}

// A sibling moved to an index lands there (clamped to the list), the others keep their order.
TEST_F(TransformTest, SiblingIndexMovesOneChildAndKeepsTheOthersInOrder) {
    // child is the place in the starting order a, b, c, d; index is where that child should stand
    // once the move is done.
    struct Case {
        int child;
        int index;
        const char* order;
    };
    // The index counts in the list without the moved child: taking b out leaves a, c, d, and
    // putting it in at 3 gives "acdb". 99 is brought down to the last place and -5 up to the
    // first, while a move to the child's own place changes nothing.
    for (const Case& c : {Case{1, 3, "acdb"}, Case{2, 0, "cabd"}, Case{1, 1, "abcd"}, Case{0, 99, "bcda"},
                          Case{3, -5, "dabc"}, Case{3, 3, "abcd"}}) {
        // A new root for each case, so every move starts from "abcd" and not from the order the
        // last one left.
        GameObject* root = Create("root");
        for (const char* name : {"a", "b", "c", "d"})
            Create(name, &root->transform());
        root->transform().GetChild(c.child)->SetSiblingIndex(c.index);
        std::string order;
        for (int i = 0; i < root->transform().childCount(); ++i)
            order += root->transform().GetChild(i)->gameObject().name();
        EXPECT_EQ(order, c.order) << "child " << c.child << " to " << c.index;
    }
}

}  // namespace
