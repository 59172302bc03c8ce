#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A rocket or cannon shell lobbed at the crowd: rises along its launch direction, dives on the point
// it was aimed at, explodes there and is destroyed 1 s later (about 3 s in all). The blast adds 2 hits
// per collider in range to bonus-level allies; the castle battle's allies carry no hit counter and are
// not affected. Main thread only.
class RocketController final : public engine::Component {
public:
    // The rise is this many times (launch.x, launch.y + kRiseLift, launch.z).
    static constexpr float kRiseScale = 13.0f;
    static constexpr float kRiseLift = 1.1f;
    // Seconds of the rise and of the dive.
    static constexpr float kRiseTime = 1.0f;
    static constexpr float kDiveTime = 1.0f;
    // Radius of the blast in world units, hits per collider inside it, and the rocket's life after it.
    static constexpr float kBlastRadius = 3.0f;
    static constexpr int kBlastHits = 2;
    static constexpr float kAfterBlastLifetime = 1.0f;

    // Configured: the object with the explosion's particle system, and the visible shell.
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::GameObject> bullet;

    // Flies from where the rocket stands to `target` (fixed now, wherever the ally goes), launched
    // along `firePoint`: a rise in 1 s (in-out circular, nose up), then a dive in 1 s (default easing,
    // facing the target) that ends in the blast.
    void Move(const glm::vec3& target, const glm::vec3& firePoint);

    // The blast: hides the shell, plays the explosion sound and particles, counts the hits and
    // destroys the rocket 1 s later. Runs when the dive completes.
    void Explode();

private:
    void Dive(const glm::vec3& target);
};
