#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class AlliesController;
class AllyStatus;
class BloodFXDelayer;

// The hit box of one soldier (crowd member or neutral soldier), on the child of its root that carries
// its capsule trigger. Harm is decided by the tags of the colliders it meets: an "Obstacle Standard
// Collider" kills the soldier unless it is invulnerable, and smashes a "Destroyable Obstacle" parent
// instead while the crowd boosts; a "Fragile Obstacle Standard Collider" kills it always; a floor
// button is pressed while the hit box stays on it; an enemy bullet draws a rate-limited blood burst
// and goes back to its pool, never killing. A soldier outside a crowd dies with the neutral colouring
// and leaves the crowd's lists alone. Once its soldier has died the hit box switches itself and its
// collider off and touches nothing more. Main thread only.
class AllyCollidingHandler final : public engine::Component {
public:
    // Volume of the death and explosion one-shots.
    static constexpr float kDeathVolume = 0.7f;
    static constexpr float kExplosionVolume = 0.5f;
    // Seconds an explosion effect lives.
    static constexpr float kExplosionLifetime = 4.0f;
    // Child of the soldier's root hidden when an obstacle kills it.
    static constexpr int kHiddenOnObstacleDeathChild = 2;

    // The crowd above the hit box, taken when its soldier dies in it.
    engine::Ref<AlliesController> alliesController;
    // The soldier's status (its root's), taken at creation.
    engine::Ref<AllyStatus> selfStatus;
    // The explosion shown where a destructible obstacle is smashed (configured).
    engine::Template destructionFXPrefab;
    // The object whose particle system is the soldier's blood burst (configured).
    engine::Ref<engine::GameObject> bloodFx;
    // The blood limiter on the game-state controller's object, taken at creation (or when first needed).
    engine::Ref<BloodFXDelayer> bloodFXDelayer;
    // Points of the explosions of the last smash.
    std::vector<glm::vec3> tempoFx;

    // Fragile obstacles and enemy bullets.
    void OnTriggerEnter(engine::Collider& other) override;
    // Floor buttons and obstacles, in every physics step the contact lasts.
    void OnTriggerStay(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    [[nodiscard]] bool SoldierIsDead() const;
    [[nodiscard]] engine::GameObject* Soldier() const;
    [[nodiscard]] BloodFXDelayer* Delayer();
    void DieOnFragileObstacle();
    void DieOnObstacle();
    // Switches the collider off, marks the soldier dead and, inside a crowd, removes it; shows the
    // death burst (allied inside a crowd, neutral outside).
    void Die();
    void SmashObstacle(engine::Collider& obstaclePart);
    void TakeBullet(engine::GameObject& bullet);
    [[nodiscard]] bool CrowdIsBoosting() const;
};
