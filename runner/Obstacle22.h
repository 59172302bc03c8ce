#pragma once

#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "runner/Obstacle_Trigger_Interface.h"

// A trap played by its own animation: its button plays the animator state "Obstacle22". Main thread
// only.
class Obstacle22 final : public Obstacle_Trigger_Interface {
public:
    static constexpr std::string_view kTrapState = "Obstacle22";

    // The trap's animator (configured).
    engine::Ref<engine::Animator> anim;

    // Plays the trap's animation.
    void ChangeTrapStatus() override;
};
