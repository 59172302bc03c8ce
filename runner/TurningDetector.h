#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ItemMapModel;

// The detector of a turn module: each crowd member that enters it starts its own quarter turn about
// the module's pivot. Main thread only.
class TurningDetector final : public engine::Component {
public:
    // Configured on the turn module's template: the module, the pivot of the turn and a point on the
    // centre line after it.
    engine::Ref<ItemMapModel> moduleData;
    engine::Ref<engine::GameObject> rotationAnchor;
    engine::Ref<engine::GameObject> newRunningPathAnchor;

    // A collider whose parent carries an `AllyTurningNavigator` starts that member's turn.
    void OnTriggerEnter(engine::Collider& other) override;
};
