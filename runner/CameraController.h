#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/VirtualCamera.h"

// The follow camera of a run. Only the configured camera and target that the game flow writes
// directly, and the calls it forwards, are declared so far; the follow camera replaces this
// declaration. Main thread only.
class CameraController final : public engine::Component {
public:
    // The virtual camera driven here (configured).
    engine::Ref<engine::VirtualCamera> cinemachineVirtual;
    // The point the camera follows (configured).
    engine::Ref<engine::GameObject> followingTarget;

    // Each frame the crowd moves. Does nothing yet.
    void OnAlliesMoving() {}
    // Each frame of a turn, with the turn's progress (0..1, not clamped) and its directions. Does
    // nothing yet.
    void OnAlliesTurning(float /*currentLerp*/, const glm::vec3& /*fromDirection*/,
                         const glm::vec3& /*newForwardDirection*/) {}
    // Before each run. Does nothing yet.
    void OnReset() {}
};
