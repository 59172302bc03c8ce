#pragma once

#include "engine/core/Component.h"

// An ally of the tap-to-spawn bonus level. Only its hit counter is declared so far (bumped by enemy
// bullets and rocket blasts); the bonus level replaces this declaration.
class AllyLevelBonus final : public engine::Component {
public:
    // Hits taken.
    int damageCount = 0;
};
