#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/VirtualCamera.h"

namespace engine {

// Sits on the object of a real Camera and drives it from the virtual cameras. Each frame in
// phase 8 (after every LateUpdate and after the virtual cameras moved) it picks the live virtual
// camera (active and enabled) of highest priority, ties going to the one enabled last, and copies
// its world pose onto this object and its lens onto this object's Camera. When the pick changes
// and `defaultBlend` is positive, it blends linearly (position, field of view; rotation by slerp)
// from the pose it last showed to the new camera over that many seconds. Main thread only.
class CameraBrain final : public Component {
public:
    float defaultBlend = 0.0f;  // seconds; 0 cuts at once

    // The virtual camera that drives this brain now, or null.
    [[nodiscard]] VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
    [[nodiscard]] bool IsBlending() const { return blendDuration > 0 && blendElapsed < blendDuration; }

    // Picks, blends and applies for a frame of `dt` seconds. Called by CameraRigSystem.
    void ManualUpdate(float dt);

protected:
    void Awake() override;

private:
    [[nodiscard]] VirtualCamera* PickLive() const;

    Ref<VirtualCamera> active;
    bool registered = false;
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1, 0, 0, 0};
    float fromFieldOfView = 60.0f;
    float blendElapsed = 0;
    float blendDuration = 0;
};

}  // namespace engine
