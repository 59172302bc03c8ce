#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A boost pad: a crowd member's standard collider entering it boosts the whole crowd (again at every
// entry), shows the pick-up effect and hides the pad's marker (the first child of the pad's parent).
// Main thread only.
class BoostingTrigger final : public engine::Component {
public:
    // Effect shown when the pad is taken (configured, may be unset).
    engine::Ref<engine::GameObject> grapFX;

    // A collider tagged "NeutralStandardCollider" whose grandparent carries `AlliesMovement` boosts.
    void OnTriggerEnter(engine::Collider& other) override;
};
