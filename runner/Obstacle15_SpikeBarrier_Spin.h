#pragma once

#include "engine/core/Component.h"

// A spiked barrier spinning back and forth for ever: after 0.5 s it turns 182.5 degrees about z in
// 2 s and settles 2.5 degrees back, then the same the other way. Main thread only.
class Obstacle15_SpikeBarrier_Spin final : public engine::Component {
public:
protected:
    void Start() override;

private:
    void RotateAntiClockwise();
    void OffsetRotateClockwise();
    void RotateClockwise();
    void OffsetRotateAntiClockwise();
    void Turn(float by, void (Obstacle15_SpikeBarrier_Spin::*next)());
    void Settle(float by, void (Obstacle15_SpikeBarrier_Spin::*next)());
};
