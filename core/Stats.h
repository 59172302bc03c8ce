#pragma once

// One upgradeable stat of the player: what it grants, its level and the coins the next level costs.
// A new record holds value 10, level 1, goldRequire 100; `PlayerStats` recomputes value and cost
// from the level after every load and upgrade. Plain data, main thread only.
struct Stats {
    int value = 10;
    int level = 1;
    int goldRequire = 100;
};
