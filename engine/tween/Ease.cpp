/*
 * Turns a fraction of a loop into an eased fraction using closed formulas, with no state. Evaluate
 * settles the two ends itself and passes what lies strictly between 0 and 1 to Interior, which
 * picks the formula for the ease. The polynomial eases share Power, In, Out and InOut, and the
 * bounce eases are all built from OutBounce. Out curves are their In curve rotated half a turn: 1
 * minus the In value at 1 - t.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves (about 10 % past the end).
constexpr float kBackOvershoot = 1.70158f;
// About 2.595. The in-out curve squeezes each back swing into half the range and height, so it
// uses a larger constant than the one-sided curves.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Periods of the elastic curves, in fractions of the loop.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Plain repeated multiplication; n = 0 gives 1. The callers here use small whole exponents.
float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float In(float t, int n) {
    return Power(t, n);
}
float Out(float t, int n) {
    return 1 - Power(1 - t, n);
}
float InOut(float t, int n) {
    // The factor 2^(n-1) makes the first half end at 0.5, where the second half begins. For n = 3
    // and t = 0.5, that is 4 * 0.125 = 0.5 on one side and 1 - 1 / 2 = 0.5 on the other.
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

float OutBounce(float t) {
    // n1 equals d1 squared, so the first parabola reaches exactly 1 at t = 1 / 2.75. The later
    // arcs are the same parabola shifted to their own low points, 0.75, 0.9375 and 0.984375, and
    // each meets its neighbour at 1. For the second arc, the edge lies 0.5 / d1 from the centre,
    // which adds 0.25 to 0.75. Changing one constant alone breaks these joins.
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1, as Evaluate ensures. Some formulas miss the exact end
// values, and the circular ones need this range to keep their square roots real.
float Interior(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InQuint:
            return In(t, 5);
        case Ease::OutQuint:
            return Out(t, 5);
        case Ease::InOutQuint:
            return InOut(t, 5);
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, as t nears 0 and not to 0 itself; the pinned start in
            // Evaluate covers that gap.
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Equals t² * (2.70158 * t - 1.70158), so it runs below 0 until t is about 0.63 and
            // then climbs to 1.
            return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOutOvershoot;
            // Both halves give 0.5 at t = 0.5 whatever c is, so the overshoot can be tuned without
            // opening a gap in the middle.
            return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            // A sine inside an exponential envelope. One swing takes 0.3 of the loop, since 10 *
            // 0.3 * 2π / 3 is a full turn. The shift of 10.75 puts the sine at -1 when t = 1, so
            // the curve ends at 1.
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic:
            // The shift of 11.125 puts the sine at -1 when t = 0.5, where both halves therefore
            // give 0.5.
            return t < 0.5f
                       ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2
                       : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2 +
                             1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height, mirrored in the first
            // half, and they join at 0.5.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached just for a value outside the enumerators, such as one cast from an integer; it is
    // then treated as linear.
    return t;
}

}  // namespace

// A NaN t fails the first test and gives 0, so it does not spread into the tweened value.
float Evaluate(Ease ease, float t) {
    // The ends are pinned so that every tween lands exactly on its start and end values.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Interior(ease, t);
}

// Returns string literals, which live as long as the program, so callers may keep the pointer and
// must not free it. A value outside the enumerators gives "?".
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace engine
