#pragma once

#include "engine/core/Component.h"

// The attack zone of the tap-to-spawn bonus level: an enemy body (tagged "EnemyChars") that
// touches it makes its enemy a target of the allies. Main thread.
class AttackZoneAlly final : public engine::Component {
public:
    // The body's enemy (the EnemyLevelBonus at or above it) joins the bonus level's targets (once).
    void OnCollisionEnter(const engine::Collision& collision) override;
    // As OnCollisionEnter, for trigger zones.
    void OnTriggerEnter(engine::Collider& other) override;
};
