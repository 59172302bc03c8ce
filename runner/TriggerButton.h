#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"

class Obstacle_Trigger_Interface;

// A floor button that fires a trap once, when a crowd member's hit box stays on it. The trap is
// either a scripted set of trap elements or an animator on the button's parent. Main thread only.
class TriggerButton final : public engine::Component {
public:
    // Child of the button's parent whose animator is the trap's; -1: the parent's own (configured).
    int trapAnimatorIndex = -1;
    // The button's own animator and the trap's, taken when first active.
    engine::Ref<engine::Animator> buttonAnimator;
    engine::Ref<engine::Animator> obstacleAnimator;
    // Scripted trap elements, fired in order when `usingScript` (configured).
    std::vector<engine::Ref<Obstacle_Trigger_Interface>> trapElements;
    bool usingScript = false;
    // False for good once the button has fired.
    bool buttonEnabled = true;

    // From a member's hit box in every physics step it stays on the button: fires the trap the first
    // time, then does nothing.
    void OnButtonTriggered();

protected:
    void Start() override;
};
