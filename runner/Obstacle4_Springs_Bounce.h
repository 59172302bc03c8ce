#pragma once

#include "engine/core/Component.h"

// Springs that bounce out to 1.5 of their x size in 0.6 s and sink back to 0.5 in 1.25 s for ever,
// pausing 0.1 s before each move. Main thread only.
class Obstacle4_Springs_Bounce final : public engine::Component {
public:
protected:
    void Start() override;

private:
    void Bounce();
    void Shrink();
};
