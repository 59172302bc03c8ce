#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a rotation tween turns: `Fast` takes the shortest way to the target angles; `FastBeyond360`
// turns through the Euler angles themselves (0 to 720 turns twice); `WorldAxisAdd` and
// `LocalAxisAdd` add the angles about the world (parent) or the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// A tween of a transform's world or local rotation as quaternions: the shortest way to target Euler
// angles, angles added about world or local axes, or a turn to face a point. (`FastBeyond360`
// tweens the Euler angles as values; see Tweens::Rotate.)
class RotationTween final : public Tween {
public:
    enum class Goal : unsigned char { Angles, AddWorld, AddLocal, FacePoint };

    // `value` is Euler degrees for Angles and the Add goals, a world point for FacePoint (with
    // `up` as the up hint). The transform belongs to `target`.
    RotationTween(Transform& transform, bool local, Goal goal, const glm::vec3& value, float duration,
                  const glm::vec3& up = {0, 1, 0});

    // Only addresses are worked out, so a transform destroyed since the last check costs nothing.
    void PrefetchTarget() const override { transform->PrefetchLocalPose(); }

protected:
    void Capture() override;
    void Apply(float progress) override;

private:
    [[nodiscard]] glm::quat Read() const;
    void Write(const glm::quat& q) const;

    // What every update reads first, right after the base's own small fields; then what only
    // the first update reads (and `value`, which the Add goals read every update).
    bool local;
    Goal goal;
    float arc = 0;  // the angle between `from` and `to`, for Slerp
    glm::quat from{1, 0, 0, 0};
    glm::quat to{1, 0, 0, 0};
    Transform* transform;  // valid while the target lives (checked before every call)
    glm::vec3 value;
    glm::vec3 up;
};

}  // namespace engine
