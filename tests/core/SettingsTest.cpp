/*
 * Checks that the settings panel's switches write the saved settings, update their sprites and
 * drive the global audio flag. Each test builds a hidden panel with stand-alone switches, shows it
 * so that it reads the preferences, and then calls a button's handler directly instead of going
 * through pointer input.
 */
#include "core/SettingsController.h"

#include <gtest/gtest.h>

#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/SaveKeys.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/core/ScreensFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class SettingsTest : public screens_test::ScreensTest {
protected:
    // Makes a switch with the parts a real one has: an image for the on or off sprite, the button,
    // and Icon and Caption children.
    engine::GameObject* Switch(const char* name, engine::Transform* parent) {
        engine::GameObject* button = Create(name, parent);
        button->AddComponent<engine::Image>();
        button->AddComponent<ButtonController>();
        Create("Icon", &button->transform());
        Create("Caption", &button->transform())->AddComponent<engine::Text>();
        return button;
    }
    SettingsController* Build() {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* panel = Create("Settings");
        // The panel stays hidden while its fields are filled, so a test can change the preferences
        // first and decide when the settings are read.
        panel->SetActive(false);
        auto* settings = panel->AddComponent<SettingsController>();
        settings->onSprite = "on";
        settings->offSprite = "off";
        settings->audioButton = Switch("Music", &panel->transform());
        settings->vibrationButton = Switch("Vibration", &panel->transform());
        settings->rattingButton = Switch("Rate", &panel->transform());
        return settings;
    }
    // Runs the button's callback at once, so results can be checked without stepping a frame.
    static void Press(const engine::Ref<engine::GameObject>& button) {
        button->GetComponent<ButtonController>()->CallFunc();
    }
    static std::string SpriteOf(const engine::Ref<engine::GameObject>& button) {
        return button->GetComponent<engine::Image>()->sprite();
    }
};

// The music value is stored inverted: 1 means off and 0 means on. With nothing saved the music
// starts on, so the first press stores 1 and the second stores 0, which also leaves the global
// audio flag on for later tests.
TEST_F(SettingsTest, MusicSwitchStoresMusicSettingAndMutes) {
    SettingsController* settings = Build();
    settings->gameObject().SetActive(true);
    EXPECT_TRUE(settings->isTurnMusicOn);
    EXPECT_EQ(SpriteOf(settings->audioButton), "on");
    Press(settings->audioButton);
    EXPECT_EQ(PlayerPrefsUtil::MusicSetting.Get(), 1);
    EXPECT_FALSE(GameMaster::isTurnOnAudio);
    EXPECT_EQ(SpriteOf(settings->audioButton), "off");
    Press(settings->audioButton);
    EXPECT_EQ(PlayerPrefsUtil::MusicSetting.Get(), 0);
    EXPECT_TRUE(GameMaster::isTurnOnAudio);
}

// Vibration is stored the other way round from music: 0 is off and 1 is on. The fallback of -1
// tells a key that was never written from a stored 0.
TEST_F(SettingsTest, VibrationSwitchStoresConfigKey) {
    SettingsController* settings = Build();
    settings->gameObject().SetActive(true);
    EXPECT_TRUE(settings->isTurnVibrationOn);
    Press(settings->vibrationButton);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("key_config_vibrate", -1), 0);
    Press(settings->vibrationButton);
    EXPECT_EQ(engine::Prefs::Installed().GetInt("key_config_vibrate", -1), 1);
}

TEST_F(SettingsTest, ShownAgainRereadsStoredSettings) {
    SettingsController* settings = Build();
    // Both values mean off, in spite of being different numbers, and are written before the panel
    // is shown.
    engine::Prefs::Installed().SetInt("MusicSetting", 1);
    engine::Prefs::Installed().SetInt("key_config_vibrate", 0);
    settings->gameObject().SetActive(true);
    EXPECT_FALSE(settings->isTurnMusicOn);
    EXPECT_FALSE(settings->isTurnVibrationOn);
    EXPECT_EQ(SpriteOf(settings->vibrationButton), "off");
    EXPECT_FALSE(GameMaster::isTurnOnAudio);
    // The flag is static and outlives the scene, so it is put back by hand for the tests that
    // follow.
    GameMaster::isTurnOnAudio = true;
}

}  // namespace
