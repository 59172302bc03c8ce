#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace kalvo::sdk {

// The kinds of vibration the game asks for.
enum class Type_vibreate {
    Vib_Max = 0,
    Vib_Error = 1,
    Vib_Success = 2,
    Vib_Waring = 3,
    Vib_Light = 4,
    Vib_Medium = 5,
    Vib_Heavy = 6,
    Vib_Min = 7,
};

// The game's window on the device: device id, country, language, advertising id, vibration, store
// pages, links and the in-app review. Country, language and advertising id come from the Android
// plugin (country and advertising id on its own thread, handed to the main thread) and are kept in
// the preference store, so later launches know them at once. Scene component with a static
// `Instance`; a second copy destroys its object. Main thread only.
class GameHelper final : public engine::Component {
public:
    // The live device services, null while there are none.
    inline static GameHelper* Instance = nullptr;

    // The engine's unique device identifier; the player's identity on the game server.
    std::string deviceid;
    // Lower-case country code; empty until known. Saved as "mem_countryCode".
    std::string countryCode;
    // Language code; "default" until the device or the country gives one. Saved as "mem_languageCode".
    std::string languageCode = "default";
    // The advertising id; empty until known. Saved as "key_ads_identify".
    std::string AdsIdentify;

    // Unless "key_config_vibrate" is 0, one vibration of the type's strength and length; a failure
    // of the plugin is swallowed.
    static void Vibrate(Type_vibreate type);
    // The (amplitude, milliseconds) of a vibration type; amplitude -1 is the device's default.
    [[nodiscard]] static std::pair<int, int> VibrationOf(Type_vibreate type);
    // Starts the store's in-app review: true when the plugin call went through.
    static bool appReview();
    // Opens the store page of the game itself.
    static void rate();
    // Opens the store page of `idapp`.
    static void gotoStore(std::string_view idapp);
    // Opens `url` with the platform's URL handler.
    static void gotoLink(std::string_view url);
    // Whether a package is installed: always false on this platform.
    [[nodiscard]] static bool checkPackageAppIsPresent(std::string_view package);
    // Hands the app-open ad's settings to the plugin.
    static void configAppOpenAd(int typeShow, int showat, int isShowFirstOpen, int deltime);
    // The dormant app-open show gate: with the launch count and level allowing it, the plugin shows
    // its own app-open ad (type 0) or the scheduler a splash interstitial.
    static void showAppOpenAd();
    // The app-open preload gate, called by the ad scheduler 1 s after its first frame: with the
    // launch count and level allowing it and an app-open type other than 0, the scheduler preloads
    // a splash interstitial.
    static void loadAppOpenAdFull();

    // The share sheet with one text, subject and link, through a chooser titled `titleChooser`
    // when `isChooser`.
    static void Share(std::string_view text, std::string_view subject, std::string_view link, bool isChooser,
                      std::string_view titleChooser);
    // As Share, with files attached.
    static void ShareMultiple(std::string_view text, std::string_view subject, std::string_view link,
                              const std::vector<std::string>& files, bool isChooser,
                              std::string_view titleChooser);
    // Opens the social page `idPage` in the browser.
    static void openFanpage(std::string_view idPage);
    // The store link of the game ("market://details?id=" + its identifier).
    [[nodiscard]] static std::string getlinkStore();
    // The address of the game's page on the store's web site.
    [[nodiscard]] static std::string getlinkStoreHttp();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadDeviceFacts();
    void ChooseLanguage();
    static void RequestCountry();
    static void RequestAdsIdentify();
    // The country answer, on the main thread.
    void ApplyCountry(const std::string& answer);
    // The advertising-id answer, on the main thread.
    void ApplyAdsIdentify(const std::string& answer);
};

}  // namespace kalvo::sdk
