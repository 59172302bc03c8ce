#pragma once

#include "engine/core/Component.h"

// A spike wall at the side of the path that draws back `movementRange` units along local -x in 1 s
// and stabs back in 0.5 s after a 1 s pause, for ever. A wall on the right side (`leftSide` false)
// draws back by the configured range first and then swings the other way, so it stabs from that
// point 2.7 units further to local -x and back. Main thread only.
class Obstacle11_SpikeWall_Stab final : public engine::Component {
public:
    // The wall stands on the left side of the path (configured).
    bool leftSide = true;
    // Length of the stab, world units; negated after the first move of a right-side wall.
    float movementRange = 2.7f;

protected:
    void Start() override;

private:
    void Shrink();
    void Stab();
};
