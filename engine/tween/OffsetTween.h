#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a shake or punch moves: the local position, the local rotation (offsets in Euler degrees)
// or the local scale.
enum class OffsetChannel { LocalPosition, LocalRotation, LocalScale };

// Shakes and punches: moves a transform through a track of offsets from its pose at the first
// update, at even times, and back to that pose exactly at the end.
class OffsetTween final : public Tween {
public:
    // Builds the offsets at the first update; the last one should be zero.
    using TrackBuilder = std::function<std::vector<glm::vec3>()>;

    OffsetTween(Transform& transform, OffsetChannel channel, TrackBuilder builder, float duration);

    // Random offsets of a shake: `count` directions, each turned from the opposite of the last by up
    // to `randomness` degrees, scaled by `strength` (fading to nothing with `fadeOut`), then zero.
    // Draws from the engine's random generator.
    [[nodiscard]] static std::vector<glm::vec3> ShakeTrack(int count, const glm::vec3& strength,
                                                           float randomness, bool fadeOut);
    // Offsets of a punch: `punch`, then swings back and forth shrinking to zero, their size scaled
    // by `elasticity` (0 = straight back, 1 = swings as far as the punch).
    [[nodiscard]] static std::vector<glm::vec3> PunchTrack(int count, const glm::vec3& punch,
                                                           float elasticity);

    // The offsets in use; valid once started.
    [[nodiscard]] const std::vector<glm::vec3>& Track() const { return track; }

protected:
    void Capture() override;
    void Apply(float progress) override;

private:
    [[nodiscard]] glm::vec3 OffsetAt(float progress) const;

    Transform* transform;  // valid while the target lives (checked before every call)
    OffsetChannel channel;
    TrackBuilder builder;
    std::vector<glm::vec3> track;
    glm::vec3 startVector{0};
    glm::quat startRotation{1, 0, 0, 0};
};

}  // namespace engine
