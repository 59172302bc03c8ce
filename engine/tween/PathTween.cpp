/*
 * Moves a transform along straight or Catmull-Rom segments at even speed. Capture fixes the points
 * from the current position and has BuildSamples tabulate distance against curve parameter. On
 * each update Apply asks PointAtFraction for a position, which looks the distance up in that table
 * and lets PointAtParam evaluate the segment. Points and samples must therefore be rebuilt
 * together.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Straight steps each curved segment is measured with, for constant speed along it.
constexpr int kSamplesPerCurve = 16;

// Runs from p1 at t = 0 to p2 at t = 1. The outer points just set the slopes there, (p2 - p0) / 2
// and (p3 - p1) / 2, so adjoining segments share a direction.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

PathTween::PathTween(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type,
                     const PathOptions& options)
    : Tween(Ref<const Object>(&transform.gameObject()), duration),
      transform(&transform),
      waypoints(std::move(waypoints)),
      type(type),
      options(options) {
    // Reads the member through this, because the parameter of the same name has already been moved
    // from.
    if (this->waypoints.empty())
        Log::Debug("tween: path of '" + transform.gameObject().name() + "' has no waypoints and stays put");
}

void PathTween::Capture() {
    const glm::vec3 start = options.local ? transform->localPosition() : transform->position();
    points.clear();
    points.push_back(start);
    for (const glm::vec3& w : waypoints)
        points.push_back(IsRelative() ? start + w : w);
    // Without waypoints the start stays the sole point, and Apply then leaves the transform alone.
    if (options.closed && points.size() > 1) points.push_back(start);
    BuildSamples();
}

void PathTween::BuildSamples() {
    samples.clear();
    totalLength = 0;
    samples.push_back({0, 0});
    const int segments = static_cast<int>(points.size()) - 1;
    // A straight segment has constant speed in its parameter, so its two ends are enough; a curve
    // needs the finer steps.
    const int steps = type == PathType::Linear ? 1 : kSamplesPerCurve;
    glm::vec3 previous = points.front();
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= steps; ++i) {
            const float param = static_cast<float>(s) + static_cast<float>(i) / static_cast<float>(steps);
            const glm::vec3 p = PointAtParam(param);
            // Straight points at 0, 3 and 4 give the samples (0, 0), (3, 1) and (4, 2). Half of
            // the path is distance 2, which maps to parameter 0.667 and so to position 2, although
            // the middle parameter would give 3.
            totalLength += glm::length(p - previous);
            samples.push_back({totalLength, param});
            previous = p;
        }
    }
}

glm::vec3 PathTween::PointAtParam(float param) const {
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0) return points.empty() ? glm::vec3(0) : points.front();
    if (param >= static_cast<float>(segments)) return points.back();
    const int s = std::clamp(static_cast<int>(std::floor(param)), 0, segments - 1);
    const float t = param - static_cast<float>(s);
    const glm::vec3& p1 = points[static_cast<size_t>(s)];
    const glm::vec3& p2 = points[static_cast<size_t>(s) + 1];
    if (type == PathType::Linear) return p1 * (1 - t) + p2 * t;
    // The ends are extended by mirroring their neighbour, so the curve leaves and arrives straight.
    const glm::vec3 p0 = s > 0 ? points[static_cast<size_t>(s) - 1] : 2.0f * p1 - p2;
    // There are segments + 1 points, so index s + 2 exists up to and including s + 2 == segments.
    const glm::vec3 p3 = s + 2 <= segments ? points[static_cast<size_t>(s) + 2] : 2.0f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, t);
}

glm::vec3 PathTween::PointAtFraction(float fraction) const {
    if (points.empty()) return glm::vec3(0);
    // Also handles NaN, which gives the first point, and a path of zero length, which has no
    // distances to search.
    if (!(fraction > 0) || totalLength <= 0) return fraction >= 1 ? points.back() : points.front();
    if (fraction >= 1) return points.back();
    const float distance = fraction * totalLength;
    const auto next = std::upper_bound(samples.begin(), samples.end(), distance,
                                       [](float d, const Sample& s) { return d < s.distance; });
    if (next == samples.end()) return points.back();
    // The first sample has distance 0 and the search wants a strictly greater one, so next is
    // never the first and next - 1 is valid. Repeated points, which add samples of equal distance,
    // are skipped the same way.
    const Sample& b = *next;
    const Sample& a = *(next - 1);
    const float span = b.distance - a.distance;
    const float f = span > 0 ? (distance - a.distance) / span : 0;
    return PointAtParam(a.param + (b.param - a.param) * f);
}

void PathTween::Apply(float progress) {
    if (points.size() < 2) return;
    const glm::vec3 p = PointAtFraction(progress);
    if (options.local) {
        transform->SetLocalPosition(p);
    } else {
        transform->SetPosition(p);
    }
    if (!options.orientToPath) return;
    // A floor on the distance, so that a zero or negative setting still compares two different
    // fractions.
    const float ahead = std::max(options.lookAhead, 1e-4f);
    glm::vec3 direction = PointAtFraction(progress + ahead) - p;
    // Near the end the point ahead is clamped to the last one and the difference shrinks to
    // nothing. The direction of the final stretch is used instead: with 0.01 ahead, progress 0.995
    // looks from fraction 0.99 to the end.
    if (progress + ahead >= 1) direction = points.back() - PointAtFraction(1 - ahead);
    // Too short to give a direction, so the current rotation is kept.
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 worldDirection =
        options.local && transform->parent() ? transform->parent()->TransformDirection(direction) : direction;
    // Must follow the position write above, since the look target is measured from the new world
    // position. That is also why a local direction is first converted through the parent.
    transform->LookAt(transform->position() + worldDirection, options.up);
}

}  // namespace engine
