#pragma once

#include "runner/Obstacle_Trigger_Interface.h"

// A bear trap that springs once, at the first contact with anything: the nearest animator at or
// above it plays "BearTrapActive" and its own trigger is switched off. Its button does nothing.
// Main thread only.
class Obstacle31_BearTrap final : public Obstacle_Trigger_Interface {
public:
    static constexpr std::string_view kSpringState = "BearTrapActive";

    // Does nothing: the trap springs on contact.
    void ChangeTrapStatus() override {}
    // Does nothing.
    void DisableCollider() {}

    // Springs the trap.
    void OnTriggerEnter(engine::Collider& other) override;
};
