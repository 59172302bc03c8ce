#pragma once

#include "engine/core/Component.h"

// A long box sliding 5 units to local -x and back for ever, pausing 0.5 s before each slide.
// Main thread only.
class Obstacle1_MovingLongBox final : public engine::Component {
public:
    // Slides at all (configured), and seconds per slide.
    bool moving = true;
    float movingTime = 2.0f;

protected:
    void Start() override;

private:
    void SlideLeft();
    void SlideRight();
};
