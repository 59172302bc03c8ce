#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

// Two pendulums lifted in turn for ever: the first to local roll -60 degrees and down again, then
// the second to +60 and down, 1.2 s per move. Main thread only.
class Obstacle19_DualRotatingPendulums final : public engine::Component {
public:
    // The two swinging parts (configured), and whether they swing at all.
    engine::Ref<engine::GameObject> rotatingPart1;
    engine::Ref<engine::GameObject> rotatingPart2;
    bool canRotate = true;

protected:
    void Start() override;

private:
    void LiftUpPendulum1();
    void PutDownPendulum1();
    void LiftUpPendulum2();
    void PutDownPendulum2();
    void Swing(const engine::Ref<engine::GameObject>& part, float roll, engine::Ease ease,
               void (Obstacle19_DualRotatingPendulums::*next)());
};
