#pragma once

#include "engine/core/Component.h"

// The lose panel after the crowd died on the track. Only the reward entry that the screen switcher
// calls is declared so far; the end-of-level rewards replace this declaration.
class LosePanel final : public engine::Component {
public:
    // Pays and shows the consolation of the given amounts. Does nothing yet.
    void SetReward(int /*bonus*/, int /*havesCoin*/) {}
};
