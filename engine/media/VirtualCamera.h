#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// The frame in which `followOffset` and `damping` are read.
enum class CameraBinding {
    LockToTargetWithWorldUp,  // the target's yaw only: the offset turns as the target turns about +y
    LockToTarget,             // the target's full rotation
    WorldSpace,               // world axes: the offset never turns
};

// How the virtual camera is turned.
enum class CameraAim {
    Fixed,   // keeps its own transform's rotation, as game code sets it
    LookAt,  // faces `lookAt` (or `follow` when unset) after moving, without damping
};

// A follow camera of the kind common camera rigs provide. Each frame in phase 8, after every
// LateUpdate, `CameraRigSystem` moves this object's transform towards the target's position plus
// `followOffset` (read in the binding frame), then a `CameraBrain` copies the pose and the lens of
// the best live virtual camera onto its real Camera.
//
// Damping, per axis of the binding frame, in seconds: each update closes the fraction
// 1 − exp(−ln(100) · dt / damping) of the gap between where the camera is and where it should be,
// so a target that jumps once is 99% caught up `damping` seconds later whatever the frame rate
// (and 99.99% after twice that); damping 0 (or less) snaps. The first update after the camera is
// created, enabled or `InvalidateState` snaps too. Main thread only.
class VirtualCamera final : public Component {
public:
    Ref<GameObject> follow;  // whose transform the camera follows; null: the camera stays put
    Ref<GameObject> lookAt;  // what CameraAim::LookAt faces
    CameraBinding binding = CameraBinding::LockToTargetWithWorldUp;
    CameraAim aim = CameraAim::Fixed;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};  // world units, in the binding frame
    glm::vec3 damping{1.0f, 1.0f, 1.0f};         // seconds per axis of the binding frame
    float fieldOfView = 60.0f;                   // vertical lens angle in degrees
    int priority = 10;                           // the highest live priority drives the brain

    // The fraction of the gap one update closes: 1 − exp(−ln(100) · dt / damping), 1 when damping ≤ 0.
    [[nodiscard]] static float DampingFraction(float dampingSeconds, float dt);
    // Where the camera would sit with no damping; its own position when there is no target.
    [[nodiscard]] glm::vec3 DesiredPosition() const;
    // The rotation of the binding frame (identity for WorldSpace or without a target).
    [[nodiscard]] glm::quat BindingFrame() const;
    // The next update snaps to the desired pose.
    void InvalidateState() { stateValid = false; }
    // Moves the camera with a target that was teleported by `delta`, keeping the damped gap.
    void OnTargetObjectWarped(const glm::vec3& delta);

    // Moves (and turns, for LookAt) this object by one update of `dt` seconds. Called by CameraRigSystem.
    void UpdateCameraState(float dt);
    // Orders live cameras of equal priority: the one enabled most recently wins.
    [[nodiscard]] unsigned long activationOrder() const { return activation; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool stateValid = false;
    bool registered = false;
    unsigned long activation = 0;
};

}  // namespace engine
