#pragma once

#include "engine/core/Component.h"

// A trap that a floor button fires (`TriggerButton` with `usingScript`). Traps implement it.
class Obstacle_Trigger_Interface : public engine::Component {
public:
    // Fires or toggles the trap. Main thread, from the button's contact.
    virtual void ChangeTrapStatus() = 0;
};
