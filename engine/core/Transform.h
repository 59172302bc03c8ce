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
    void SetLocalPosition(const glm::vec3& p) {
        localPos = p;
        MarkChanged();
    }
    [[nodiscard]] glm::quat localRotation() const { return localRot; }
    void SetLocalRotation(const glm::quat& q) {
        localRot = glm::normalize(q);
        MarkChanged();
    }
    [[nodiscard]] glm::vec3 localScale() const { return localScl; }
    void SetLocalScale(const glm::vec3& s) {
        localScl = s;
        MarkChanged();
    }
    // Local Euler angles in degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    [[nodiscard]] glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    [[nodiscard]] glm::quat rotation() const;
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
    [[nodiscard]] std::uint64_t changeCount() const;
    // Asks for the memory changeCount() reads ahead of its use (a loop over many transforms).
    void PrefetchChangeCount() const { __builtin_prefetch(&changes); }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    // Marks the cached world pose of this subtree stale. A stale transform's descendants are stale
    // too, so the walk stops at the first one already marked.
    void MarkChanged();
    // Brings the cached world pose up to date (parents first).
    void RefreshWorld() const;

    GameObject* owner;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    // World pose cache, valid while `worldStale` is false.
    mutable bool worldStale = true;
    mutable std::uint64_t changes = 0;
    mutable glm::mat4 worldMatrix{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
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
