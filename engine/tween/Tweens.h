#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/OffsetTween.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/TweenAllocator.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Scene;

// The factories of every tween kind, and bulk control, as game code calls them:
//   Tweens::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
// Each tween runs in the scene of its target (the transform's game object, or the given owner) and
// is dropped silently (no callbacks) once that target is destroyed. Durations are seconds of scaled
// frame time; start values are taken at the first update, so moving an object after creating its
// tween and before the frame's tween phase makes the tween start from the new place. The default
// ease is OutQuad (Linear for sequences). Main thread only.
class Tweens final {
public:
    Tweens() = delete;

    // World position to `to`; the X/Y/Z forms move one axis and leave the others to other writers.
    static TweenHandle Move(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle MoveX(Transform& transform, float to, float duration);
    static TweenHandle MoveY(Transform& transform, float to, float duration);
    static TweenHandle MoveZ(Transform& transform, float to, float duration);
    // Local position (relative to the parent) to `to`.
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle LocalMoveX(Transform& transform, float to, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float to, float duration);
    static TweenHandle LocalMoveZ(Transform& transform, float to, float duration);

    // World rotation to (or, for the Add modes, by) `euler` degrees; see RotateMode.
    static TweenHandle Rotate(Transform& transform, const glm::vec3& euler, float duration,
                              RotateMode mode = RotateMode::Fast);
    // As Rotate, on the local rotation (the Add modes: WorldAxisAdd turns about the parent's axes).
    static TweenHandle LocalRotate(Transform& transform, const glm::vec3& euler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Turns to face a world point (the shortest way), keeping up near `up`.
    static TweenHandle LookAt(Transform& transform, const glm::vec3& point, float duration,
                              const glm::vec3& up = {0, 1, 0});

    // Local scale to `to` (a float scales all three axes alike).
    static TweenHandle Scale(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle Scale(Transform& transform, float to, float duration);
    static TweenHandle ScaleX(Transform& transform, float to, float duration);
    static TweenHandle ScaleY(Transform& transform, float to, float duration);
    static TweenHandle ScaleZ(Transform& transform, float to, float duration);

    // Along `waypoints` from the position at the first update, at constant speed; see PathOptions
    // for local space, closing the loop and facing along the path.
    static TweenHandle Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                            PathType type = PathType::Linear, const PathOptions& options = {});

    // Random shakes around the pose at the first update, back to it at the end. `vibrato` is shakes
    // per second, `randomness` the degrees each direction may stray from the opposite of the last;
    // strength in world units, degrees (rotation) or scale units. Draws from the engine's random.
    static TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& transform, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, float strength = 90,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& transform, float duration, const glm::vec3& strength,
                                  int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // A punch towards `punch` (an offset of the local position / scale, or Euler degrees) that
    // swings back to the pose at the first update. `vibrato` is swings per second; `elasticity`
    // in [0, 1] how far each swing goes past the rest pose.
    static TweenHandle PunchPosition(Transform& transform, const glm::vec3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchRotation(Transform& transform, const glm::vec3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1);

    // A float read through `getter` at the first update and written through `setter`, bound to
    // `owner` (dropped when the owner is destroyed).
    static TweenHandle Float(const Object& owner, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration);
    // A float from `from` to `to`, handed to `onUpdate` every update; bound to `owner`.
    static TweenHandle Value(const Object& owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate);
    // Any value the getter returns (float, vec2, vec3, vec4 colour), bound to `owner`: the base of
    // fades, fill amounts and colour tweens of UI elements.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires TweenableValue<T> && std::invocable<Setter&, const T&>
    static TweenHandle To(const Object& owner, Getter getter, Setter setter, const T& to, float duration) {
        return Add(owner,
                   MakeTween<ValueTween<T>>(Ref<const Object>(&owner), std::function<T()>(std::move(getter)),
                                            std::function<void(const T&)>(std::move(setter)), to, duration));
    }

    // An empty sequence in the current scene, with no target (or bound to `owner`).
    static SequenceHandle Sequence();
    static SequenceHandle Sequence(const Object& owner);

    // Kills the top-level tweens whose target is `target` (a transform's target is its game
    // object); with `complete` they jump to their end first. Returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    // Kills every tween of the current scene.
    static int KillAll(bool complete = false);
    // True when `target` has an active top-level tween.
    [[nodiscard]] static bool IsTweening(const Object& target);
    [[nodiscard]] static bool IsTweening(const Transform& transform);

private:
    static TweenHandle Add(const Object& owner, std::shared_ptr<Tween> tween);
    static TweenHandle Add(Transform& transform, std::shared_ptr<Tween> tween);
};

}  // namespace engine
