#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A defence tower's projectile in a conquest battle: it closes in on its target (aimed a unit above
// the target's feet) and ends when the target is gone, on its first trigger contact or 1.5 s after
// its launch; a projectile of type 1 leaves its explosion where it ends. It only shows the volley:
// the damage it carries is dealt by the gun at the launch. Main thread only.
class TowerAmmunition final : public engine::Component {
public:
    // Seconds a projectile flies at most.
    static constexpr float kFlightTime = 1.5f;
    // The explosion's scale and its seconds on screen.
    static constexpr float kExplosionScale = 2.0f;
    static constexpr float kExplosionLifetime = 1.0f;

    // ---- Configured.
    engine::Template explosionPrefab;
    // 1 explodes when it ends.
    int type = 1;
    // Share of the way to the target covered per second of frame time.
    float speed = 5.0f;

    // ---- State.
    engine::Ref<engine::GameObject> target;
    // Carried, not applied.
    int damage = 0;

    // Launches the projectile at `_target`.
    void SetBulletInfo(engine::Transform& _target, int _damage);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Update() override;

private:
    // Leaves the explosion (type 1) and destroys the projectile; once.
    void End();

    float flown = 0.0f;
    bool ended = false;
};
