#pragma once

#include <string>

#include "base/InfoOtherPlayer.h"
#include "engine/core/Component.h"

// The conquest battle on another player's base. Only what the base screen calls is declared so far;
// the conquest battle replaces this declaration. Its object holds the opponent's base while a
// battle is on, so a tower below it is "inside a conquest battle".
class ConquerSystemController final : public engine::Component {
public:
    // The raided base after the last battle, as uploaded with its result.
    std::string dataOtherPlayer;

    // Loads the opponent's base for a battle. Does nothing yet: no base is loaded.
    void LoadInfoBattle(const InfoOtherPlayer& /*otherPlayer*/) {}
    // Starts the battle on the loaded base. Does nothing yet: no battle starts.
    void StartBattle() {}
};
