#pragma once

#include <vector>

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"

// The opponent picker of the base screen. Only what the base screen calls is declared so far; the
// opponent choice replaces this declaration.
class RandomPlayer final : public engine::Component {
public:
    // Fills the picker's slots with the opponents found. Does nothing yet: the slots stay empty.
    void Init(const std::vector<InfoOtherPlayer>& /*otherPlayerObjs*/) {}
};
