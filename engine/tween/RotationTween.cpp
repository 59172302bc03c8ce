#include "engine/tween/RotationTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Slerp.h"

namespace engine {

RotationTween::RotationTween(Transform& transform, bool local, Goal goal, const glm::vec3& value,
                             float duration, const glm::vec3& up)
    : Tween(Ref<const Object>(&transform.gameObject()), duration),
      local(local),
      goal(goal),
      transform(&transform),
      value(value),
      up(up) {}

glm::quat RotationTween::Read() const {
    return local ? transform->localRotation() : transform->rotation();
}

void RotationTween::Write(const glm::quat& q) const {
    if (local) {
        transform->SetLocalRotation(q);
    } else {
        transform->SetRotation(q);
    }
}

void RotationTween::Capture() {
    // A turn to face a point starts from the world rotation, read below.
    if (goal != Goal::FacePoint) from = Read();
    switch (goal) {
        case Goal::Angles:
            to = EulerToQuat(IsRelative() ? QuatToEuler(from) + value : value);
            break;
        case Goal::FacePoint: {
            // The transform's own look rotation, so a finished tween equals Transform::LookAt. The
            // start is set back as a world rotation, which rounds the local one the way the turn's
            // own writes do, so what a Start callback reads is the turn's first pose.
            const Transform::Turn turn = transform->StartLookAtTurn(value, up);
            from = turn.from;
            to = turn.to;
            local = false;
            break;
        }
        case Goal::AddWorld:
        case Goal::AddLocal:
            return;
    }
    arc = SlerpAngle(from, to);
}

void RotationTween::Apply(float progress) {
    switch (goal) {
        case Goal::Angles:
        case Goal::FacePoint:
            Write(progress == 1.0f ? to : Slerp(from, to, arc, progress));
            break;
        case Goal::AddWorld:
            Write(EulerToQuat(value * progress) * from);
            break;
        case Goal::AddLocal:
            Write(from * EulerToQuat(value * progress));
            break;
    }
}

}  // namespace engine
