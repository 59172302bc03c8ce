/*
 * Forwards plugin requests unchanged to the Android platform service and returns its success flag,
 * leaving callers such as GameHelper to decide what a false result means; the package check alone
 * is answered locally.
 */
#include "sdk/GameHelperAndroid.h"

#include "platform/Services.h"

namespace kalvo::plugin::Android {

bool GameHelperAndroid::Vibrate(int amply, int lenght) {
    return platform::Services::Android().Vibrate(amply, lenght);
}

bool GameHelperAndroid::appReview() {
    return platform::Services::Android().AppReview();
}

bool GameHelperAndroid::configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) {
    return platform::Services::Android().ConfigAppOpenAd(typeShow, showAtOpen, isShowFirst, deltaTimeShow);
}

bool GameHelperAndroid::showAppOpenAd() {
    return platform::Services::Android().ShowAppOpenAd();
}

bool GameHelperAndroid::share(std::string_view text, std::string_view subject, std::string_view link,
                              const std::vector<std::string>& files, std::string_view chooserTitle) {
    return platform::Services::Android().Share(text, subject, link, files, chooserTitle);
}

// The parameter has no name because it is not used: the answer does not depend on the package.
bool GameHelperAndroid::checkPackageAppIsPresent(std::string_view) {
    return false;
}

}  // namespace kalvo::plugin::Android
