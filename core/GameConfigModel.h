#pragma once

// Plain settings record of ad and economy tuning; no flow of the game reads it.
struct GameConfigModel {
    int default_face = 1;
    int default_vibrate = 0;
    int deltal_show_full = 60;
    int deltal_show_gift = 10;
    int k_x_money_end = 2;
    int k_x_money_off_gift = 2;
    int level_start_show = 2;
    int numover_show_full = 3;
    int per_add_money = 80;
    int per_drop_coin = 70;
    int show_bn_play = 1;
    int total_times_show_gift = 100;
    int ver = 101;
};
