#pragma once

#include "engine/core/Component.h"

// A floor zone of the bonus arena (a solid collider in a pit): an enemy body (tagged "EnemyChars"
// on its collider's object or on its body's) that falls onto it makes that enemy die at once, paying
// its dead-zone coins. Bodies without a bonus enemy at or above them, allies, bullets and props
// collide without effect. Main thread only.
class DeadZone final : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
