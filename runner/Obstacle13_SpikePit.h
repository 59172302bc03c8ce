#pragma once

#include "engine/core/Component.h"

// A spike pit sliding for ever between its placed local x and 7.5 units to local -x of it. The two
// ends are fixed when it is first active, so after a move by other means it returns to them. Main
// thread only.
class Obstacle13_SpikePit final : public engine::Component {
public:
    // Seconds per slide (configured).
    float movingTime = 1.5f;
    // Local x when first active.
    float originalXPos = 0.0f;

protected:
    void Start() override;

private:
    void SlideLeft();
    void SlideRight();
};
