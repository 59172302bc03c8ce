/*
 * Runs the device helper against a simulated Android plugin and checks what it learns about
 * language, country and advertising id. Spawning the helper settles the language at once from
 * preferences or the device, and the first frame sends the requests whose answers are not stored
 * yet. Answers arrive on a plugin thread and take effect in a later frame, so tests step once to
 * ask and again to apply. Preferences must be filled before Boot, because the helper reads them
 * while it is spawned. The static calls for vibration, store links and ads are tested without a
 * helper.
 */
#include "sdk/GameHelper.h"

#include <thread>

#include "core/PlayerPrefsUtil.h"
#include "sdk/DeviceUtilClient.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

using Vibration = platform::SimulatedAndroidPlugin::Vibration;

class GameHelperTest : public sdk_test::SdkTest {
protected:
    GameHelper* Boot() { return Spawn<GameHelper>("GameHelper"); }
};

TEST_F(GameHelperTest, FirstLaunchLearnsTheCountryOnAPlatformThreadAndSwitchesLanguageOnTheMainThread) {
    // The answers are in upper case so that the checks below also prove the lowering: EN is stored
    // as en and MX as mx.
    sim.android->SetLanguageAnswer("EN");
    sim.android->SetCountryAnswer("MX");
    sim.android->SetAnswerDelay(std::chrono::milliseconds(3));
    GameHelper* helper = Boot();
    EXPECT_EQ(GameHelper::Instance, helper);
    EXPECT_EQ(helper->deviceid, "sim-device-0001");
    EXPECT_EQ(helper->languageCode, "default") << "no country yet, so the device's en stays unknown";
    EXPECT_EQ(prefs().GetString("mem_languageCode"), "en");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_upgrade", StateCapText::None, "?"), "Upgrade");

    StepFrames(1);  // Start: country and advertising id requested
    // WaitIdle lets the plugin finish answering, but no frame runs meanwhile. A countryCode that
    // is still empty afterwards shows that the answer is held for the main thread.
    sim.android->WaitIdle();
    EXPECT_EQ(helper->countryCode, "") << "answered on the plugin thread, not applied there";
    StepFrames(1);

    EXPECT_EQ(helper->countryCode, "mx");
    // The language follows from both answers: en alone gave default above, and en together with mx
    // gives es. On this first launch the result also replaces the stored en.
    EXPECT_EQ(helper->languageCode, "es");
    EXPECT_EQ(prefs().GetString("mem_countryCode"), "mx");
    EXPECT_EQ(prefs().GetString("mem_languageCode"), "es");
    EXPECT_EQ(helper->AdsIdentify, "5d1c7f0e-3a2b-4c69-9e1f-8b7a6d5c4e3f");
    EXPECT_EQ(prefs().GetString("key_ads_identify"), helper->AdsIdentify);
    EXPECT_TRUE(log.Contains("mysdk: countryCode=mx"));
    EXPECT_EQ(MutilLanguage::getStringWithKey("_free", StateCapText::None, "?"), "gratis")
        << "texts reloaded";
    EXPECT_EQ(MutilLanguage::getStringWithKey("_upgrade", StateCapText::None, "?"), "Upgrade")
        << "keys the Spanish table lacks keep the default text";
}

TEST_F(GameHelperTest, EachRequestHasItsOwnClientSoAnswersDoNotCross) {
    sim.android->SetCountryAnswer("vn");
    sim.android->SetAdsIdAnswer("ads-42");
    GameHelper* helper = Boot();
    Settle();  // Start's requests go out
    Settle();  // their answers are applied
    EXPECT_EQ(helper->countryCode, "vn");
    EXPECT_EQ(helper->AdsIdentify, "ads-42");
    EXPECT_EQ(sim.journal->Count("android", "newDeviceUtil"), 3) << "language, country and ads id each";
}

TEST_F(GameHelperTest, LaterLaunchAsksTheDeviceAgainForEnButDerivesWithoutSaving) {
    prefs().SetString("mem_countryCode", "mx");
    // A stored en does not count as a settled language, so the device is asked once more. The
    // country is already known, so es is worked out inside Boot, before a frame has run.
    prefs().SetString("mem_languageCode", "en");
    prefs().SetString("key_ads_identify", "known-id");
    GameHelper* helper = Boot();
    EXPECT_EQ(sim.journal->Count("android", "getLanguageCode"), 1);
    EXPECT_EQ(helper->languageCode, "es");
    EXPECT_EQ(prefs().GetString("mem_languageCode"), "en") << "the derived language is not saved";
    Settle();
    Settle();
    EXPECT_EQ(sim.journal->Count("android", "getCountryCode"), 0) << "a stored country is never refreshed";
    EXPECT_EQ(sim.journal->Count("android", "getAdsIdentify"), 0);
    EXPECT_EQ(helper->AdsIdentify, "known-id");
}

TEST_F(GameHelperTest, ARealStoredLanguageIsUsedWithoutAskingTheDevice) {
    // Unlike en, de is taken as it stands, and the German texts are loaded by the time Boot
    // returns.
    prefs().SetString("mem_languageCode", "de");
    prefs().SetString("mem_countryCode", "de");
    GameHelper* helper = Boot();
    EXPECT_EQ(helper->languageCode, "de");
    EXPECT_EQ(sim.journal->Count("android", "getLanguageCode"), 0);
    EXPECT_EQ(MutilLanguage::getStringWithKey("_shop", StateCapText::None, ""), "Laden");
}

TEST_F(GameHelperTest, AZeroedAdvertisingIdCountsAsMissingAndIsAskedAgain) {
    prefs().SetString("key_ads_identify", "00000000-0000-0000-0000-000000000000");
    // With the country stored, the advertising id is what Start still has to request. The first
    // Settle sends that request and the second applies its answer.
    prefs().SetString("mem_countryCode", "us");
    GameHelper* helper = Boot();
    EXPECT_EQ(helper->AdsIdentify, "");
    Settle();
    Settle();
    EXPECT_EQ(sim.journal->Count("android", "getAdsIdentify"), 1);
    EXPECT_EQ(helper->AdsIdentify, "5d1c7f0e-3a2b-4c69-9e1f-8b7a6d5c4e3f");
}

TEST_F(GameHelperTest, AnAnswerThatNeverComesLeavesTheFieldsEmpty) {
    sim.android->SetCountryAnswer(std::nullopt);
    sim.android->SetAdsIdAnswer(std::nullopt);
    GameHelper* helper = Boot();
    Settle(3);
    EXPECT_EQ(helper->countryCode, "");
    EXPECT_EQ(helper->AdsIdentify, "");
    // Nothing is saved for a missing answer, and since only a stored country stops the request,
    // the next launch can ask again.
    EXPECT_FALSE(prefs().HasKey("mem_countryCode"));
}

TEST_F(GameHelperTest, AnAnswerAfterTheHelperIsGoneIsDropped) {
    sim.android->SetAnswerDelay(std::chrono::milliseconds(2));
    GameHelper* helper = Boot();
    // This frame sends the requests. The helper is then destroyed before another frame could apply
    // the answers, and the unsaved key shows that they did not reach the preferences by another
    // way.
    StepFrames(1);
    engine::Destroy(&helper->gameObject());
    EXPECT_EQ(GameHelper::Instance, nullptr);
    Settle();
    EXPECT_FALSE(prefs().HasKey("mem_countryCode"));
}

TEST_F(GameHelperTest, ASecondCopyDestroysItsObject) {
    GameHelper* first = Boot();
    GameHelper* second = Boot();
    EXPECT_EQ(GameHelper::Instance, first);
    EXPECT_FALSE(second->IsAlive());
    // The second copy gives way before it asks the device, so the count stays at the one call made
    // by the first.
    EXPECT_EQ(sim.journal->Count("android", "getLanguageCode"), 1);
}

struct VibrationCase {
    Type_vibreate type;
    Vibration expected;
};

class GameHelperVibrationTest : public sdk_test::SdkTest,
                                public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(GameHelperVibrationTest, EachKindHasItsStrengthAndLength) {
    GameHelper::Vibrate(GetParam().type);
    EXPECT_EQ(sim.android->Vibrations(), std::vector<Vibration>{GetParam().expected});
}

// The last case casts 42, which is no named kind, and expects the same pair as Vib_Min. An unknown
// value therefore gives the shortest vibration and not an error.
INSTANTIATE_TEST_SUITE_P(Kinds, GameHelperVibrationTest,
                         ::testing::Values(VibrationCase{Type_vibreate::Vib_Max, {100, 200}},
                                           VibrationCase{Type_vibreate::Vib_Error, {-1, 70}},
                                           VibrationCase{Type_vibreate::Vib_Success, {-1, 60}},
                                           VibrationCase{Type_vibreate::Vib_Waring, {-1, 50}},
                                           VibrationCase{Type_vibreate::Vib_Light, {100, 50}},
                                           VibrationCase{Type_vibreate::Vib_Medium, {100, 60}},
                                           VibrationCase{Type_vibreate::Vib_Heavy, {100, 70}},
                                           VibrationCase{Type_vibreate::Vib_Min, {100, 40}},
                                           VibrationCase{static_cast<Type_vibreate>(42), {100, 40}}));

TEST_F(GameHelperTest, VibrationSettingOffKeepsTheDeviceStillAndFailuresAreSwallowed) {
    prefs().SetInt("key_config_vibrate", 0);
    GameHelper::Vibrate(Type_vibreate::Vib_Heavy);
    EXPECT_EQ(sim.journal->Count("android", "vibrate"), 0);
    // A setting of 2 lets the call through just as an enabled setting should, so the test is for
    // zero and not for exactly 1. The journal counts the attempt even though the plugin fails it,
    // while Vibrations stays empty.
    prefs().SetInt("key_config_vibrate", 2);
    sim.android->SetFailing("vibrate", true);
    GameHelper::Vibrate(Type_vibreate::Vib_Heavy);
    EXPECT_EQ(sim.journal->Count("android", "vibrate"), 1);
    EXPECT_TRUE(sim.android->Vibrations().empty());
}

TEST_F(GameHelperTest, ReviewReportsWhetherTheBridgeCallWentThrough) {
    EXPECT_TRUE(GameHelper::appReview());
    sim.android->SetFailing("appReview", true);
    EXPECT_FALSE(GameHelper::appReview());
}

TEST_F(GameHelperTest, StoreLinksAndPackagesGoThroughThePlatform) {
    // rate opens the game's own store page, gotoStore builds the same kind of address from the
    // given package, and gotoLink passes its text on unchanged.
    GameHelper::rate();
    GameHelper::gotoStore("com.other.game");
    GameHelper::gotoLink("https://example.org/x");
    EXPECT_EQ(sim.android->OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.velto.marsk.pyldar",
                                        "market://details?id=com.other.game", "https://example.org/x"}));
    EXPECT_EQ(GameHelper::getlinkStore(), "market://details?id=com.velto.marsk.pyldar");
    EXPECT_FALSE(GameHelper::checkPackageAppIsPresent("com.other.game"));
}

TEST_F(GameHelperTest, AppOpenConfigurationReachesThePlugin) {
    // The four arguments all differ, so a swapped pair would show up in the journal text.
    GameHelper::configAppOpenAd(0, 2, 1, 30);
    const auto calls = sim.journal->Calls("android");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (platform::JournalEntry{"android", "configAppOpenAd", "0, 2, 1, 30"}));
    sim.android->SetFailing("configAppOpenAd", true);
    GameHelper::configAppOpenAd(1, 2, 1, 30);
    EXPECT_TRUE(log.Contains("mysdk: configAppOpenAd failed on the plugin")) << "swallowed, and said";
}

TEST_F(GameHelperTest, AppOpenPreloadGateWritesItsInputs) {
    // The test stores no value for cflv, so the 3 logged for it is the one used without a setting.
    // The level of 5 is read through PlayerPrefsUtil.
    prefs().SetInt("cf_count_open_show_ads_open", 3);
    prefs().SetInt("count_open_show_ads_open", 2);
    PlayerPrefsUtil::Level.Set(5);
    GameHelper::loadAppOpenAdFull();
    EXPECT_TRUE(log.Contains("mysdk: loadAppOpenAdFull cfcountopenshow=3, countopenshow=2, cflv=3, lv=5"));
}

TEST_F(GameHelperTest, AndroidApiLevelIsReadOnceAndKept) {
    sim.android->SetBuildVersionSdkInt(29);
    EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 29);
    // Changing the simulated level after the first read has no effect, so a test that needs a
    // certain level must set it before anything reads it.
    sim.android->SetBuildVersionSdkInt(34);
    EXPECT_EQ(SdkUtil::getAndroidBuildVersion(), 29);
    engine::Clock::SetFixed(1'234'567);
    EXPECT_EQ(SdkUtil::systemCurrentMiliseconds(), 1'234'567);
}

}  // namespace
}  // namespace kalvo::sdk
