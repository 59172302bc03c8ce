#pragma once

#include "engine/core/Component.h"

// A sphere bouncing for ever: it falls 12 units in 0.7 s, squashes and stretches back as it rises
// the same 12 units. Main thread only.
class Obstacle2_MobileSphere final : public engine::Component {
public:
    // Starts in the air (falling first), else on the ground (rising first); configured.
    bool initOnAir = true;

protected:
    void Start() override;

private:
    void MoveDown();
    void Shrink();
    void StretchOut();
    void MoveUp();
};
