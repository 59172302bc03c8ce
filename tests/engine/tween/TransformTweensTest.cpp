/*
 * Runs the tweens that move, turn, scale, shake and punch a transform, as well as the generic
 * value tweens, and checks where they pass and where they end. The tests create tweens on one
 * shared target, step a known number of 1/32 s frames and read the transform back. End values are
 * mostly compared exactly, since a finished tween has to land on its goal, while points on the way
 * and directions get a tolerance. Tests of intermediate values set a linear ease where the default
 * would bend the progress.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::PathType;
using engine::TweenHandle;
using engine::Tweens;

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTweensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = Create("target");
    }
    engine::Transform& t() { return go->transform(); }

    engine::GameObject* go = nullptr;
};

TEST_F(TransformTweensTest, LocalMovesFollowTheParentSpace) {
    engine::GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    engine::GameObject* child = Create("child", &parent->transform());
    // Both tweens write the same local position. LocalMove carries the whole vector with y = 0, so
    // the y move, made second, has to write after it for y to end at 3.
    Tweens::LocalMove(child->transform(), {0, 0, 2}, 0.5f);
    Tweens::LocalMoveY(child->transform(), 3, 0.5f);
    StepFrames(16);
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(0, 3, 2));
    // The parent's offset of 10 along x is added to the local result.
    EXPECT_EQ(child->transform().position(), glm::vec3(10, 3, 2));
}

TEST_F(TransformTweensTest, SingleAxisMovesOfDifferentAxesCombine) {
    Tweens::MoveX(t(), 2, 0.5f);
    // The z move ends after 8 frames. The x move runs 8 frames longer and must leave the finished
    // z alone.
    Tweens::MoveZ(t(), -1, 0.25f);
    StepFrames(16);
    EXPECT_EQ(t().position(), glm::vec3(2, 0, -1));
}

TEST_F(TransformTweensTest, ScaleTweensTheLocalScale) {
    // The single number is the goal for x, y and z. From 1 to 3, 8 of 16 frames give 2.
    Tweens::Scale(t(), 3, 0.5f).SetEase(Ease::Linear);
    StepFrames(8);
    EXPECT_FLOAT_EQ(t().localScale().y, 2.0f);
    StepFrames(8);
    EXPECT_EQ(t().localScale(), glm::vec3(3));
    Tweens::ScaleY(t(), 1, 0.25f);
    StepFrames(8);
    EXPECT_EQ(t().localScale(), glm::vec3(3, 1, 3));
}

TEST_F(TransformTweensTest, LookAtEndsFacingThePoint) {
    t().SetPosition({1, 0, 1});
    Tweens::LookAt(t(), {1, 0, 5}, 0.5f);
    // The delay makes this turn start at frame 16 with zero progress, just as the first one ends,
    // so the first check still sees +z. From (1, 0, 1) the second point lies along +x.
    Tweens::LookAt(t(), {5, 0, 1}, 0.5f).SetDelay(0.5f);
    StepFrames(16);
    ExpectNear(t().forward(), {0, 0, 1});
    StepFrames(16);
    ExpectNear(t().forward(), {1, 0, 0});
}

// A comparison of bytes is stricter than ==, which treats 0 and -0 as equal.
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST_F(TransformTweensTest, LookAtStartsAndEndsToTheBitWhereTheTransformsOwnLookAtPutsThem) {
    // A parented body (turned and scaled parents, one axis mirrored) and a twin turned by hand: the
    // start is the world rotation set back as it was read, the end what Transform::LookAt leaves.
    const auto body = [&](const char* name) {
        engine::GameObject* root = Create(name);
        root->transform().SetLocalScale({1.5f, -2.0f, 0.75f});
        root->transform().SetLocalEulerAngles({10, 33, -7});
        engine::GameObject* child = Create("body", &root->transform());
        child->transform().SetLocalPosition({1.25f, 0.5f, -0.125f});
        child->transform().SetLocalScale({0.5f, 3.0f, 1.0f});
        child->transform().SetLocalEulerAngles({0, 71, 12});
        return &child->transform();
    };
    engine::Transform& turned = *body("tweened");
    engine::Transform& twin = *body("twin");
    // The last point is the body's own position, where there is no direction to look in; the tween
    // must agree with the transform there too. Each round begins from the rotation that the round
    // before left behind.
    for (const glm::vec3& point : {glm::vec3(7, 0.5f, -2), glm::vec3(-3, 4, 9), turned.position()}) {
        const glm::quat worldNow = twin.rotation();
        twin.LookAt(point);
        const glm::quat end = twin.rotation();
        // Setting a world rotation converts it to a local one through the turned and scaled
        // parent, which may change the last bits. The expected start is therefore read after this
        // round trip, not before it.
        twin.SetRotation(worldNow);
        const glm::quat startLocal = twin.localRotation();
        // The end is also set through the world rotation, which puts the twin in the state that
        // the tween is compared with and that the next round starts from.
        twin.SetRotation(end);
        glm::quat seenAtStart{};
        const TweenHandle turn =
            Tweens::LookAt(turned, point, 0.5f).OnStart([&] { seenAtStart = turned.localRotation(); });
        StepFrames(1);
        EXPECT_TRUE(SameBits(seenAtStart, startLocal));
        // Complete jumps to the end, so the remaining frames need not be stepped.
        turn.Complete();
        EXPECT_TRUE(SameBits(turned.localRotation(), twin.localRotation()));
        EXPECT_TRUE(SameBits(turned.rotation(), twin.rotation()));
    }
}

TEST_F(TransformTweensTest, LinearPathRunsAtConstantSpeedAndEndsOnTheLastPoint) {
    t().SetPosition({0, 0, 0});
    // The current position is the path's first point, so the legs are 1 and 3 long. At 32 frames
    // for a length of 4, the target covers 1/8 per frame.
    Tweens::Path(t(), {{1, 0, 0}, {1, 3, 0}}, 1, PathType::Linear).SetEase(Ease::Linear);
    StepFrames(8);  // a quarter of the length 4
    ExpectNear(t().position(), {1, 0, 0});
    // 24 frames cover a length of 3: the first leg of 1 and then 2 upwards.
    StepFrames(16);
    ExpectNear(t().position(), {1, 2, 0});
    StepFrames(8);
    EXPECT_EQ(t().position(), glm::vec3(1, 3, 0));
}

TEST_F(TransformTweensTest, CurvedPathPassesThroughItsWaypointsAndFacesAlong) {
    engine::PathOptions options;
    options.orientToPath = true;
    Tweens::Path(t(), {{1, 1, 0}, {2, 0, 0}}, 1, PathType::CatmullRom, options).SetEase(Ease::Linear);
    StepFrames(16);
    ExpectNear(t().position(), {1, 1, 0}, 1e-2f);  // symmetric: the middle of the length
    EXPECT_GT(t().forward().x, 0.99f);             // along the path, looking slightly ahead and down
    StepFrames(16);
    EXPECT_EQ(t().position(), glm::vec3(2, 0, 0));
}

TEST_F(TransformTweensTest, RelativePathWaypointsAreOffsets) {
    t().SetPosition({5, 0, 0});
    // Waypoints are offsets from the start, not from the waypoint before. The last one gives z =
    // 2; adding them up would give 3.
    Tweens::Path(t(), {{0, 0, 1}, {0, 0, 2}}, 0.5f).SetRelative();
    StepFrames(16);
    EXPECT_EQ(t().position(), glm::vec3(5, 0, 2));
}

TEST_F(TransformTweensTest, ShakeStaysWithinStrengthAndReturnsExactlyToRest) {
    t().SetLocalPosition({1, 2, 3});
    Tweens::ShakePosition(t(), 0.5f, 0.5f);
    float largest = 0;
    // The shake lasts 16 frames. The loop stops at 15 so that the final frame, which must restore
    // the rest position, is checked on its own.
    for (int i = 0; i < 15; ++i) {
        StepFrames(1);
        largest = std::max(largest, glm::length(t().localPosition() - glm::vec3(1, 2, 3)));
    }
    // The lower bound catches a shake that barely moves the target; the upper one leaves a little
    // room for rounding in the length.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.5f + 1e-5f);
    StepFrames(1);
    EXPECT_EQ(t().localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TransformTweensTest, ShakeIsTheSameForTheSameSeed) {
    auto run = [this] {
        // The seed and the rest position are both reset, as the trail depends on each. One run
        // steps through all 16 frames of its shake, so the first shake is over before the second
        // begins.
        engine::Random::InitState(77);
        t().SetLocalPosition({0, 0, 0});
        Tweens::ShakePosition(t(), 0.5f, 1);
        std::vector<glm::vec3> trail;
        for (int i = 0; i < 16; ++i) {
            StepFrames(1);
            trail.push_back(t().localPosition());
        }
        return trail;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(TransformTweensTest, ShakeRotationAndScaleReturnToRest) {
    t().SetLocalEulerAngles({0, 30, 0});
    const glm::quat rest = t().localRotation();
    Tweens::ShakeRotation(t(), 0.25f);
    Tweens::ShakeScale(t(), 0.25f, 0.2f);
    // Four frames are half of both shakes, so the scale should be away from rest here.
    StepFrames(4);
    EXPECT_NE(t().localScale(), glm::vec3(1));
    StepFrames(4);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(t().localRotation(), rest)), 1.0f, 1e-6f);
    EXPECT_EQ(t().localScale(), glm::vec3(1));
}

TEST_F(TransformTweensTest, PunchSwingsPastRestAndSettles) {
    // Five offsets over 0.625 s (vibrato 8): punch, -0.75, +0.5, -0.25, rest; four frames each.
    Tweens::PunchPosition(t(), {0, 1, 0}, 0.625f, 8, 1).SetEase(Ease::Linear);
    // With linear ease these stops land on the turning points of the swing. The last stretch of 8
    // frames takes in both the -0.25 swing and the return to rest.
    StepFrames(4);
    ExpectNear(t().localPosition(), {0, 1, 0});
    StepFrames(4);
    ExpectNear(t().localPosition(), {0, -0.75f, 0});
    StepFrames(4);
    ExpectNear(t().localPosition(), {0, 0.5f, 0});
    StepFrames(8);
    EXPECT_EQ(t().localPosition(), glm::vec3(0));
}

TEST_F(TransformTweensTest, PunchWithoutElasticityGoesStraightBack) {
    // The last argument is the elasticity. At 0 there is no swing to the other side, so the scale
    // must not drop below its rest value of 1.
    Tweens::PunchScale(t(), {1, 1, 1}, 0.625f, 8, 0).SetEase(Ease::Linear);
    float smallest = 10;
    // 0.625 s is 20 frames; the last is stepped separately to check the exact return.
    for (int i = 0; i < 19; ++i) {
        StepFrames(1);
        smallest = std::min(smallest, t().localScale().x);
    }
    EXPECT_GE(smallest, 1.0f);
    StepFrames(1);
    EXPECT_EQ(t().localScale(), glm::vec3(1));
}

// A UI-like component with a colour and an alpha, tweened through To and Float.
class Swatch final : public engine::Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    float fill = 0;
};

TEST_F(TransformTweensTest, ToTweensAnyValueOfAnOwner) {
    auto* swatch = go->AddComponent<Swatch>();
    // The getter supplies the start value and the setter receives the values in between. The first
    // argument is the owner whose lifetime the tween follows. Alpha goes from 1 to 0, so it is 0.5
    // after 8 of 16 frames.
    Tweens::To(
        *swatch, [swatch] { return swatch->color; }, [swatch](const glm::vec4& c) { swatch->color = c; },
        glm::vec4(1, 0, 0, 0), 0.5f)
        .SetEase(Ease::Linear);
    Tweens::Float(
        *swatch, [swatch] { return swatch->fill; }, [swatch](float f) { swatch->fill = f; }, 1, 0.25f);
    StepFrames(8);
    EXPECT_FLOAT_EQ(swatch->color.a, 0.5f);
    EXPECT_EQ(swatch->fill, 1.0f);
    StepFrames(8);
    EXPECT_EQ(swatch->color, glm::vec4(1, 0, 0, 0));
}

TEST_F(TransformTweensTest, ValueIsDroppedWhenItsOwnerIsDestroyed) {
    auto* swatch = go->AddComponent<Swatch>();
    std::vector<float> seen;
    bool killed = false;
    // Value takes both ends as arguments and needs no getter: from 2 to 4, frame 8 of 16 gives 3.
    Tweens::Value(*swatch, 2, 4, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnKill([&] {
        killed = true;
    });
    StepFrames(8);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_FLOAT_EQ(seen.back(), 3.0f);
    engine::Destroy(swatch);  // the component only; its object lives on
    StepFrames(8);
    // The destroyed owner ends the tween silently, with neither another value nor the kill
    // callback, although the game object itself is still there.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_FALSE(killed);
    EXPECT_FALSE(Tweens::IsTweening(*go));
}

}  // namespace
