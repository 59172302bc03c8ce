#pragma once

#include <utility>
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes (value per unit of time) on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// How a curve runs between two keys: straight, or a Hermite spline through the keys' tangents.
enum class CurveInterpolation { Linear, Smooth };

// A keyframed curve, as content describes easings and value shapes: keys sorted by time, evaluated
// by linear or Hermite interpolation and clamped to the first and last key outside their range.
// Plain value type; any thread.
class AnimationCurve final {
public:
    AnimationCurve() = default;
    // Keys in any order (sorted here, equal times keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys,
                            CurveInterpolation interpolation = CurveInterpolation::Smooth);

    // A curve through (time, value) points; with Smooth, tangents are the slopes between the
    // neighbours of each key (flat at the two ends).
    [[nodiscard]] static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points,
                                                   CurveInterpolation interpolation);
    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static AnimationCurve Line(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat tangents at both keys.
    [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at `time`: the first key's value before it, the last key's after it, and exactly a
    // key's value at its time. An empty curve gives 0.
    [[nodiscard]] float Evaluate(float time) const;

    // Sets each key's tangents to the slope between its neighbours (flat at the ends).
    void SmoothTangents();
    // Adds a key at its place by time.
    void AddKey(const Keyframe& key);

    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keyframes; }
    [[nodiscard]] CurveInterpolation interpolation() const { return mode; }
    [[nodiscard]] bool empty() const { return keyframes.empty(); }

private:
    std::vector<Keyframe> keyframes;
    CurveInterpolation mode = CurveInterpolation::Smooth;
};

}  // namespace engine
