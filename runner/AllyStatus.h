#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The per-member state of the crowd, on every member's root (and on neutral soldiers before they
// join). Plain data written by the crowd, its movement and the contact handlers. Main thread only.
class AllyStatus final : public engine::Component {
public:
    // The member's own running direction and its right; world forward and right at creation.
    glm::vec3 forwardDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 rightDirection{1.0f, 0.0f, 0.0f};
    // Set when the member dies; a child of the crowd root with this set is not a member.
    bool isDeath = false;
    // Set on the member that is the crowd's centre.
    bool centerChar = false;
    // While set, track obstacles do not kill the member (boost, jump).
    bool invulnerable = false;
    // Set during a jump; animators ignore idle and run requests meanwhile.
    bool jumping = false;
    // Set while the member is on its turn.
    bool turning = false;
};
