#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo::plugin::Android {

// The bridge to the plugin's Android class "com.kalvo.plugin.util.GameUtil", whose static methods
// it calls with the current activity. Each call returns false when the Android side failed.
// Main thread only.
class GameHelperAndroid final {
public:
    GameHelperAndroid() = delete;

    // "vibrate" (activity, amply, lenght): one vibration of `lenght` ms at amplitude `amply`
    // (-1: the device's default strength).
    static bool Vibrate(int amply, int lenght);
    // "appReview" (activity): the store's in-app review flow.
    static bool appReview();
    // "configAppOpenAd" (activity, typeShow, showAtOpen, isShowFirst, deltaTimeShow).
    static bool configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow);
    // "showAppOpenAd" (no arguments).
    static bool showAppOpenAd();
    // "share": text, subject, link and files to the share sheet, through a chooser titled
    // `chooserTitle` when it is not empty.
    static bool share(std::string_view text, std::string_view subject, std::string_view link,
                      const std::vector<std::string>& files, std::string_view chooserTitle);
    // No Android call: always false.
    [[nodiscard]] static bool checkPackageAppIsPresent(std::string_view pkg);
};

}  // namespace kalvo::plugin::Android
