#pragma once

#include <string>

// One row of a ranking list; no flow of the game reads it.
struct RankModel {
    std::string playerId;
    std::string playerName;
    int score = 0;
};
