#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The allies' sniper bullet: unpooled, moves `dir` world units per frame (not scaled by the frame
// time) and is destroyed 2 s after it is aimed. An enemy hit box destroys it on contact without
// counting a hit. Main thread only.
class SniperBullet final : public engine::Component {
public:
    // Seconds a sniper bullet lives once aimed.
    static constexpr float kLifetime = 2.0f;

    // The displacement per frame.
    glm::vec3 dir{0.0f};

    // Aims the bullet along `_dir` (per frame) and destroys it 2 s later.
    void SetDirection(const glm::vec3& _dir);

protected:
    void Update() override;
};
