#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// The shape of a path between its waypoints: straight lines, or a Catmull-Rom curve through them.
enum class PathType { Linear, CatmullRom };

// Options of a path tween.
struct PathOptions {
    bool local = false;         // waypoints in the parent's space (localPosition) instead of world space
    bool closed = false;        // returns to the start position at the end
    bool orientToPath = false;  // turns the object to face along the path
    float lookAhead = 0.01f;    // how far ahead (fraction of the path) the object looks when it orients
    glm::vec3 up{0, 1, 0};      // up hint while orienting
};

// Moves a transform along waypoints at constant speed. The path starts at the transform's position
// at the first update; with SetRelative the waypoints are offsets from that position. The end
// lands exactly on the last waypoint (or the start when closed).
class PathTween final : public Tween {
public:
    PathTween(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type,
              const PathOptions& options);

    // The point at `fraction` of the path's length (clamped to [0, 1]); valid once started.
    [[nodiscard]] glm::vec3 PointAtFraction(float fraction) const;
    // The length of the path in world (or local) units; valid once started.
    [[nodiscard]] float PathLength() const { return totalLength; }

protected:
    void Capture() override;
    void Apply(float progress) override;

private:
    struct Sample {
        float distance;  // from the start along the path
        float param;     // segment index plus the fraction within it
    };

    [[nodiscard]] glm::vec3 PointAtParam(float param) const;
    void BuildSamples();

    Transform* transform;  // valid while the target lives (checked before every call)
    std::vector<glm::vec3> waypoints;
    PathType type;
    PathOptions options;
    std::vector<glm::vec3> points;  // the start, then the waypoints
    std::vector<Sample> samples;
    float totalLength = 0;
};

}  // namespace engine
