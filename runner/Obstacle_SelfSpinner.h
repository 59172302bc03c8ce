#pragma once

#include "engine/core/Component.h"

// An obstacle spinning about one of its axes for ever, one full turn per `timePerRound`, at an even
// pace, each round starting again from the angles it had when first active. Main thread only.
class Obstacle_SelfSpinner final : public engine::Component {
public:
    // The axis of the spin.
    enum class spinAxis { x = 0, y = 1, z = 2 };

    // Axis, seconds per round and sense (+360 degrees when `clockwise`, else -360); configured.
    spinAxis spinningAxis = spinAxis::y;
    float timePerRound = 2.0f;
    bool clockwise = true;

protected:
    void Start() override;
};
