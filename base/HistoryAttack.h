#pragma once

#include <vector>

#include "engine/core/Component.h"

// One raid on the player's base, as the game server lists it for revenge.
namespace Myapi {
struct EnemyRevengerObj;
}  // namespace Myapi

// The revenge list of the base screen. Only what the base screen calls is declared so far; the
// opponent choice replaces this declaration.
class HistoryAttack final : public engine::Component {
public:
    // Rebuilds the list's rows. Does nothing yet: the list stays as it was.
    void Init(const std::vector<Myapi::EnemyRevengerObj>& /*others*/) {}
};
