#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The gun of a defence tower in a conquest battle: each volley sends one projectile per fire point
// at an attacker drawn at random among the living ones within range, and deals the gun's damage at
// once to an attacker drawn anew. The projectiles only show the volley.
class TowerAttacker final : public engine::Component {
public:
    // ---- Configured.
    // The radius searched for attackers, world units.
    int range = 150;
    int level = 1;
    // The attacker the last projectile flies at.
    engine::Ref<engine::GameObject> target;
    // Seconds between volleys.
    float fireRate = 1.0f;
    // Damage of each shot (the first volley's; then the tower's).
    int damage = 0;
    // The projectile (a `TowerAmmunition`), launched under the gun with identity rotation.
    engine::Template animutionPrefab;
    std::vector<engine::Ref<engine::GameObject>> firePoint;

    // Fires one volley; nothing without an attacker in range.
    void Attack();

private:
    void Launch(const engine::GameObject& point, engine::GameObject& at);
};
