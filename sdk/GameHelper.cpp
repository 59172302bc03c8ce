/*
 * Gathers facts about the device for the game and passes the game's requests on to the platform
 * and the ad services. Awake reads the stored values, settles a language and initialises the
 * language resources; Start then asks the plugin for a missing country or advertising id. Those
 * answers arrive later, are posted to the main thread and applied to the live Instance, which
 * stores them and, for a country, refreshes the ad region and the language resources. The public
 * static calls work without an Instance.
 */
#include "sdk/GameHelper.h"

#include <algorithm>
#include <cctype>

#include "ads/AdsHelper.h"
#include "core/AppConfig.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "sdk/AppOpenGate.h"
#include "sdk/CountryCodeUtil.h"
#include "sdk/DeviceUtilClient.h"
#include "sdk/GameHelperAndroid.h"
#include "sdk/MutilLanguage.h"

namespace kalvo::sdk {
namespace {

using kalvo::plugin::Android::DeviceUtilClient;
using kalvo::plugin::Android::GameHelperAndroid;
using kalvo::plugin::Android::GetCountryCodeArgs;

constexpr std::string_view kCountryKey = "mem_countryCode";
constexpr std::string_view kLanguageKey = "mem_languageCode";
constexpr std::string_view kAdsIdentifyKey = "key_ads_identify";
constexpr std::string_view kVibrateKey = "key_config_vibrate";
// A zeroed advertising id (tracking limited) is as good as none.
constexpr std::string_view kZeroedAdsIdPrefix = "00000000-0000";

std::string ToLowerAscii(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "en" is what most devices answer whatever the player reads, so it counts as unknown.
bool LanguageMissing(std::string_view language) {
    return language.empty() || language == "default" || language == "en";
}

void ConfigureAdsRegion() {
    if (AdsHelper::Instance) AdsHelper::Instance->configWithRegion();
}

}  // namespace

// ---- creation and the device's answers ----------------------------------------------------------

void GameHelper::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // The order matters: ChooseLanguage reads the language and country loaded here, and initRes
    // comes last so that the language is settled by then.
    LoadDeviceFacts();
    ChooseLanguage();
    MutilLanguage::Instance().initRes();
}

void GameHelper::Start() {
    // A duplicate left Awake before loading anything, so its empty fields must not trigger
    // requests.
    if (Instance != this) return;
    ConfigureAdsRegion();
    if (countryCode.empty() || countryCode == "default") RequestCountry();
    // Fewer than two characters counts as no id. LoadDeviceFacts blanks a stored id with the
    // zeroed prefix, so that one is asked for again here.
    if (AdsIdentify.size() < 2) RequestAdsIdentify();
}

void GameHelper::OnDestroy() {
    // Only the owner clears the pointer; a destroyed duplicate leaves the live object reachable.
    if (Instance == this) Instance = nullptr;
}

void GameHelper::LoadDeviceFacts() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    deviceid = platform::Services::Android().DeviceUniqueIdentifier();
    countryCode = prefs.GetString(kCountryKey, "");
    languageCode = prefs.GetString(kLanguageKey, "default");
    AdsIdentify = prefs.GetString(kAdsIdentifyKey, "");
    if (AdsIdentify.starts_with(kZeroedAdsIdPrefix)) AdsIdentify.clear();
}

// Tries the stored code, then the device, then the country. With "default" stored and a device
// answering "EN", "en" is saved but still counts as missing, and the country's language replaces
// it in memory only. Unless ApplyCountry saves another code, the next launch reads "en" and asks
// the device again.
void GameHelper::ChooseLanguage() {
    if (LanguageMissing(languageCode)) {
        languageCode = ToLowerAscii(DeviceUtilClient::Create()->getLanguageCode());
        engine::Log::Debug("mysdk: getLanguageCode=" + languageCode);
        engine::Prefs::Installed().SetString(kLanguageKey, languageCode);
    }
    if (LanguageMissing(languageCode))
        languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(countryCode);
    if (languageCode.empty()) languageCode = "default";
}

// The handlers run on the plugin's thread: they only hand the answer to the main thread.
void GameHelper::RequestCountry() {
    auto client = DeviceUtilClient::Create();
    client->onGetCountryCode += [](const DeviceUtilClient&, const GetCountryCodeArgs& args) {
        engine::MainThreadDispatcher::Main().Post([answer = args.CountryCode] {
            // Tested when the task runs, not when it is posted, as the component may be gone by
            // then.
            if (Instance) Instance->ApplyCountry(answer);
        });
    };
    (void)client->getCountryCode(false);
}

void GameHelper::RequestAdsIdentify() {
    auto client = DeviceUtilClient::Create();
    // The id arrives through the same event and the same CountryCode field as a country does; the
    // handler attached here is what routes it to ApplyAdsIdentify.
    client->onGetCountryCode += [](const DeviceUtilClient&, const GetCountryCodeArgs& args) {
        engine::MainThreadDispatcher::Main().Post([answer = args.CountryCode] {
            if (Instance) Instance->ApplyAdsIdentify(answer);
        });
    };
    client->getAdsIdentify();
}

void GameHelper::ApplyCountry(const std::string& answer) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    countryCode = ToLowerAscii(answer);
    engine::Log::Debug("mysdk: countryCode=" + countryCode);
    // An empty answer is stored too; Start then finds no country at the next launch and asks
    // again.
    prefs.SetString(kCountryKey, countryCode);
    // A language already known is kept; only a missing one is derived from the country. An "en"
    // derived here serves this run but is not written to the preferences.
    if (LanguageMissing(languageCode)) {
        languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(countryCode);
        if (languageCode != "en") prefs.SetString(kLanguageKey, languageCode);
    }
    if (languageCode.empty()) languageCode = "default";
    // Both calls repeat work from startup, which ran before this answer was there, so they must
    // follow the updates of country and language.
    ConfigureAdsRegion();
    MutilLanguage::Instance().reInitRes();
}

void GameHelper::ApplyAdsIdentify(const std::string& answer) {
    AdsIdentify = answer;
    engine::Prefs::Installed().SetString(kAdsIdentifyKey, AdsIdentify);
}

// ---- device calls ---------------------------------------------------------------------------------

std::pair<int, int> GameHelper::VibrationOf(Type_vibreate type) {
    switch (type) {
        case Type_vibreate::Vib_Max:
            return {100, 200};
        case Type_vibreate::Vib_Error:
            return {-1, 70};
        case Type_vibreate::Vib_Success:
            return {-1, 60};
        case Type_vibreate::Vib_Waring:
            return {-1, 50};
        case Type_vibreate::Vib_Light:
            return {100, 50};
        case Type_vibreate::Vib_Medium:
            return {100, 60};
        case Type_vibreate::Vib_Heavy:
            return {100, 70};
        default:
            return {100, 40};
    }
}

void GameHelper::Vibrate(Type_vibreate type) {
    // A preference that was never saved reads as 1, so vibration is on until it is set to 0.
    if (engine::Prefs::Installed().GetInt(kVibrateKey, 1) == 0) return;
    const auto [amplitude, milliseconds] = VibrationOf(type);
    // A device that cannot vibrate is no reason to interrupt the game.
    (void)GameHelperAndroid::Vibrate(amplitude, milliseconds);
}

bool GameHelper::appReview() {
    return GameHelperAndroid::appReview();
}

void GameHelper::rate() {
    gotoStore(AppConfig::appid);
}

void GameHelper::gotoStore(std::string_view idapp) {
    gotoLink(engine::Format(AppConfig::urlstore, idapp));
}

void GameHelper::gotoLink(std::string_view url) {
    platform::Services::Android().OpenUrl(url);
}

bool GameHelper::checkPackageAppIsPresent(std::string_view package) {
    return GameHelperAndroid::checkPackageAppIsPresent(package);
}

void GameHelper::configAppOpenAd(int typeShow, int showat, int isShowFirstOpen, int deltime) {
    // A failure of the plugin is the plugin's: it must not end the reading that hands the settings over.
    if (!GameHelperAndroid::configAppOpenAd(typeShow, showat, isShowFirstOpen, deltime))
        engine::Log::Debug("mysdk: configAppOpenAd failed on the plugin");
}

void GameHelper::showAppOpenAd() {
    const AppOpenGate gate;
    engine::Log::Debug("mysdk: showAppOpenAd " + gate.Describe());
    if (!gate.Allows()) return;
    // Type 0 goes to the plugin; the other types need AdsHelper, and without one nothing is shown.
    if (AppOpenGate::AppOpenType() == 0)
        (void)GameHelperAndroid::showAppOpenAd();
    else if (AdsHelper::Instance)
        (void)AdsHelper::Instance->showFull(true, 99, "OpenAds", false, nullptr);
}

void GameHelper::loadAppOpenAdFull() {
    const AppOpenGate gate;
    engine::Log::Debug("mysdk: loadAppOpenAdFull " + gate.Describe());
    if (!gate.Allows()) return;
    // Type 0 is shown by the plugin, so AdsHelper has nothing to preload for it. The gate is the
    // one showAppOpenAd uses, evaluated afresh in each call.
    if (AppOpenGate::AppOpenType() != 0 && AdsHelper::Instance)
        AdsHelper::Instance->loadFull4ThisTurn(true, 99, false, nullptr);
}

void GameHelper::Share(std::string_view text, std::string_view subject, std::string_view link, bool isChooser,
                       std::string_view titleChooser) {
    ShareMultiple(text, subject, link, {}, isChooser, titleChooser);
}

// Share ends here too, with an empty file list. Without isChooser the title is dropped, and an
// empty title is what tells the bridge to use no chooser.
void GameHelper::ShareMultiple(std::string_view text, std::string_view subject, std::string_view link,
                               const std::vector<std::string>& files, bool isChooser,
                               std::string_view titleChooser) {
    (void)GameHelperAndroid::share(text, subject, link, files, isChooser ? titleChooser : std::string_view());
}

void GameHelper::openFanpage(std::string_view idPage) {
    gotoLink("https://www.facebook.com/" + std::string(idPage));
}

std::string GameHelper::getlinkStore() {
    return engine::Format(AppConfig::urlstore, AppConfig::appid);
}

std::string GameHelper::getlinkStoreHttp() {
    return engine::Format(AppConfig::urlstorehttp, AppConfig::appid);
}

}  // namespace kalvo::sdk
