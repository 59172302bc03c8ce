#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// The box trigger at the end of a final-bonus map: the first crowd member's standard collider that
// enters switches the box collider off and calls the dispatcher's OnPreBattle. Other colliders change
// nothing. Main thread only.
class BonusFinalTrigger final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
