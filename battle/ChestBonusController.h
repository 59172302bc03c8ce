#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

// The final-bonus chest: each ally bullet that reaches it shows a hit effect there and goes back
// to its pool (an unpooled one is destroyed); other objects touching it are left alone. Its burst
// throws the bodies around it, shows its coins and effects and hides the chest. Main thread only.
class ChestBonusController final : public engine::Component {
public:
    // Explosion force of the burst, its radius, upward modifier and reach, in world units.
    static constexpr float kBurstForce = 1200.0f;
    static constexpr float kBurstRadius = 5.0f;
    static constexpr float kBurstUpwards = 20.0f;
    static constexpr float kBurstReach = 4.0f;
    // Seconds a hit effect lives.
    static constexpr float kImpactLifetime = 3.0f;

    engine::Ref<engine::GameObject> explosion;           // configured effect objects, shown by the burst
    engine::Ref<engine::GameObject> chestExplosion;      //
    engine::Ref<engine::GameObject> walls;               // configured; nothing reads it
    engine::Template impact;                             // configured hit effect
    engine::Ref<engine::Rigidbody> rigidBody;            // the chest's body, taken when first active
    std::vector<engine::Ref<engine::GameObject>> coins;  // configured, shown by the burst

    // The burst: effects shown, bodies within 4 units pushed away from 1 unit below the chest,
    // coins shown, the chest hidden.
    void ChestDestroy();
    // Bound to an animation event of the chest; does nothing.
    void DisableHead() {}

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};
