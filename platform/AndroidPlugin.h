#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The callback interface the plugin's device object answers through ("IFGetCountry" on the Android
// side). Called on the plugin's own thread.
class IFGetCountry {
public:
    virtual ~IFGetCountry() = default;

    // One answer: a country code, or the advertising id when that was asked.
    virtual void ongetCountry(const std::string& countryCode) = 0;
};

// The plugin's device object ("DeviceUtil" on the Android side), made with the current activity
// and a callback. Main thread only.
class DeviceUtil {
public:
    virtual ~DeviceUtil() = default;

    // "getCountryCode": starts finding the country; the answer comes through the callback. The
    // returned text is whatever the Android side returns at once.
    virtual std::string getCountryCode(bool isRequestPermission) = 0;
    // "getLanguageCode": the device's language code, at once.
    virtual std::string getLanguageCode() = 0;
    // "getAdsIdentify": starts finding the advertising id; it comes through the callback.
    virtual void getAdsIdentify() = 0;
};

// The Android side of the game's plugin and the few engine facts that come through the engine's
// bridge to Android. Calls that can throw on the Android side return false when they did.
// Main thread only.
class AndroidPlugin {
public:
    virtual ~AndroidPlugin() = default;

    // "vibrate" (activity, amplitude, milliseconds); amplitude -1 is the device's default strength.
    virtual bool Vibrate(int amplitude, int milliseconds) = 0;
    // "appReview" (activity): starts the store's in-app review flow.
    virtual bool AppReview() = 0;
    // "configAppOpenAd" (activity, typeShow, showAtOpen, isShowFirst, deltaTimeShow).
    virtual bool ConfigAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) = 0;
    // "showAppOpenAd" (no arguments).
    virtual bool ShowAppOpenAd() = 0;
    // The Android share sheet: text, subject, link and files, through a chooser titled
    // `chooserTitle` when it is not empty.
    virtual bool Share(std::string_view text, std::string_view subject, std::string_view link,
                       const std::vector<std::string>& files, std::string_view chooserTitle) = 0;
    // A new device object that answers through `callback` while the callback lives; a request
    // waiting for its answer keeps the callback alive until the answer is delivered.
    [[nodiscard]] virtual std::unique_ptr<DeviceUtil> NewDeviceUtil(std::weak_ptr<IFGetCountry> callback) = 0;

    // The engine's unique identifier of this device.
    [[nodiscard]] virtual std::string DeviceUniqueIdentifier() = 0;
    // The Android API level ("SDK_INT" of "android.os.Build$VERSION").
    [[nodiscard]] virtual int BuildVersionSdkInt() = 0;
    // Opens `url` with the platform's URL handler.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace platform
