#pragma once

#include "engine/core/Component.h"

// A panel moving for ever across the path (12 units along local x in 3 s) or up and down (10 units
// along local y), pausing 0.3 s before each move. Main thread only.
class Obstacle1_MovingPanel final : public engine::Component {
public:
    // Moves across (else up and down), and the vertical move's seconds (configured).
    bool horizontalMove = true;
    float verticalMovingTime = 2.0f;
    // Where the first move starts from: the left (moving +x) or the top (moving -y).
    bool movingFromLeft = true;
    bool movingFromTop = true;

protected:
    void Start() override;

private:
    void MoveFromLeft();
    void MoveFromRight();
    void MoveFromTop();
    void MoveFromBottom();
    void MoveX(float by, void (Obstacle1_MovingPanel::*next)());
    void MoveY(float by, void (Obstacle1_MovingPanel::*next)());
};
