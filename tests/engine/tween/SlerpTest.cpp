#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Slerp.h"

namespace {

using engine::EulerToQuat;
using glm::quat;

bool SameBits(const quat& a, const quat& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(SlerpTest, EveryPointOfTheArcIsGlmSlerpToTheBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> degrees(-180.0f, 180.0f);
    const auto anyRotation = [&] { return EulerToQuat({degrees(random), degrees(random), degrees(random)}); };
    // Far apart, the long way round (a negative dot product), close enough for a straight blend,
    // the same rotation, the same rotation negated, and a turn a few hundredths of a degree wide.
    std::vector<std::pair<quat, quat>> pairs = {
        {EulerToQuat({0, 10, 0}), EulerToQuat({0, 170, 0})},
        {quat(1, 0, 0, 0), quat(-0.6f, 0, 0.8f, 0)},
        {EulerToQuat({0, 30, 0}), EulerToQuat({0, 30.001f, 0})},
        {EulerToQuat({5, 6, 7}), EulerToQuat({5, 6, 7})},
        {EulerToQuat({5, 6, 7}), -EulerToQuat({5, 6, 7})},
        {EulerToQuat({0, 0, 0}), EulerToQuat({0, 0.05f, 0})},
    };
    for (int i = 0; i < 200; ++i)
        pairs.emplace_back(anyRotation(), anyRotation());
    const float steps[] = {0.0f, 1e-7f, 0.03125f, 0.25f, 0.5f, 0.7071f, 0.999f, 1.0f, -0.1f, 1.1f};
    for (const auto& [from, to] : pairs) {
        const float angle = engine::SlerpAngle(from, to);
        for (const float t : steps) {
            const quat expected = glm::slerp(from, to, t);
            const quat actual = engine::Slerp(from, to, angle, t);
            EXPECT_TRUE(SameBits(actual, expected))
                << "t " << t << " from " << from.w << ' ' << from.x << ' ' << from.y << ' ' << from.z;
        }
    }
}

}  // namespace
