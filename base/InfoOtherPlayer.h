#pragma once

#include <string>
#include <vector>

// One tower of an opponent's base as the opponent list knows it: only its kind and level.
struct OtherBuilding {
    int type = 0;
    int level = 0;
};

// One opponent offered for an attack on another base, with the levels of its towers.
struct InfoOtherPlayer {
    int otherCurrentworld = 0;
    std::string otherPlayerID;
    std::string otherPlayerName;
    int otherCurrentCoin = 0;
    int otherDefendWarrior = 0;
    std::string otherCountryCode;
    int otherAtkPower = 0;
    std::vector<OtherBuilding> buildingInfos;
};
