#pragma once

#include "engine/core/Component.h"

// An obstacle sliding for ever `movingRange` units along world -x and back over `movingTime`,
// pausing `stallTime` before each slide. Main thread only.
class Obstacle_XMovement final : public engine::Component {
public:
    // Slides at all, and its range (world units) and timing (seconds); configured.
    bool moving = true;
    float movingRange = 6.0f;
    float movingTime = 1.5f;
    float stallTime = 0.3f;

protected:
    void Start() override;

private:
    void SlideLeft();
    void SlideRight();
};
