#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "runner/Obstacle_Trigger_Interface.h"

// A boxing glove on a spring that its button makes punch: its own animator plays "Obs_BoxingHit".
// Main thread only.
class Obstacle_Boxing final : public Obstacle_Trigger_Interface {
public:
    static constexpr std::string_view kPunchState = "Obs_BoxingHit";

    // The spring (configured; nothing reads it).
    engine::Ref<engine::GameObject> springs;

    // Plays the punch.
    void ChangeTrapStatus() override;
};
