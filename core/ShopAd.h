#pragma once

#include <functional>
#include <string_view>

// The shop's rewarded-ad offers. Shows a rewarded ad for `where` and runs `onReward` once when it is
// earned (one reward per show, however often the network reports it). With no ad ready it asks for
// one to be loaded and returns kNoAd; otherwise it returns what the ad scheduler's show returned.
struct ShopAd {
    static constexpr int kNoAd = -1;
    static int Show(std::string_view where, std::function<void()> onReward);
};
