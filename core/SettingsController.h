#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The settings panel: music and vibration switches and a rating button. Reads the stored settings
// each time it is shown and stores them at every switch. Main thread only.
class SettingsController final : public engine::Component {
public:
    // Configured sprites of a switch that is on or off.
    std::string onSprite;
    std::string offSprite;
    // Configured buttons (each carries a `ButtonController`; the first two have a text as second
    // child and an image on the button object).
    engine::Ref<engine::GameObject> audioButton;
    engine::Ref<engine::GameObject> vibrationButton;
    engine::Ref<engine::GameObject> rattingButton;
    bool isTurnMusicOn = true;
    bool isTurnVibrationOn = true;

    // Music switch: inverts it, stores `MusicSetting` (1 off, 0 on) and the global sound switch.
    void SettingMusic();
    // Vibration switch: inverts it and stores "key_config_vibrate" (1 on, 0 off).
    void SettingVibration();
    // Opens the game's own store page.
    void Ratting();

protected:
    void OnEnable() override;

private:
    void BindButtons();
    static void ShowSwitch(const engine::Ref<engine::GameObject>& button, bool on,
                           const std::string& onSprite, const std::string& offSprite);
};
