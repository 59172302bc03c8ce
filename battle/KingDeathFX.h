#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"

// The defeated king thrown out of the castle after a won battle: pushes its ragdoll when first active
// and raises a dust burst each time it lands on the terrain, at most `playTimes` times. Main thread.
class KingDeathFX final : public engine::Component {
public:
    // Seconds a dust burst lives.
    static constexpr float kDustLifetime = 3.0f;

    // Configured: the push (direction and strength), the dust burst and its material, the most bursts.
    glm::vec3 direction{0.0f};
    float force = 0.0f;
    engine::Template deathFXPrefab;
    std::shared_ptr<engine::Material> king1;
    int playTimes = 0;
    // Bursts so far.
    int playedTimes = 0;

    // A landing on a collider tagged "Terrain" raises one dust burst while fewer than `playTimes` did.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Pushes the rigid body of the ragdoll's root (the first child of the first child) by
    // `force` × `direction`.
    void Start() override;
};
