/*
 * Builds tweens for transforms and plain values and hands them to the TweenSystem of a scene,
 * which owns and advances them; the caller gets only a weak handle. Simple properties are reached
 * through getter and setter closures, while rotations, paths, shakes and punches have tween
 * classes of their own. The scene comes from the object where it has one, otherwise from the
 * current scene. Creation goes through System, whereas the kill and query calls use FindSystem and
 * treat a missing system as nothing running.
 */
#include "engine/tween/Tweens.h"

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// The scene an object lives in; the current scene for objects of no scene.
Scene& SceneOf(const Object& object) {
    // The run-time type decides, so an owner passed as a plain Object still finds its own scene
    // even when another scene is current.
    if (const auto* go = dynamic_cast<const GameObject*>(&object)) return go->scene();
    if (const auto* component = dynamic_cast<const Component*>(&object)) return component->scene();
    Scene* current = Scene::Current();
    // Precondition for owners that are neither game object nor component: some scene is current.
    // The assert checks this only in builds without NDEBUG.
    assert(current && "a tween needs a scene");
    return *current;
}

// The target is the game object, not the transform. TweenSystem compares targets by address, and
// the Transform overloads of Kill and IsTweening ask for the game object, so using the transform
// here would make them miss these tweens.
Ref<const Object> TargetOf(const Transform& transform) {
    return Ref<const Object>(&transform.gameObject());
}

// Shakes and punches step through this many offsets: `perSecond` over `duration`, at least two.
int OffsetCount(int perSecond, float duration) {
    // A rate below 1 counts as 1, and the product is rounded to the nearest whole number. A rate
    // of 10 over 0.5 seconds gives 5 offsets; over 0.04 seconds it gives 0.4, which rounds to 0
    // and is raised to 2.
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(perSecond, 1)) * duration)));
}

// Only builds the tween; it does not run until a caller adds it to a TweenSystem. The transform
// serves just to find the target, since reads and writes go through the two closures.
std::shared_ptr<Tween> Vec3Tween(Transform& t, std::function<glm::vec3()> getter,
                                 std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                                 float duration) {
    return MakeTween<ValueTween<glm::vec3>>(TargetOf(t), std::move(getter), std::move(setter), to, duration);
}

// Animates a single float and writes it into one component of a vector property: axis 0 is x, 1 is
// y, 2 is z. The getter is copied into both closures because the write needs it as much as the
// read does.
std::shared_ptr<Tween> AxisTween(Transform& t, std::function<glm::vec3()> getter,
                                 std::function<void(const glm::vec3&)> setter, int axis, float to,
                                 float duration) {
    // Reads the other axes again at every write, so tweens of different axes combine.
    return MakeTween<ValueTween<float>>(
        TargetOf(t), [getter, axis] { return getter()[axis]; },
        [getter, setter, axis](const float& value) {
            // With the property at (1, 2, 3) and axis 1, a value of 5 writes back (1, 5, 3). A
            // vector remembered from the start would undo what another axis tween wrote since.
            glm::vec3 v = getter();
            v[axis] = value;
            setter(v);
        },
        to, duration);
}

// This closure and the five accessors after it hold a plain reference to the transform. They do
// not keep it alive, so they must not be called after it is destroyed.
std::function<glm::vec3()> WorldPosition(Transform& t) {
    return [&t] { return t.position(); };
}
std::function<void(const glm::vec3&)> SetWorldPosition(Transform& t) {
    return [&t](const glm::vec3& p) { t.SetPosition(p); };
}
std::function<glm::vec3()> LocalPosition(Transform& t) {
    return [&t] { return t.localPosition(); };
}
std::function<void(const glm::vec3&)> SetLocalPosition(Transform& t) {
    return [&t](const glm::vec3& p) { t.SetLocalPosition(p); };
}
std::function<glm::vec3()> LocalScale(Transform& t) {
    return [&t] { return t.localScale(); };
}
std::function<void(const glm::vec3&)> SetLocalScale(Transform& t) {
    return [&t](const glm::vec3& s) { t.SetLocalScale(s); };
}

// FastBeyond360 animates the three angle numbers like any other vector; the remaining modes go to
// RotationTween with a goal that says how to read `euler`. `local` picks the space in both cases.
TweenHandle RotateTween(Transform& t, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        // The Euler angles themselves, so 0 to 720 turns twice.
        auto getter = local ? std::function<glm::vec3()>([&t] { return t.localEulerAngles(); })
                            : std::function<glm::vec3()>([&t] { return t.eulerAngles(); });
        // Must use the same space as the getter, or the start would be read in one space and
        // written in the other. Both branches are wrapped in std::function because two lambdas
        // have no common type for the conditional.
        auto setter =
            local ? std::function<void(const glm::vec3&)>(
                        [&t](const glm::vec3& e) { t.SetLocalEulerAngles(e); })
                  : std::function<void(const glm::vec3&)>([&t](const glm::vec3& e) { t.SetEulerAngles(e); });
        return TweenHandle(t.gameObject().scene().System<TweenSystem>().Add(
            Vec3Tween(t, std::move(getter), std::move(setter), euler, duration)));
    }
    // The last branch takes every mode not named before it, so a value added to RotateMode would
    // be treated as AddLocal until it gets a case here.
    const RotationTween::Goal goal = mode == RotateMode::Fast           ? RotationTween::Goal::Angles
                                     : mode == RotateMode::WorldAxisAdd ? RotationTween::Goal::AddWorld
                                                                        : RotationTween::Goal::AddLocal;
    return TweenHandle(t.gameObject().scene().System<TweenSystem>().Add(
        MakeTween<RotationTween>(t, local, goal, euler, duration)));
}

}  // namespace

// `owner` only selects the scene; the tween keeps the target it was built with. A null tween is
// not queued and yields an empty handle, on which calls do nothing.
TweenHandle Tweens::Add(const Object& owner, std::shared_ptr<Tween> tween) {
    return TweenHandle(SceneOf(owner).System<TweenSystem>().Add(std::move(tween)));
}

// Takes the scene straight from the game object, without the casts and the current-scene fallback
// of SceneOf.
TweenHandle Tweens::Add(Transform& transform, std::shared_ptr<Tween> tween) {
    return TweenHandle(transform.gameObject().scene().System<TweenSystem>().Add(std::move(tween)));
}

// ---- moves ------------------------------------------------------------------------------------

TweenHandle Tweens::Move(Transform& t, const glm::vec3& to, float duration) {
    return Add(t, Vec3Tween(t, WorldPosition(t), SetWorldPosition(t), to, duration));
}
TweenHandle Tweens::MoveX(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, WorldPosition(t), SetWorldPosition(t), 0, to, duration));
}
TweenHandle Tweens::MoveY(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, WorldPosition(t), SetWorldPosition(t), 1, to, duration));
}
TweenHandle Tweens::MoveZ(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, WorldPosition(t), SetWorldPosition(t), 2, to, duration));
}
TweenHandle Tweens::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    return Add(t, Vec3Tween(t, LocalPosition(t), SetLocalPosition(t), to, duration));
}
TweenHandle Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalPosition(t), SetLocalPosition(t), 0, to, duration));
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalPosition(t), SetLocalPosition(t), 1, to, duration));
}
TweenHandle Tweens::LocalMoveZ(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalPosition(t), SetLocalPosition(t), 2, to, duration));
}

// ---- rotations --------------------------------------------------------------------------------

TweenHandle Tweens::Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTween(t, euler, duration, mode, false);
}
TweenHandle Tweens::LocalRotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTween(t, euler, duration, mode, true);
}
TweenHandle Tweens::LookAt(Transform& t, const glm::vec3& point, float duration, const glm::vec3& up) {
    // The point travels in the parameter that carries Euler angles for the other goals; FacePoint
    // is what marks it as a position. `up` is passed only here, the other rotations leave it at
    // its default.
    return Add(t, MakeTween<RotationTween>(t, false, RotationTween::Goal::FacePoint, point, duration, up));
}

// ---- scale ------------------------------------------------------------------------------------

TweenHandle Tweens::Scale(Transform& t, const glm::vec3& to, float duration) {
    return Add(t, Vec3Tween(t, LocalScale(t), SetLocalScale(t), to, duration));
}
TweenHandle Tweens::Scale(Transform& t, float to, float duration) {
    // One factor for all three axes: 2 becomes (2, 2, 2).
    return Scale(t, glm::vec3(to), duration);
}
TweenHandle Tweens::ScaleX(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalScale(t), SetLocalScale(t), 0, to, duration));
}
TweenHandle Tweens::ScaleY(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalScale(t), SetLocalScale(t), 1, to, duration));
}
TweenHandle Tweens::ScaleZ(Transform& t, float to, float duration) {
    return Add(t, AxisTween(t, LocalScale(t), SetLocalScale(t), 2, to, duration));
}

// ---- paths, shakes, punches -------------------------------------------------------------------

TweenHandle Tweens::Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type,
                         const PathOptions& options) {
    // The waypoints are taken by value and moved on, so a caller that passes a temporary list pays
    // for no copy.
    return Add(t, MakeTween<PathTween>(t, std::move(waypoints), duration, type, options));
}

namespace {

// Hands the tween a function that makes the offsets, not the offsets themselves. The function
// captures its numbers by value, so it stays valid after this call returns; the count is already
// fixed here from vibrato and duration.
std::shared_ptr<Tween> Shake(Transform& t, OffsetChannel channel, float duration, const glm::vec3& strength,
                             int vibrato, float randomness, bool fadeOut) {
    const int count = OffsetCount(vibrato, duration);
    return MakeTween<OffsetTween>(
        t, channel, [=] { return OffsetTween::ShakeTrack(count, strength, randomness, fadeOut); }, duration);
}

// Works like Shake but with a punch track. The vector comes before the duration here, the reverse
// of Shake.
std::shared_ptr<Tween> Punch(Transform& t, OffsetChannel channel, const glm::vec3& punch, float duration,
                             int vibrato, float elasticity) {
    const int count = OffsetCount(vibrato, duration);
    return MakeTween<OffsetTween>(
        t, channel, [=] { return OffsetTween::PunchTrack(count, punch, elasticity); }, duration);
}

}  // namespace

TweenHandle Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    // A single strength applies to all three axes: 0.5 becomes (0.5, 0.5, 0.5).
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Add(t, Shake(t, OffsetChannel::LocalPosition, duration, strength, vibrato, randomness, fadeOut));
}
TweenHandle Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    // The channel is the only thing that tells the position, rotation and scale shakes apart; the
    // track is built the same way for each.
    return Add(t, Shake(t, OffsetChannel::LocalRotation, duration, strength, vibrato, randomness, fadeOut));
}
TweenHandle Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    return Add(t, Shake(t, OffsetChannel::LocalScale, duration, strength, vibrato, randomness, fadeOut));
}

TweenHandle Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    return Add(t, Punch(t, OffsetChannel::LocalPosition, punch, duration, vibrato, elasticity));
}
TweenHandle Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return Add(t, Punch(t, OffsetChannel::LocalScale, punch, duration, vibrato, elasticity));
}
TweenHandle Tweens::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    return Add(t, Punch(t, OffsetChannel::LocalRotation, punch, duration, vibrato, elasticity));
}

// ---- values -----------------------------------------------------------------------------------

TweenHandle Tweens::Float(const Object& owner, std::function<float()> getter,
                          std::function<void(float)> setter, float to, float duration) {
    return To(owner, std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tweens::Value(const Object& owner, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    // The getter returns the captured `from`, so the start does not depend on when it is read.
    // Going from 0 to 10, `onUpdate` serves as the setter and receives the values in between.
    return To(
        owner, [from] { return from; }, std::move(onUpdate), to, duration);
}

// ---- sequences and bulk control ---------------------------------------------------------------

SequenceHandle Tweens::Sequence() {
    Scene* scene = Scene::Current();
    assert(scene && "a sequence needs a current scene");
    // Has to be a SequenceTween, because the builders of SequenceHandle cast to that class
    // unchecked. With no owner given, the sequence is ended through its handle or by KillAll,
    // which does not look at targets.
    return SequenceHandle(scene->System<TweenSystem>().Add(MakeTween<SequenceTween>(nullptr)));
}

// The owner both selects the scene and is handed to the sequence, unlike the overload above, which
// has neither.
SequenceHandle Tweens::Sequence(const Object& owner) {
    return SequenceHandle(
        SceneOf(owner).System<TweenSystem>().Add(MakeTween<SequenceTween>(Ref<const Object>(&owner))));
}

// Searches only the scene of `target`, so a tween added through an owner in another scene is not
// reached. The result is 0 when that scene has no tween system.
int Tweens::Kill(const Object& target, bool complete) {
    TweenSystem* system = SceneOf(target).FindSystem<TweenSystem>();
    return system ? system->Kill(target, complete) : 0;
}

// Matches by game object, so move and scale tweens running on the same object are killed together,
// whichever property the caller had in mind.
int Tweens::Kill(const Transform& transform, bool complete) {
    return Kill(transform.gameObject(), complete);
}

// Having no current scene is allowed here and returns 0, where Sequence asserts. Tweens of scenes
// other than the current one keep running.
int Tweens::KillAll(bool complete) {
    Scene* scene = Scene::Current();
    TweenSystem* system = scene ? scene->FindSystem<TweenSystem>() : nullptr;
    return system ? system->KillAll(complete) : 0;
}

// A tween placed inside a sequence does not count under its own target, since the system skips
// nested tweens.
bool Tweens::IsTweening(const Object& target) {
    const TweenSystem* system = SceneOf(target).FindSystem<TweenSystem>();
    return system && system->IsTweening(target);
}

bool Tweens::IsTweening(const Transform& transform) {
    return IsTweening(transform.gameObject());
}

}  // namespace engine
