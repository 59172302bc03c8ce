#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/Renderer.h"

// Switches the seasonal decoration, and optionally a castle's mesh, from the saved seasonal switch
// `PlayerPrefsUtil::HalloweenEventStatus` (on when not 0), once, when first active. Nothing in the
// game writes the switch. Main thread only.
class HalloweenEnvironmentActivator final : public engine::Component {
public:
    // ---- Configured; any may be unset.
    // The decoration shown while the switch is on, hidden otherwise.
    engine::Ref<engine::GameObject> toggleElement;
    // Whether `castle` takes the seasonal or the standard mesh.
    bool switchCastle = false;
    engine::Ref<engine::MeshFilter> castle;
    engine::Mesh standardCastleMesh;
    engine::Mesh halloweenCastleMesh;

protected:
    void Start() override;
};
