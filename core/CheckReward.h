#pragma once

#include "engine/core/Component.h"

// The result panel after a castle battle or a bonus level. Only the reward entry that the screen
// switcher calls is declared so far; the end-of-level rewards replace this declaration.
class CheckReward final : public engine::Component {
public:
    // Pays and shows the coin-harvest part and the level part of the reward. Does nothing yet.
    void SetReward(int /*bonusCoin*/, int /*havestCoin*/) {}
};
