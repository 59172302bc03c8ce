#pragma once

#include "engine/core/Component.h"

// The hero's animator, on the crowd's first member. Only the show-off that the player economy
// calls is declared so far; the fighter animators replace this declaration.
class HeroAnimator final : public engine::Component {
public:
    // Plays the equipped weapon's show-off once. Does nothing yet.
    void ShowOffWeapon() {}
};
