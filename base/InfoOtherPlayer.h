#pragma once

#include <string>

// One opponent offered for an attack on another base. Only the scalar fields are declared so far;
// the opponent choice replaces this declaration (adding the opponent's towers).
struct InfoOtherPlayer {
    int otherCurrentworld = 0;
    std::string otherPlayerID;
    std::string otherPlayerName;
    int otherCurrentCoin = 0;
    int otherDefendWarrior = 0;
    std::string otherCountryCode;
    int otherAtkPower = 0;
};
