#include "engine/tween/Slerp.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

// Both follow glm::slerp step by step (the same operations in the same order): the shorter way
// round, and a straight blend where the rotations are too close for the sine of their angle.
float SlerpAngle(const glm::quat& from, const glm::quat& to) {
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) cosTheta = -cosTheta;
    return std::acos(cosTheta);
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float angle, float t) {
    glm::quat z = to;
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        z = -to;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - glm::epsilon<float>()) {
        return glm::quat(glm::mix(from.w, z.w, t), glm::mix(from.x, z.x, t), glm::mix(from.y, z.y, t),
                         glm::mix(from.z, z.z, t));
    }
    return (std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * z) / std::sin(angle);
}

}  // namespace engine
