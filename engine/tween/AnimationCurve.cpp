/*
 * Evaluates keyframed curves by binary search followed by linear or cubic Hermite interpolation.
 * The constructor and AddKey keep the keys sorted by time, and Evaluate depends on that order.
 * Tangents are stored with the keys and matter just to Smooth curves; they change when
 * SmoothTangents runs, not when a key is added.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : keyframes(std::move(keys)), mode(interpolation) {
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points,
                                          CurveInterpolation interpolation) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points)
        keys.push_back({time, value, 0, 0});
    AnimationCurve curve(std::move(keys), interpolation);
    // Runs after the constructor has sorted the keys, so neighbours are neighbours in time and not
    // in the order given.
    if (interpolation == CurveInterpolation::Smooth) curve.SmoothTangents();
    return curve;
}

AnimationCurve AnimationCurve::Line(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, CurveInterpolation::Smooth);
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0;
    // Written as a negated test so that a NaN time also takes this exit and never reaches the
    // search.
    if (!(time > keyframes.front().time)) return keyframes.front().value;
    if (time >= keyframes.back().time) return keyframes.back().value;
    // The first key strictly after `time`; its predecessor is at or before it.
    const auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // With two inner keys at the same time the search passes both, so the later one becomes k0 and
    // the curve jumps to its value at that time.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    const float s = (time - k0.time) / span;
    if (mode == CurveInterpolation::Linear) return k0.value * (1 - s) + k1.value * s;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite weights. Tangents are slopes per unit of time while s runs from 0 to 1, hence
    // the factor span below. With flat tangents, s = 0.25 gives h01 = 0.15625, a slow start.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keyframes.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            const Keyframe& a = keyframes[i - 1];
            const Keyframe& b = keyframes[i + 1];
            // Keys (0, 0), (1, 5), (4, 8) give the middle one a slope of 8 / 4 = 2. Neighbours at
            // equal times leave it flat, which avoids a division by zero.
            if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
        }
        keyframes[i].inTangent = slope;
        keyframes[i].outTangent = slope;
    }
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Inserts after keys of equal time, matching the stable sort in the constructor.
    const auto at = std::upper_bound(keyframes.begin(), keyframes.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keyframes.insert(at, key);
}

}  // namespace engine
