#pragma once

#include "engine/core/Routine.h"
#include "runner/Obstacle_Trigger_Interface.h"

// Spikes that stab 2.4 units up out of the path in 0.6 s, sink back in 1 s and wait 1.5 s, for ever.
// Placed with `stabbing` they start when first active; otherwise they stay still until their button,
// whose press starts the same cycle. Main thread only.
class Obstacle12_StabbingSpikes_Stab final : public Obstacle_Trigger_Interface {
public:
    // Starts stabbing when first active (configured).
    bool stabbing = true;

    // Starts the stabbing cycle.
    void ChangeTrapStatus() override;

protected:
    void Start() override;

private:
    void Stab();
    void Shrink();
    // Waits the stall time, then stabs again; ends when the spikes are hidden or destroyed.
    engine::Routine StallThenStab();
    void StartStall();
};
