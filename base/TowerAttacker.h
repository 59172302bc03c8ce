#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The gun of a defence tower in a conquest battle: each volley sends one shot per fire point at an
// attacker drawn at random among the living ones within range.
class TowerAttacker final : public engine::Component {
public:
    // ---- Configured.
    // The radius searched for attackers, world units.
    int range = 150;
    int level = 1;
    // Seconds between volleys.
    float fireRate = 1.0f;
    // Damage of each shot (the first volley's; then the tower's).
    int damage = 0;
    std::vector<engine::Ref<engine::GameObject>> firePoint;

    // Fires one volley; nothing without an attacker in range.
    void Attack();
};
