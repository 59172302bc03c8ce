#pragma once

#include "engine/core/Component.h"

// A sphere that swells to 1.5 and shrinks to 0.6 of its size for ever, 1.5 s each way, with an
// elastic swing. Main thread only.
class Obstacle3_ImmobileSphere final : public engine::Component {
public:
protected:
    void Start() override;

private:
    void ScaleBig();
    void ScaleSmall();
};
