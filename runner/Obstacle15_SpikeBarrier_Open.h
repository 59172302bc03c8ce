#pragma once

#include "runner/Obstacle_Trigger_Interface.h"

// A spiked barrier across the path that its button opens: after 0.5 s it turns 82.5 degrees about z
// (clockwise or not, as configured) and settles 2.5 degrees back, so it opens by 80 degrees, once.
// Main thread only.
class Obstacle15_SpikeBarrier_Open final : public Obstacle_Trigger_Interface {
public:
    // Opens clockwise (towards -z roll), else anticlockwise (configured).
    bool startRotateCloclwise = true;

    // Opens the barrier.
    void ChangeTrapStatus() override;

private:
    void RotateClockwise();
    void RotateAntiClockwise();
    void OffsetRotateClockwise();
    void OffsetRotateAntiClockwise();
};
