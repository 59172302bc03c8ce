/*
 * Moves the live virtual cameras, then lets the active brains apply one of them, from a LateUpdate
 * hook removed on destruction. The two passes must keep this order, since the brains read the
 * poses that the cameras have just updated.
 */
#include "engine/media/CameraRigSystem.h"

#include <algorithm>

namespace engine {

CameraRigSystem::CameraRigSystem(Scene& scene)
    : scene(scene), hookId(scene.AddPhaseHook(FramePhase::LateUpdate, [this] { Advance(); })) {}

CameraRigSystem::~CameraRigSystem() {
    scene.RemovePhaseHook(hookId);
}

void CameraRigSystem::Add(VirtualCamera& camera) {
    cameras.emplace_back(&camera);
}

void CameraRigSystem::Add(CameraBrain& brain) {
    brains.emplace_back(&brain);
}

std::vector<VirtualCamera*> CameraRigSystem::LiveCameras() const {
    std::vector<VirtualCamera*> live;
    for (const Ref<VirtualCamera>& ref : cameras)
        if (VirtualCamera* camera = ref.Get(); camera && camera->isActiveAndEnabled()) live.push_back(camera);
    return live;
}

void CameraRigSystem::Advance() {
    std::erase_if(cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    std::erase_if(brains, [](const Ref<CameraBrain>& b) { return !b; });
    const float dt = scene.time().deltaTime;
    for (VirtualCamera* camera : LiveCameras())
        camera->UpdateCameraState(dt);
    // Walked by index with the size read each time, so a brain added during the walk cannot
    // invalidate the loop.
    for (size_t i = 0; i < brains.size(); ++i) {
        CameraBrain* brain = brains[i].Get();
        if (brain && brain->isActiveAndEnabled()) brain->ManualUpdate(dt);
    }
}

}  // namespace engine
