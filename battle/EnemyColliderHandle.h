#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BloodFXDelayer;

namespace engine {
class Collider;
}

// The hit box of every enemy and boss: catches the allies' bullets (layer "AllyBullet"), counts a
// bonus-level hit, plays a rate-limited blood splash and returns the bullet to the pool of its look.
// A sniper bullet is destroyed without a hit or blood. Its collider is switched on when a pooled
// castle enemy is lent out and off when the character dies. Main thread only.
class EnemyColliderHandle final : public engine::Component {
public:
    // Configured: the object whose particle system is the blood splash.
    engine::Ref<engine::GameObject> bloodFX;
    // The limiter on the `GameMaster` object, fetched when first active.
    engine::Ref<BloodFXDelayer> bloodFXDelayer;

    // The hit box's collider (on this object), or null.
    [[nodiscard]] engine::Collider* hitCollider() const;
    // Switches the hit box's collider on or off (nothing when there is none).
    void SetColliderEnabled(bool on);

    // An ally bullet's contact: hit count, rate-limited blood, the bullet's return (see the class).
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    // The limiter, fetched again when it was missing at first activation.
    [[nodiscard]] BloodFXDelayer* Delayer();
    void PlayBlood();
};
