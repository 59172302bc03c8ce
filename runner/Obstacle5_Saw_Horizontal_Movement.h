#pragma once

#include "engine/core/Component.h"

// A saw running for ever `movementRange` units along local x and back, 2.5 s each way, pausing
// 0.3 s before each run. Main thread only.
class Obstacle5_Saw_Horizontal_Movement final : public engine::Component {
public:
    // Runs at all; its first run goes to +x (from the left) or to -x; the run's length (configured).
    bool moving = true;
    bool moveFromLeft = true;
    float movementRange = 8.0f;

protected:
    void Start() override;

private:
    void MoveRight();
    void MoveLeft();
    void Run(float by, void (Obstacle5_Saw_Horizontal_Movement::*next)());
};
