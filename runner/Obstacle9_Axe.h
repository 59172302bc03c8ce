#pragma once

#include "engine/core/Component.h"

// An axe swinging for ever between local roll 75 and -75 degrees, 2 s each way. Main thread only.
class Obstacle9_Axe final : public engine::Component {
public:
protected:
    void Start() override;

private:
    void SlideRight();
    void SlideLeft();
};
