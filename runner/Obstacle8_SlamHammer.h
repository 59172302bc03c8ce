#pragma once

#include "engine/core/Component.h"

// A hammer that slams down by 45 degrees about z in 1.5 s with a bounce and raises again in the
// same 1.5 s, for ever, pausing 0.5 s before each move. Main thread only.
class Obstacle8_SlamHammer final : public engine::Component {
public:
protected:
    void Start() override;

private:
    void SlamDown();
    void RaiseUp();
};
