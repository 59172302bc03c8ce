/*
 * Checks the easing functions and the keyframe curve against values worked out by hand. One table
 * takes each listed ease through its ends, its middle and times outside 0 to 1, and a second test
 * ties the In form of a pair to its Out form. The curve tests cover straight and smooth keys,
 * clamping, keys given out of order and a curve without keys. Nothing is shared between the tests,
 * so they can run in any order.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace {

using engine::AnimationCurve;
using engine::CurveInterpolation;
using engine::Ease;

struct EaseCase {
    Ease ease;
    float half;  // the value at t = 0.5
};

class EaseTableTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTableTest, EndsAreExactAndTheMiddleHasTheCurvesValue) {
    const EaseCase c = GetParam();
    // The ends are compared exactly, and some formulas do not reach them by themselves: 2^(10t -
    // 10) for InExpo gives about 0.001 at t = 0.
    EXPECT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    // Outside the loop the value holds at the ends.
    EXPECT_EQ(engine::Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 2.0f), 1.0f);
}

// The sine and cosine of 45 degrees, which is where the sine eases are at half time.
const float kSqrtHalf = std::numbers::sqrt2_v<float> / 2;

// The power eases give 0.5 to their power, so InCubic is 0.125 and OutCubic 1 - 0.125. Back and
// Elastic leave the range 0 to 1 on purpose, so a result must not be clamped. Each InOut form
// passes through 0.5.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTableTest,
    testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 1 - kSqrtHalf},
                    EaseCase{Ease::OutSine, kSqrtHalf}, EaseCase{Ease::InOutSine, 0.5f},
                    EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                    EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                    EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                    EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                    EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InQuint, 0.03125f},
                    EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
                    EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                    EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 1 - std::sqrt(0.75f)},
                    EaseCase{Ease::OutCirc, std::sqrt(0.75f)}, EaseCase{Ease::InOutCirc, 0.5f},
                    EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                    EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::InElastic, -0.015625f},
                    EaseCase{Ease::OutElastic, 1.015625f}, EaseCase{Ease::InOutElastic, 0.5f},
                    EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                    EaseCase{Ease::InOutBounce, 0.5f}),
    [](const testing::TestParamInfo<EaseCase>& info) {
        // Becomes part of the test's name, so the names must be unique and made of letters, digits
        // or underscores.
        return std::string(engine::EaseName(info.param.ease));
    });

TEST(EaseTest, InAndOutMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                             {Ease::InSine, Ease::OutSine},     {Ease::InBack, Ease::OutBack},
                             {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic}};
    for (const auto& pair : pairs) {
        for (float t : {0.1f, 0.3f, 0.7f}) {
            // For InQuad at 0.3: 0.3² is 0.09, OutQuad at 0.7 is 0.91, and 1 - 0.91 is 0.09 again.
            EXPECT_NEAR(engine::Evaluate(pair[0], t), 1 - engine::Evaluate(pair[1], 1 - t), 1e-5f)
                << engine::EaseName(pair[0]) << " at " << t;
        }
    }
}

TEST(AnimationCurveTest, LinearKeysInterpolateStraightAndClampOutside) {
    // The points are out of order in time, so the curve has to sort them before it can
    // interpolate.
    const AnimationCurve curve =
        AnimationCurve::FromPoints({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}}, CurveInterpolation::Linear);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    // A quarter of the way from 10 down to 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 7.5f);
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(9.0f), 0.0f);
}

TEST(AnimationCurveTest, SmoothKeysFollowTheirTangentsAndHitEveryKeyExactly) {
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_EQ(s.Evaluate(0), 0.0f);
    EXPECT_EQ(s.Evaluate(1), 1.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    // 3 / 16 - 2 / 64 = 0.15625.
    EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f);  // flat tangents: 3s² - 2s³

    // A slope of 1 on both keys of a unit line is the line itself.
    const AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}}, CurveInterpolation::Smooth);
    EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6f);

    // Points carry no tangents, so between the keys only the bounds are checked, while the key
    // itself must be met exactly.
    const AnimationCurve hill =
        AnimationCurve::FromPoints({{0, 0}, {0.5f, 2}, {1, 0}}, CurveInterpolation::Smooth);
    EXPECT_EQ(hill.Evaluate(0.5f), 2.0f);
    EXPECT_GT(hill.Evaluate(0.25f), 0.0f);
    EXPECT_LT(hill.Evaluate(0.25f), 2.0f);
}

TEST(AnimationCurveTest, EmptyCurveReadsZeroAndKeysCanBeAdded) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    curve.AddKey({1, 4, 0, 0});
    // Added after a later key, yet it has to end up in front.
    curve.AddKey({0, 2, 0, 0});
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_EQ(curve.keys().front().time, 0.0f);
    // With flat tangents the middle is the mean of the two values, 2 and 4.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
}

}  // namespace
