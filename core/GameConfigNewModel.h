#pragma once

// Plain settings record of later tuning switches; no flow of the game reads it.
struct GameConfigNewModel {
    int is_drop_item_play = 0;
    int k4maxlose1 = 5;
    int k4maxlose2 = 5;
    int use_new_caculator_ball = 0;
    int use_rate_get_coin = 0;
};
