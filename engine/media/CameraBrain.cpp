/*
 * Picks one live virtual camera and writes its pose and field of view onto this object, blending
 * after the pick changes. Awake registers the brain with the scene's CameraRigSystem, which
 * supplies the candidates and calls ManualUpdate. A blend starts from this object's own transform
 * and lens, so a change in mid-blend continues from the pose last shown.
 */
#include "engine/media/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/CameraRigSystem.h"

namespace engine {

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : scene().System<CameraRigSystem>().LiveCameras()) {
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
            best = camera;
    }
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* live = PickLive();
    if (!live) return;
    Camera* lens = gameObject().GetComponent<Camera>();
    if (live != active.Get()) {
        const bool hadCamera = static_cast<bool>(active);
        active = live;
        blendElapsed = 0;
        // With no earlier camera to leave, or when that one was destroyed, the duration is 0 and
        // the brain cuts.
        blendDuration = hadCamera ? defaultBlend : 0.0f;
        fromPosition = transform().position();
        fromRotation = transform().rotation();
        fromFieldOfView = lens ? lens->fieldOfView : live->fieldOfView;
    }
    glm::vec3 position = live->transform().position();
    glm::quat rotation = live->transform().rotation();
    float fieldOfView = live->fieldOfView;
    if (IsBlending()) {
        // Time is added before mixing, so the frame of the change already moves: a 0.5 s blend
        // with dt 0.1 starts at t = 0.2.
        blendElapsed += dt;
        const float t = std::clamp(blendElapsed / blendDuration, 0.0f, 1.0f);
        position = glm::mix(fromPosition, position, t);
        rotation = glm::slerp(fromRotation, rotation, t);
        fieldOfView = fromFieldOfView + (fieldOfView - fromFieldOfView) * t;
    }
    transform().SetPositionAndRotation(position, rotation);
    if (lens) lens->fieldOfView = fieldOfView;
}

void CameraBrain::Awake() {
    if (registered) return;
    registered = true;
    scene().System<CameraRigSystem>().Add(*this);
}

}  // namespace engine
