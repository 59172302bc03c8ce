/*
 * Plays shakes and punches as a list of offsets added to a captured rest pose. Capture builds the
 * track and reads the rest pose of the chosen channel; Apply then interpolates an offset from the
 * track and writes rest pose plus offset. Each write starts from the captured pose and not from
 * the current one, so errors do not build up, but other changes to the same channel are
 * overwritten. ShakeTrack and PunchTrack make tracks ending in zero.
 */
#include "engine/tween/OffsetTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

glm::vec3 RandomUnitVector() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = glm::radians(Random::Range(0.0f, 360.0f));
    // Radius of the sphere's circle at height z, so the result has length 1: z = 0.6 gives r =
    // 0.8. The max keeps rounding from passing a negative number to the root.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// `v` turned by `degrees` about a random axis perpendicular to it.
glm::vec3 TurnRandomly(const glm::vec3& v, float degrees) {
    // The cross product with a random vector is perpendicular to v. When the two are nearly
    // parallel it is too short to normalize, so a fixed axis well away from v is used instead.
    glm::vec3 axis = glm::cross(v, RandomUnitVector());
    if (glm::length(axis) < 1e-4f)
        axis = glm::cross(v, std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * v;
}

}  // namespace

OffsetTween::OffsetTween(Transform& transform, OffsetChannel channel, TrackBuilder builder, float duration)
    : Tween(Ref<const Object>(&transform.gameObject()), duration),
      transform(&transform),
      channel(channel),
      builder(std::move(builder)) {}

std::vector<glm::vec3> OffsetTween::ShakeTrack(int count, const glm::vec3& strength, float randomness,
                                               bool fadeOut) {
    // At least one real offset and the closing zero; this also keeps count - 1 from being zero in
    // the fade.
    count = std::max(count, 2);
    std::vector<glm::vec3> offsets;
    offsets.reserve(static_cast<size_t>(count));
    glm::vec3 direction = RandomUnitVector();
    for (int i = 0; i < count - 1; ++i) {
        // Reversing first makes the shake cross the rest pose between offsets. With randomness 0
        // it swings along a single line.
        if (i > 0) direction = TurnRandomly(-direction, Random::Range(-randomness, randomness));
        // A count of 5 gives fades of 1, 0.75, 0.5 and 0.25 before the final zero.
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count - 1) : 1;
        offsets.push_back(direction * strength * fade);
    }
    offsets.emplace_back(0);
    return offsets;
}

std::vector<glm::vec3> OffsetTween::PunchTrack(int count, const glm::vec3& punch, float elasticity) {
    count = std::max(count, 2);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> offsets;
    offsets.reserve(static_cast<size_t>(count));
    offsets.push_back(punch);
    // For a count of 5 and elasticity 0.5 the track is 1, -0.375, 0.25, -0.125 and 0 times the
    // punch.
    for (int i = 1; i < count - 1; ++i) {
        const float sign = i % 2 == 1 ? -1.0f : 1.0f;
        const float shrink = 1 - static_cast<float>(i) / static_cast<float>(count - 1);
        offsets.push_back(punch * (sign * elasticity * shrink));
    }
    offsets.emplace_back(0);
    return offsets;
}

void OffsetTween::Capture() {
    // An unset builder leaves the track empty, and OffsetAt then gives zero throughout.
    track = builder ? builder() : std::vector<glm::vec3>{};
    switch (channel) {
        case OffsetChannel::LocalPosition:
            startVector = transform->localPosition();
            break;
        case OffsetChannel::LocalRotation:
            startRotation = transform->localRotation();
            break;
        case OffsetChannel::LocalScale:
            startVector = transform->localScale();
            break;
    }
}

glm::vec3 OffsetTween::OffsetAt(float progress) const {
    if (track.empty() || progress >= 1) return glm::vec3(0);
    // Entry i is reached at (i + 1) / size, with an implied zero at progress 0. With 4 entries,
    // progress 0.375 gives x = 1.5, halfway between the first and second. The min below matters
    // when rounding lifts x to the size itself.
    const float x = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(track.size());
    const size_t i = std::min(static_cast<size_t>(x), track.size() - 1);
    const float f = x - static_cast<float>(i);
    const glm::vec3 a = i == 0 ? glm::vec3(0) : track[i - 1];
    return a * (1 - f) + track[i] * f;
}

void OffsetTween::Apply(float progress) {
    const glm::vec3 offset = OffsetAt(progress);
    switch (channel) {
        case OffsetChannel::LocalPosition:
            transform->SetLocalPosition(startVector + offset);
            break;
        case OffsetChannel::LocalRotation:
            // No offset writes the rest pose itself rather than a product with identity.
            transform->SetLocalRotation(offset == glm::vec3(0) ? startRotation
                                                               : startRotation * EulerToQuat(offset));
            break;
        case OffsetChannel::LocalScale:
            transform->SetLocalScale(startVector + offset);
            break;
    }
}

}  // namespace engine
