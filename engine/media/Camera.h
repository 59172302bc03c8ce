#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera at its object's world pose, looking along the object's forward axis (+z)
// with +y up. Screen points are pixels with (0, 0) at the bottom left of the `CameraScreen`;
// viewport points run from (0, 0) to (1, 1). Main thread only.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};  // RGBA in [0, 1], for SolidColor
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int cullingMask = ~0;  // layers drawn, one bit per layer

    // Width over height: the screen's unless set explicitly.
    [[nodiscard]] float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    // Back to the screen's aspect.
    void ResetAspect() { aspectOverride = 0; }
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    // The ray from the near plane through a screen point (pixels); z of the point is ignored.
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& pixels) const;
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec3& pixels) const {
        return ScreenPointToRay(glm::vec2(pixels));
    }
    // The ray from the near plane through a viewport point.
    [[nodiscard]] Ray ViewportPointToRay(const glm::vec2& viewport) const;
    // (pixel x, pixel y, distance in front of the camera along its forward axis).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // (viewport x, viewport y, distance along forward).
    [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at a screen point (pixels) and a distance z along forward.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& pixelsAndDistance) const;
    [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportAndDistance) const;

    // The first enabled camera on an active object tagged "MainCamera" in the current scene, or null.
    [[nodiscard]] static Camera* main();

private:
    // The camera-space direction (z = 1) through a viewport point.
    [[nodiscard]] glm::vec3 LocalDirection(const glm::vec2& viewport) const;

    float aspectOverride = 0;
};

}  // namespace engine
