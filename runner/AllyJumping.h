#pragma once

#include "engine/core/Component.h"

// The jump of one crowd member over a gap. Only the jump pad's entry is declared so far; the jumps
// and contacts replace this declaration.
class AllyJumping final : public engine::Component {
public:
    // Starts the member's jump. Does nothing yet.
    void StartJumping() {}
};
