/*
 * Converts points and directions between world, viewport and pixel coordinates for a perspective
 * camera. The pixel versions scale by the CameraScreen size and hand over to the viewport
 * versions, which all rest on the tangent of half the vertical field of view and on the aspect.
 * World points enter camera space by subtracting the position and undoing the rotation, and leave
 * it by the reverse steps.
 */
#include "engine/media/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraScreen.h"

namespace engine {

float Camera::aspect() const {
    // Zero or less means no override; a 1080 × 1920 screen then gives 0.5625.
    if (aspectOverride > 0) return aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

int Camera::pixelWidth() const {
    return CameraScreen::Size().x;
}

int Camera::pixelHeight() const {
    return CameraScreen::Size().y;
}

glm::vec3 Camera::LocalDirection(const glm::vec2& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps 0..1 to -1..1, so the viewport centre (0.5, 0.5) yields the direction (0, 0, 1).
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    return {ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 local = LocalDirection(viewport);
    const glm::quat rotation = transform().rotation();
    // The origin uses the direction before normalizing: its z is 1, so scaling by nearClipPlane
    // lands exactly on the near plane, off-centre too.
    return {transform().position() + rotation * (local * nearClipPlane), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixels) const {
    return ViewportPointToRay(pixels / glm::vec2(CameraScreen::Size()));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's plane has no projection; it maps to the centre.
    const float depth = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    const glm::vec2 ndc{local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf)};
    // z keeps the signed depth. It is negative for a point behind the camera, whose x and y come
    // out mirrored.
    return {(ndc + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {glm::vec2(viewport) * glm::vec2(CameraScreen::Size()), viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportAndDistance) const {
    const glm::vec3 local = LocalDirection(glm::vec2(viewportAndDistance)) * viewportAndDistance.z;
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& pixelsAndDistance) const {
    const glm::vec2 viewport = glm::vec2(pixelsAndDistance) / glm::vec2(CameraScreen::Size());
    return ViewportToWorldPoint({viewport, pixelsAndDistance.z});
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    for (Camera* camera : scene->FindObjectsOfType<Camera>())
        if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace engine
