#pragma once

#include <string_view>

// The application's fixed settings: its number on the game server, its store identity and the
// default ad step strings. Compile-time constants.
struct AppConfig final {
    AppConfig() = delete;

    // Version number of the application's settings.
    static constexpr int verapp = 1;
    // The game's number on the game server, sent as "gameid" at login.
    static constexpr int gameId = 3;
    // The application's store identifier.
    static constexpr std::string_view appid = "com.velto.marsk.pyldar";
    // Store link; format with the application identifier as {0}.
    static constexpr std::string_view urlstore = "market://details?id={0}";
    // Web page of the store link, used when the store app cannot open it; {0} as in `urlstore`.
    static constexpr std::string_view urlstorehttp = "https://play.google.com/store/apps/details?id={0}";
    // The ad step strings below are the defaults of the ads configuration.
    static constexpr bool isOnllyStepAdsDefault = true;
    // Default ad step strings of banner, interstitial and rewarded ads.
    static constexpr std::string_view defaultStepBanner = "cir:6";
    static constexpr std::string_view defaultStepFull = "cir:6";
    static constexpr std::string_view defaultStepGift = "cir:6";
};
