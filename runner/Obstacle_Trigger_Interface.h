#pragma once

#include "engine/core/Component.h"

// A trap that a floor button fires (`TriggerButton` with `usingScript`): the button calls
// `ChangeTrapStatus` on each of its trap elements once. Traps derive from it and override the one
// operation; the base does nothing. Main thread only.
class Obstacle_Trigger_Interface : public engine::Component {
public:
    // Fires or toggles the trap. Main thread, from the button's contact; does nothing unless overridden.
    virtual void ChangeTrapStatus() {}
};
