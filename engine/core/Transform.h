#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of one game object, relative to its parent, and its place among
// the parent's ordered children. Rotations are quaternions; Euler angles are degrees applied
// roll (z), then pitch (x), then yaw (y); +z is forward, +y up, +x right; yaw 90 turns forward
// into right, positive pitch looks down.
class Transform final {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner; }

    // Local pose, relative to the parent (the world when there is none).
    [[nodiscard]] glm::vec3 localPosition() const { return localPos; }
    void SetLocalPosition(const glm::vec3& p) { AssignPosition(p); }
    [[nodiscard]] glm::quat localRotation() const { return localRot; }
    void SetLocalRotation(const glm::quat& q) { AssignRotation(glm::normalize(q)); }
    [[nodiscard]] glm::vec3 localScale() const { return localScl; }
    void SetLocalScale(const glm::vec3& s) { AssignScale(s); }
    // Local Euler angles in degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    [[nodiscard]] glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    [[nodiscard]] glm::quat rotation() const;
    // The same value to the bit, worked out without refreshing this transform's cached world pose:
    // for a caller about to turn it, which would leave that refresh unread.
    [[nodiscard]] glm::quat ComputeRotation() const;
    void SetRotation(const glm::quat& q);
    // World Euler angles in degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The world scale as the product of the local scales up the chain (ignores skew).
    [[nodiscard]] glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // World directions of the local axes.
    [[nodiscard]] glm::vec3 forward() const;
    [[nodiscard]] glm::vec3 right() const;
    [[nodiscard]] glm::vec3 up() const;
    // Turns the object so that its forward axis points along `direction` (world).
    void SetForward(const glm::vec3& direction);

    // Turns forward towards a world point, keeping up as close to `worldUp` as possible.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});
    // The world rotation LookAt(worldPoint, worldUp) would leave, without turning: to the bit what
    // rotation() reads right after that call.
    [[nodiscard]] glm::quat LookAtRotation(const glm::vec3& worldPoint,
                                           const glm::vec3& worldUp = {0, 1, 0}) const;
    // The two ends of a turn to face a world point: rotation() as it is, and
    // LookAtRotation(worldPoint, worldUp). The rotation as it is is then set back as a world rotation
    // (SetRotation), which rounds the local one the way the turn's own writes will. Each value is to
    // the bit what those three calls give in that order; the parent's rotation is read once.
    struct Turn {
        glm::quat from;
        glm::quat to;
    };
    Turn StartLookAtTurn(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Cached until this transform or an ancestor changes.
    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] glm::mat4 worldToLocalMatrix() const;
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Rotation only.
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    // Rotation and scale.
    [[nodiscard]] glm::vec3 TransformVector(const glm::vec3& local) const;

    // Hierarchy. A re-parented object becomes the last child of its new parent.
    [[nodiscard]] Transform* parent() const { return parentTransform; }
    // With `worldPositionStays` the world pose is kept; otherwise the local values are kept.
    // A parent that would make a cycle is refused (logged).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] int childCount() const { return static_cast<int>(children.size()); }
    // The child at `index`, or null when out of range.
    [[nodiscard]] Transform* GetChild(int index) const;
    // The first direct child with this name; "a/b" walks a path of names. Null when none.
    [[nodiscard]] Transform* Find(std::string_view name) const;
    // The first direct child whose name starts with `prefix`, or null.
    [[nodiscard]] Transform* FindWithPrefix(std::string_view prefix) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const Transform& other) const;
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }

    // A number that changes whenever the world pose may have changed since it was last read: a
    // change of this transform's local pose or parent, or of any ancestor's. Equal readings mean an
    // unchanged world pose, so a system can skip work for objects that did not move.
    [[nodiscard]] std::uint64_t changeCount() const {
        // Read clean, so the next change marks it stale again and moves the count on.
        if (!WorldPoseCurrent()) RefreshWorld();
        return changes;
    }
    // Asks for the memory changeCount() reads of this transform ahead of its use (a loop over many
    // transforms): the parent link, the counts and the changed flag, first to last.
    void PrefetchChangeCount() const {
        __builtin_prefetch(&parentTransform);
        __builtin_prefetch(&localChanged);
    }
    // Asks for the memory a write of the local pose reads and writes (a loop turning many objects).
    void PrefetchLocalPose() const {
        __builtin_prefetch(&parentTransform);
        __builtin_prefetch(&localRot);
        __builtin_prefetch(reinterpret_cast<const char*>(&localRot) + sizeof(localRot) - 1);
    }
    // Asks for the memory a child's world pose is derived from (this one's cached world pose).
    void PrefetchWorldPose() const {
        __builtin_prefetch(&changes);
        __builtin_prefetch(&worldMatrix);
        __builtin_prefetch(reinterpret_cast<const char*>(&worldMatrix) + 64);
    }

    // The world pose and its change count, brought up to date once.
    struct WorldPose {
        glm::mat4 matrix;
        glm::quat rotation;
        glm::vec3 scale;
        std::uint64_t changeCount;
    };
    [[nodiscard]] WorldPose worldPose() const;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    // The local pose takes a new value; one equal to the old to the bit changes nothing.
    void AssignPosition(const glm::vec3& p);
    void AssignRotation(const glm::quat& q);
    void AssignScale(const glm::vec3& s);
    // The local pose or the parent changed: the cached world pose is stale. Descendants see it when
    // they are read (their parent's count moved on), so nothing below is visited.
    void MarkChanged() { localChanged = true; }
    // Brings the cached world pose up to date (parents first).
    void RefreshWorld() const;
    // Whether the cached world pose is up to date: nothing changed up the chain since it was derived
    // (RefreshWorld would then do nothing).
    [[nodiscard]] bool WorldPoseCurrent() const {
        for (const Transform* t = this;; t = t->parentTransform) {
            if (t->localChanged) return false;
            const Transform* parent = t->parentTransform;
            if (!parent) return true;
            if (t->parentChanges != parent->changes) return false;
        }
    }

    // What a check for a change reads comes first, next to the owner's layer (a collider's check
    // reads both).
    Transform* parentTransform = nullptr;
    // World pose cache: valid while the local pose and parent are unchanged (`localChanged` false)
    // and the parent's count is the one it was derived from. `changes` counts its recomputations.
    mutable std::uint64_t changes = 0;
    mutable std::uint64_t parentChanges = 0;
    mutable bool localChanged = true;
    // The rotation and scale columns of the local matrix, valid while `axesStale` is false (set too
    // when the parent changes, so the rotation and scale part is derived afresh).
    mutable bool axesStale = true;
    // The same as `changes` for the rotation and scale part of the world pose (matrix columns,
    // rotation, scale): an object whose parent only moved keeps its own and derives only its position.
    mutable std::uint64_t linearChanges = 0;
    mutable std::uint64_t parentLinearChanges = 0;
    GameObject* owner;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    mutable glm::vec3 localAxes[3]{};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
    std::vector<Transform*> children;
};

// Quaternion from Euler degrees in the engine's order (roll z, then pitch x, then yaw y).
[[nodiscard]] glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler degrees of a rotation, each in [0, 360).
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& q);
// An angle in degrees brought into (-180, 180].
[[nodiscard]] float WrapAngle180(float degrees);
// An angle in degrees brought into [0, 360).
[[nodiscard]] float WrapAngle360(float degrees);

}  // namespace engine
