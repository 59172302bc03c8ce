#pragma once

#include <string>

// What one chest holds: an outfit id, or coins.
struct Reward {
    std::string model;
    int coinReward = 0;
};
