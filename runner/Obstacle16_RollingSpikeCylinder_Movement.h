#pragma once

#include "engine/core/Component.h"

// A spiked cylinder going round a rectangle for ever: forward (local -z), down, back and up, each leg
// over `phaseTime` after a pause of `stallTime`. Main thread only.
class Obstacle16_RollingSpikeCylinder_Movement final : public engine::Component {
public:
    // Lengths of the vertical and the along-track legs (world units) and their timing (seconds); configured.
    float yRange = 3.0f;
    float zRange = 10.0f;
    float phaseTime = 1.0f;
    float stallTime = 0.3f;

protected:
    void Start() override;

private:
    void MoveForward();
    void MoveDown();
    void MoveBackward();
    void MoveUp();
    void Leg(int axis, float by, void (Obstacle16_RollingSpikeCylinder_Movement::*next)());
};
