#pragma once

#include "engine/core/Component.h"

// The colour themes of the scenery, on the game-state object. Only the reset before each run is
// declared so far; the scenery replaces this declaration. Main thread only.
class ThemesController final : public engine::Component {
public:
    // Picks a new random theme. Does nothing yet.
    void ResetColorPalette() {}
};
