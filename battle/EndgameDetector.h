#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// One of the two box triggers on a castle, one behind the other along the approach. The first crowd
// member's standard collider that enters switches the detector's own box collider off (so it fires
// once a level, however many members enter in the same frame) and calls the dispatcher: the first
// detector its OnPreBattle, the second its OnBattleStart with `allyCrowdAnchor`. Other colliders
// (obstacles, bullets) change nothing. Main thread only.
class EndgameDetector final : public engine::Component {
public:
    // This is the first detector.
    bool prebattleTrigger = false;
    // Nothing reads it.
    bool battleTrigger = false;
    // Front centre of the allies' formation.
    engine::Ref<engine::GameObject> allyCrowdAnchor;

    void OnTriggerEnter(engine::Collider& other) override;
};
