#pragma once

#include "engine/core/Component.h"

// The flame of a flamethrower in the tap-to-spawn bonus level: while it touches a bonus enemy it
// lands one hit per eight stay contacts, with one shared counter for every enemy it touches.
// Main thread.
class FlameThrowerBullet final : public engine::Component {
public:
    // Counter added to per stay contact; a hit lands when it reaches 1.
    static constexpr float kStep = 0.15f;

    float time = 0.0f;

    // A stay contact with a collider whose object or a parent carries an `EnemyLevelBonus`.
    void OnTriggerStay(engine::Collider& other) override;
};
