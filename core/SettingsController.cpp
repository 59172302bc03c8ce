/*
 * Shows two setting switches and a rating button, and keeps stored values, sprites and the global
 * sound switch in step. OnEnable binds the buttons, loads both settings and draws them. From then
 * on a press inverts its flag, stores it and redraws its own button through ShowSwitch.
 */
#include "core/SettingsController.h"

#include <functional>

#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/SaveKeys.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/GameHelper.h"
#include "sdk/MutilLanguage.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Assignment replaces the button's earlier action, so binding again at every OnEnable does not
// stack handlers. A button without a ButtonController is skipped.
void Bind(const engine::Ref<engine::GameObject>& button, std::function<void()> action) {
    ButtonController* press = button ? button->GetComponent<ButtonController>() : nullptr;
    if (press) press->CallFunc = std::move(action);
}

}  // namespace

void SettingsController::OnEnable() {
    BindButtons();
    // The two settings are stored with opposite senses: 0 means on for music, 1 means on for
    // vibration. SettingMusic and SettingVibration must write the same way round.
    isTurnMusicOn = PlayerPrefsUtil::MusicSetting.Get() == 0;
    isTurnVibrationOn = kalvo::sdk::SaveKeys::ConfigVibrate.Get() == 1;
    ShowSwitch(audioButton, isTurnMusicOn, onSprite, offSprite);
    ShowSwitch(vibrationButton, isTurnVibrationOn, onSprite, offSprite);
    GameMaster::isTurnOnAudio = isTurnMusicOn;
}

void SettingsController::BindButtons() {
    // The actions capture a Ref instead of the bare pointer and test it at each press, so a null
    // one does nothing.
    const engine::Ref<SettingsController> self(this);
    Bind(audioButton, [self] {
        if (SettingsController* settings = self.Get()) settings->SettingMusic();
    });
    Bind(vibrationButton, [self] {
        if (SettingsController* settings = self.Get()) settings->SettingVibration();
    });
    Bind(rattingButton, [self] {
        if (SettingsController* settings = self.Get()) settings->Ratting();
    });
}

void SettingsController::SettingMusic() {
    isTurnMusicOn = !isTurnMusicOn;
    PlayerPrefsUtil::MusicSetting.Set(isTurnMusicOn ? 0 : 1);
    ShowSwitch(audioButton, isTurnMusicOn, onSprite, offSprite);
    GameMaster::isTurnOnAudio = isTurnMusicOn;
}

void SettingsController::SettingVibration() {
    isTurnVibrationOn = !isTurnVibrationOn;
    kalvo::sdk::SaveKeys::ConfigVibrate.Set(isTurnVibrationOn ? 1 : 0);
    ShowSwitch(vibrationButton, isTurnVibrationOn, onSprite, offSprite);
}

void SettingsController::Ratting() {
    kalvo::sdk::GameHelper::rate();
}

void SettingsController::ShowSwitch(const engine::Ref<engine::GameObject>& button, bool on,
                                    const std::string& onSprite, const std::string& offSprite) {
    engine::GameObject* object = button.Get();
    if (!object) return;
    // The caption is found by position, so the order of the button's children matters.
    engine::Transform* caption = object->transform().GetChild(1);
    if (auto* text = caption ? caption->gameObject().GetComponent<engine::Text>() : nullptr)
        text->SetText(MutilLanguage::getStringWithKey(on ? "_on" : "_off", StateCapText::AllCap, ""));
    if (auto* image = object->GetComponent<engine::Image>()) image->SetSprite(on ? onSprite : offSprite);
}
