/*
 * Keeps a tree of poses in which local position, rotation and scale are the source of truth and
 * the world pose is a cache derived on demand. World-space setters convert to the parent's space
 * and end in the Assign functions, which store the value and flag the cache as stale. Reads of
 * world rotation, scale or matrix go through RefreshWorld, which updates ancestors first and
 * compares their change counts with the ones it last used. Points are converted by walking the
 * local values along the chain instead. Re-parenting and reordering edit the parent's child list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

// Rotation whose forward axis is `forward` and whose up axis leans towards `up`.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float length = glm::length(forward);
    if (length < 1e-8f) return glm::quat(1, 0, 0, 0);
    forward /= length;
    glm::vec3 right = glm::cross(up, forward);
    // The cross product vanishes when `up` and forward are parallel. The fallback crosses with an
    // axis well away from forward: looking straight up gives right = +x and a true up of -z.
    if (glm::length(right) < 1e-6f) {
        // Looking straight along `up`: pick any right axis perpendicular to forward.
        right = glm::cross(std::abs(forward.x) < 0.9f ? kRight : kUp, forward);
        right = glm::cross(forward, right);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

// An axis flattened to scale 0 has no inverse, so it yields 0 here rather than an infinity or NaN
// that would spread into the local pose.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::abs(b[i]) < 1e-12f ? 0.0f : a[i] / b[i];
    return r;
}

}  // namespace

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (a < 0) a += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float; this brings it
    // to 0 and keeps the range half-open.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float WrapAngle180(float degrees) {
    float a = WrapAngle360(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first, hence roll, pitch, yaw. QuatToEuler reads its matrix
    // entries on the basis of this order, so the two must change together.
    return glm::normalize(glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) *
                          glm::angleAxis(r.z, kForward));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // m = Ry * Rx * Rz; glm matrices are column-major, so m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Entry (1, 2) of the product is -sin(pitch). Rounding can push it just past 1, where asin
    // would return NaN.
    const float sinPitch = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: put the whole turn into yaw.
        yaw = std::atan2(-at(2, 0), at(0, 0));
        roll = 0.0f;
    }
    return {WrapAngle360(glm::degrees(pitch)), WrapAngle360(glm::degrees(yaw)),
            WrapAngle360(glm::degrees(roll))};
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRot);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    AssignRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::position() const {
    // Worked out from local values up the chain, so reading a position leaves the cached world
    // pose as it is.
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(const glm::vec3& p) {
    AssignPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    RefreshWorld();
    return worldRotation;
}

glm::quat Transform::ComputeRotation() const {
    // What RefreshWorld derives: a cached value was derived the same way from the same rotations
    // (a change of either marks it stale).
    return parentTransform ? glm::normalize(parentTransform->rotation() * localRot) : localRot;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to get the local
    // one.
    AssignRotation(parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * q)
                                   : glm::normalize(q));
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
    RefreshWorld();
    return worldScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * kForward;
}
glm::vec3 Transform::right() const {
    return rotation() * kRight;
}
glm::vec3 Transform::up() const {
    return rotation() * kUp;
}

void Transform::SetForward(const glm::vec3& direction) {
    // A near-zero direction gives the identity as world rotation, whereas LookAt keeps the current
    // rotation in that case.
    SetRotation(LookRotation(direction, kUp));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (glm::length(direction) < 1e-8f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

glm::quat Transform::LookAtRotation(const glm::vec3& worldPoint, const glm::vec3& worldUp) const {
    const glm::vec3 direction = worldPoint - position();
    if (glm::length(direction) < 1e-8f) return rotation();
    const glm::quat look = LookRotation(direction, worldUp);
    // The local rotation SetRotation would keep, then the world rotation RefreshWorld derives from it.
    if (!parentTransform) return glm::normalize(look);
    const glm::quat parentRotation = parentTransform->rotation();
    return glm::normalize(parentRotation * glm::normalize(glm::inverse(parentRotation) * look));
}

Transform::Turn Transform::StartLookAtTurn(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    if (!parentTransform) {
        const glm::quat from = localRot;
        const glm::quat to = LookAtRotation(worldPoint, worldUp);
        AssignRotation(glm::normalize(from));
        return {from, to};
    }
    // ComputeRotation, LookAtRotation and SetRotation written out around one read of the parent.
    const glm::quat parentRotation = parentTransform->rotation();
    const glm::quat toParent = glm::inverse(parentRotation);
    const glm::quat from = glm::normalize(parentRotation * localRot);
    glm::quat to;
    const glm::vec3 direction = worldPoint - parentTransform->TransformPoint(localPos);
    if (glm::length(direction) < 1e-8f) {
        // Too close to have a direction, so the turn ends where it starts. This has to be read
        // before the AssignRotation below, which may change the local rotation in its last bits.
        to = rotation();
    } else {
        to = glm::normalize(parentRotation * glm::normalize(toParent * LookRotation(direction, worldUp)));
    }
    AssignRotation(glm::normalize(toParent * from));
    return {from, to};
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // TransformDirection leaves scale out, so a Self move of (0, 0, 1) at yaw 90 goes one world
    // unit along +x even if the object is scaled by 2.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies on the left of the world rotation.
        AssignRotation(glm::normalize(localRot * turn));
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // The axis must not be zero, since normalizing it would give NaN. Position and rotation then
    // take the same turn: around the origin, (0, 0, 5) turned 90 about +y lands on (5, 0, 0),
    // still showing the origin the same side.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

glm::mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return worldMatrix;
}

Transform::WorldPose Transform::worldPose() const {
    if (!WorldPoseCurrent()) RefreshWorld();
    return {worldMatrix, worldRotation, worldScale, changes};
}

namespace {

// Whether two values are the same to the bit (a setter given the value it holds changes nothing).
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bits treats 0 and -0 as different, and a NaN as equal to the same NaN, unlike ==.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::AssignPosition(const glm::vec3& p) {
    if (SameBits(p, localPos)) return;
    localPos = p;
    // axesStale stays as it was, because a move affects just the translation column.
    MarkChanged();
}

void Transform::AssignRotation(const glm::quat& q) {
    if (SameBits(q, localRot)) return;
    localRot = q;
    axesStale = true;
    MarkChanged();
}

void Transform::AssignScale(const glm::vec3& s) {
    if (SameBits(s, localScl)) return;
    localScl = s;
    axesStale = true;
    MarkChanged();
}

void Transform::RefreshWorld() const {
    if (parentTransform) {
        parentTransform->RefreshWorld();
        // The parent is current by now, so an equal count proves that nothing above has changed
        // since this pose was derived.
        if (!localChanged && parentChanges == parentTransform->changes) return;
    } else if (!localChanged) {
        return;
    }
    // Saved before the block below clears the flag, because the world axes further down still need
    // to know.
    const bool axesChanged = axesStale;
    if (axesStale) {
        // Rotation * scale, written out: the same values without a matrix product.
        const glm::mat3 rotation = glm::mat3_cast(localRot);
        localAxes[0] = rotation[0] * localScl.x;
        localAxes[1] = rotation[1] * localScl.y;
        localAxes[2] = rotation[2] * localScl.z;
        axesStale = false;
    }
    if (parentTransform) {
        // Both matrices are affine (last row 0 0 0 1), so the product needs only their upper three
        // rows; the sums run in the order of the full product, so the values are the same.
        const glm::mat4& p = parentTransform->worldMatrix;
        // If a parent only moves, its `changes` goes up but its `linearChanges` does not. A child
        // that kept its own rotation and scale then skips this block and rebuilds just the
        // translation column below.
        if (axesChanged || parentLinearChanges != parentTransform->linearChanges) {
            for (int c = 0; c < 3; ++c) {
                const glm::vec3& l = localAxes[c];
                worldMatrix[c] = p[0] * l.x + p[1] * l.y + p[2] * l.z;
            }
            worldRotation = glm::normalize(parentTransform->worldRotation * localRot);
            worldScale = parentTransform->worldScale * localScl;
            parentLinearChanges = parentTransform->linearChanges;
            // Passes the change on: children compare this count to decide whether their own axes
            // need deriving again.
            ++linearChanges;
        }
        worldMatrix[3] = p[0] * localPos.x + p[1] * localPos.y + p[2] * localPos.z + p[3];
        parentChanges = parentTransform->changes;
    } else {
        if (axesChanged) {
            // The last row as a scaled rotation matrix has it (a negative scale gives -0).
            for (int c = 0; c < 3; ++c)
                worldMatrix[c] = glm::vec4(localAxes[c], 0.0f * localScl[c]);
            worldRotation = localRot;
            worldScale = localScl;
            ++linearChanges;
        }
        worldMatrix[3] = glm::vec4(localPos, 1.0f);
    }
    localChanged = false;
    // Moved on for any recomputation, even a pure move, since this is how children and callers of
    // changeCount() notice it.
    ++changes;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Inverted afresh on each call, so keep the result when converting many points.
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then offset: with scale 2, yaw 90 and position (10, 0, 0), the point
    // (0, 0, 1) becomes (0, 0, 2), (2, 0, 0) and finally (12, 0, 0).
    const glm::vec3 inParent = localPos + localRot * (localScl * local);
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The outermost ancestor is undone first, then each level in turn down to this one, the
    // reverse of TransformPoint.
    const glm::vec3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(localRot) * (inParent - localPos), localScl);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    const glm::vec3 inParent = localRot * (localScl * local);
    return parentTransform ? parentTransform->TransformVector(inParent) : inParent;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) {
        SetAsLastSibling();
        return;
    }
    // The walk starts at the new parent itself, so parenting to itself is refused too. A cycle
    // would make the loops and recursion over parents endless.
    for (Transform* t = newParent; t; t = t->parentTransform) {
        if (t == this) {
            Log::Debug("engine: SetParent refused: '" + owner->name() + "' cannot become a child of itself");
            return;
        }
    }
    // The active state and world pose depend on the old parent, so they are read before the link
    // is cut.
    const bool wasActive = owner->activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 scaleInWorld = lossyScale();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    // Counts of two different parents say nothing about each other and may happen to be equal, so
    // the flags force a full derivation under the new one.
    axesStale = true;
    MarkChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divided axis by axis: world scale 2 under a parent of world scale 4 becomes local scale
        // 0.5.
        AssignScale(newParent ? SafeDivide(scaleInWorld, newParent->lossyScale()) : scaleInWorld);
    }
    // Called last, when links and pose are final, with the active state from before the move.
    owner->OnParentChanged(wasActive);
}

void Transform::DetachFromParent() {
    // The local values are left alone below, so the world pose may jump; SetParent restores it
    // when asked to.
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
    axesStale = true;
    MarkChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* child : children) {
        if (child->owner->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A dead end does not stop the search: if two children are named "a" and just the second
        // has a "b", "a/b" still finds it.
        if (Transform* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::FindWithPrefix(std::string_view prefix) const {
    for (Transform* child : children) {
        if (child->owner->name().starts_with(prefix)) return child;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return owner->RootIndex();
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    // Moved along the list, so an object that is already in place (a pooled object sent to the
    // end again) moves nothing.
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end()) return;
    // Out-of-range indexes go to the nearest end. The list holds at least this transform, so the
    // upper bound is never negative.
    const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (at < to) {
        // Rotating keeps the others in order: moving A to index 2 in A B C D gives B C A D, and in
        // the other branch moving D to index 1 gives A D B C.
        std::rotate(at, at + 1, to + 1);
    } else if (to < at) {
        std::rotate(to, at, at + 1);
    }
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    // The size is one past the last index; SetSiblingIndex clamps it.
    SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself, and descendants at any depth
    // match.
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
