#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Content of the bonus boss: its rifle and its shotgun both fire from the rifle muzzle, but the
// rifle's bullets drop 0.2 per unit and the shotgun's 0.05, so one height cannot reach the allies'
// grid with both. At creation, after the boss has taken its gun, this points the boss's rifle muzzle
// at the high point for the rifle or the low one for the shotgun. Main thread only.
class BonusBossMuzzle final : public engine::Component {
public:
    engine::Ref<engine::GameObject> highPoint;  // configured: for the rifle (and any other gun)
    engine::Ref<engine::GameObject> lowPoint;   // configured: for the shotgun

protected:
    // Runs after the boss's own creation step, which picks the gun.
    void Awake() override;
};
