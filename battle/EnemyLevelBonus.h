#pragma once

#include "engine/core/Component.h"

// An enemy of the tap-to-spawn bonus level. Only its hit counter is declared so far (bumped by the
// enemy hit box); the bonus level replaces this declaration.
class EnemyLevelBonus final : public engine::Component {
public:
    // Hits taken.
    int damageCount = 0;
};
