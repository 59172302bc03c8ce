#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/VirtualCamera.h"

namespace engine {

// Runs the camera rig in frame phase 8, after the LateUpdate of every component (so that game code
// may move targets and cameras in LateUpdate): first every live virtual camera moves, in creation
// order, then every brain applies the best one. Uses scaled frame time. Created on first use.
class CameraRigSystem final : public SceneSystem {
public:
    explicit CameraRigSystem(Scene& scene);
    ~CameraRigSystem() override;
    CameraRigSystem(const CameraRigSystem&) = delete;
    CameraRigSystem& operator=(const CameraRigSystem&) = delete;

    // Each added once (from Awake); destroyed ones are dropped by themselves.
    void Add(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    // The live virtual cameras (active and enabled), in creation order.
    [[nodiscard]] std::vector<VirtualCamera*> LiveCameras() const;

private:
    void Advance();

    Scene& scene;
    int hookId;
    std::vector<Ref<VirtualCamera>> cameras;
    std::vector<Ref<CameraBrain>> brains;
};

}  // namespace engine
