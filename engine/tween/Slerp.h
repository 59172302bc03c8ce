#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// glm::slerp(from, to, t) to the bit, with the angle of the arc between the two rotations
// (SlerpAngle of the same pair) worked out once rather than at every call: for a turn whose ends
// stay fixed while it plays. `t` may leave [0, 1] (eases that overshoot).
[[nodiscard]] float SlerpAngle(const glm::quat& from, const glm::quat& to);
[[nodiscard]] glm::quat Slerp(const glm::quat& from, const glm::quat& to, float angle, float t);

}  // namespace engine
