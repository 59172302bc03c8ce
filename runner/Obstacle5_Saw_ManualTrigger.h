#pragma once

#include "runner/Obstacle_Trigger_Interface.h"

// A saw hidden under the path until its button: it rises 2.5 units, slides 11 units to local -x and
// sinks again, once. Main thread only.
class Obstacle5_Saw_ManualTrigger final : public Obstacle_Trigger_Interface {
public:
    // Starts the saw's one run.
    void ChangeTrapStatus() override;

private:
    void MoveUp();
    void Slide();
    void MoveDown();
};
