/*
 * Takes one opponent slot from its loading look to the revealed opponent and runs its highlight.
 * SetOtherInfo stores the opponent in infoOther and fills the widgets while they are hidden, then
 * Reveal swaps the spinner for them after a short random wait. Select, Pick and DeSelect handle
 * the highlight apart from that; the routine id in blinking lets the last two stop a blink that is
 * already running.
 */
#include "base/OtherPlayerObj.h"

#include <algorithm>

#include "base/UiBits.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void OtherPlayerObj::SetOtherInfo(const std::vector<OtherBuilding>& _buildingInfos,
                                  const std::string& otherId, const std::string& otherName, int otherCoin,
                                  int otherDefWarrior, int world, int otherAttackPower,
                                  const std::string& countryCode, const std::string& avt) {
    infoOther = {};
    if (engine::GameObject* spinner = loading.Get())
        engine::Tweens::LocalRotate(spinner->transform(), {0.0f, 0.0f, 180.0f}, kSpinnerSeconds,
                                    engine::RotateMode::LocalAxisAdd);
    ShowOpponent(false);
    infoOther.buildingInfos = _buildingInfos;
    // Works on the slot's own copy, so the caller's list keeps its levels.
    for (OtherBuilding& building : infoOther.buildingInfos)
        building.level = std::max(building.level, 1);
    infoOther.otherPlayerID = otherId;
    infoOther.otherPlayerName = otherName;
    infoOther.otherCurrentCoin = otherCoin;
    infoOther.otherCurrentworld = world;
    infoOther.otherCountryCode = countryCode;
    infoOther.otherDefendWarrior = otherDefWarrior < 1 ? kDefaultDefenders : otherDefWarrior;
    infoOther.otherAtkPower = otherAttackPower;
    base_ui::SetText(namePlayer, otherName);
    base_ui::SetText(powerPlayer, std::to_string(otherAttackPower));
    if (engine::Image* image = avatar.Get()) image->SetSprite(avt);
    // Slots filled together each draw their own wait, so they need not uncover at the same moment.
    StartRoutine(Reveal(engine::Random::Range(0.0f, kMaxRevealSeconds)));
}

engine::Routine OtherPlayerObj::Reveal(float wait) {
    co_await engine::Wait(wait);
    SetShown(loading.Get(), false);
    ShowOpponent(true);
}

void OtherPlayerObj::ShowOpponent(bool shown) {
    if (engine::Text* name = namePlayer.Get()) name->gameObject().SetActive(shown);
    if (engine::Text* power = powerPlayer.Get()) power->gameObject().SetActive(shown);
    if (engine::Image* image = avatar.Get()) image->gameObject().SetActive(shown);
}

void OtherPlayerObj::Select() {
    SetShown(selectImage.Get(), true);
}

void OtherPlayerObj::DeSelect() {
    // The loop must end before the highlight goes off, or its next step would switch it on again.
    if (blinking) StopRoutine(*blinking);
    blinking.reset();
    SetShown(selectImage.Get(), false);
}

void OtherPlayerObj::Pick() {
    // A second pick replaces the running loop; two loops would switch the same highlight out of
    // step.
    if (blinking) StopRoutine(*blinking);
    blinking = StartRoutine(Blink());
}

// Waits before it first hides, so a highlight already on stays on for 0.2 s; a full cycle takes
// 0.4 s.
engine::Routine OtherPlayerObj::Blink() {
    for (;;) {
        co_await engine::Wait(kBlinkSeconds);
        SetShown(selectImage.Get(), false);
        co_await engine::Wait(kBlinkSeconds);
        SetShown(selectImage.Get(), true);
    }
}

void OtherPlayerObj::setLoading() {
    SetShown(loading.Get(), true);
    ShowOpponent(false);
}
