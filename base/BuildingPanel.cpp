/*
 * Switches the parts of the base screen on and off and runs the battle result. Opening the upgrade
 * group hides the button bar, and closing it brings the bar back and zooms the camera out. A
 * finished battle enters through `EndgamePanelUI`, which stores the coins and starts `ShowResult`;
 * that routine pays, fades in, takes the losses and counts the texts up. The stored coins stay in
 * `totalCoin` so that the ad handlers can pay them a second time, guarded by `doubleRewardPaid`.
 */
#include "base/BuildingPanel.h"

#include <algorithm>

#include "base/BuildingSystem.h"
#include "base/PlayerBuilding.h"
#include "base/ScrollAndPinch.h"
#include "base/UiBits.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/util/Random.h"
#include "sdk/MutilLanguage.h"

using base_ui::SetActive;
using kalvo::sdk::PlayerPrefsUtil;

namespace {

ScrollAndPinch* BaseCamera() {
    BuildingSystem* system = BuildingSystem::Instance;
    return system ? system->scroll.Get() : nullptr;
}

}  // namespace

// Handlers are bound and both popups hidden each time the screen is shown, so a popup left open
// earlier does not reappear.
void BuildingPanel::OnEnable() {
    const auto call = [this](void (BuildingPanel::*handler)()) { return base_ui::Call(this, handler); };
    base_ui::Bind(closeBtn, call(&BuildingPanel::CloseGRBuildingButton));
    base_ui::Bind(watchAdToGetReward, call(&BuildingPanel::WatchADtoGetReward));
    base_ui::Bind(closePopupConnection, call(&BuildingPanel::ClosePopUpConnection));
    for (const ObjectRef& button : openListBuilding)
        base_ui::Bind(button, call(&BuildingPanel::OpenGRBuildingButton));
    base_ui::Bind(closeHistory, call(&BuildingPanel::CloseHistory));
    SetActive(popupConnection, false);
    SetActive(endBattlePanel, false);
    // The preference stays 0 until the upgrade group is first opened, so the tutorial returns on
    // each visit until then.
    if (PlayerPrefsUtil::FirstTimeOpenBuilding.Get() == 0) {
        if (ScrollAndPinch* camera = BaseCamera()) camera->isTutorial = true;
        SetActive(tutorial, true);
    }
    GameMaster::isOnMenu = true;
}

void BuildingPanel::OnDisable() {
    GameMaster::isOnMenu = false;
}

void BuildingPanel::OpenMainBaseUI() {
    // Comes first because it also ends the upgrade group's state (`isOnUI`) and sends the camera
    // out.
    CloseGRBuildingButton();
    base_ui::SetText(chanceAttack, std::to_string(PlayerPrefsUtil::CurrentChanceAttack.Get()));
    if (avt) avt->gameObject().SetActive(false);
    DisableEndBattleUI();
    if (targetAttack) targetAttack->gameObject().SetActive(false);
    SetActive(randomPlayerPanel, false);
    SetActive(openGrControl, true);
    SetActive(openHistory, true);
    SetActive(groupDiplayMainBase, true);
}

void BuildingPanel::DisableEndBattleUI() {
    // `ShowResult` hides child 0 after a defeat, so the children are switched back on before the
    // panel itself is hidden.
    for (const int child : {0, 2, 3})
        base_ui::SetChildActive(endBattlePanel, child, true);
    SetActive(endBattlePanel, false);
}

void BuildingPanel::OpenGRBuildingButton() {
    // Setting the preference here makes the step to the second tutorial page happen once.
    if (PlayerPrefsUtil::FirstTimeOpenBuilding.Get() == 0) {
        PlayerPrefsUtil::FirstTimeOpenBuilding.Set(1);
        base_ui::SetChildActive(tutorial, 0, false);
        base_ui::SetChildActive(tutorial, 1, true);
    }
    loseBattle = false;
    isOnUI = true;
    SetActive(grBuildingUpgradeBtn, true);
    SetActive(openGrControl, false);
    if (!openListBuilding.empty()) base_ui::SetChildActive(openListBuilding.front(), 1, false);
    // The bar is hidden at this point; its children 1 and 2 are switched on so that they show when
    // the bar returns.
    base_ui::SetChildActive(openGrControl, 1, true);
    base_ui::SetChildActive(openGrControl, 2, true);
    SetActive(randomPlayerPanel, false);
}

void BuildingPanel::CloseGRBuildingButton() {
    isOnUI = false;
    SetActive(grBuildingUpgradeBtn, false);
    SetActive(openGrControl, true);
    if (ScrollAndPinch* camera = BaseCamera()) camera->ZoomOut();
}

void BuildingPanel::OpenFightUI() {
    SetActive(groupDiplayMainBase, false);
}

void BuildingPanel::DisplayAvatar() {
    engine::Image* image = avt.Get();
    if (!image) return;
    image->gameObject().SetActive(true);
    // With no avatars there is no valid index, so the image keeps its present sprite.
    if (!avts.empty())
        image->SetSprite(
            avts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(avts.size())))]);
}

void BuildingPanel::CloseHistory() {
    if (historyAttack) historyAttack->gameObject().SetActive(false);
    SetActive(openGrControl, true);
}

void BuildingPanel::OpenPopUpConnection() {
    SetActive(popupConnection, true);
}

void BuildingPanel::ClosePopUpConnection() {
    SetActive(popupConnection, false);
}

// Level 7 lights the first star of all five places and the second star of places 0 and 1, since 7
// - 5 = 2. Level 0 turns every star off, and missing places are skipped.
void BuildingPanel::UpdateStarLevel(engine::Transform& _parent, int _level) {
    for (int place = 0; place < kStarPlaces; ++place) {
        engine::Transform* slot = _parent.GetChild(place);
        if (!slot) continue;
        const bool first = place < _level;
        const bool second = place < _level - kStarPlaces;
        if (engine::Transform* star = slot->GetChild(0)) star->gameObject().SetActive(first);
        if (engine::Transform* star = slot->GetChild(1)) star->gameObject().SetActive(second);
    }
}

void BuildingPanel::EndgamePanelUI(bool _battleResult, int _coinEarn, int _currentAlly, int _allyLost) {
    SetActive(randomPlayerPanel, false);
    // Both fields are set before the routine starts, so the ad handlers work with this battle's
    // coins and a new chance to double them.
    totalCoin = _coinEarn;
    doubleRewardPaid = false;
    StartRoutine(ShowResult(_battleResult, _coinEarn, _currentAlly, _allyLost));
}

// Runs in three stages: set up the panel and pay, fade in, then apply the losses and count up.
// Values needed later are passed by copy because the routine outlives its caller.
engine::Routine BuildingPanel::ShowResult(bool win, int coins, int currentAlly, int lost) {
    engine::GameObject* panel = endBattlePanel.Get();
    auto* fade = panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
    // The fade needs a `CanvasGroup`, so one is added when the panel has none; later battles reuse
    // it.
    if (panel && !fade) fade = panel->AddComponent<engine::CanvasGroup>();
    if (panel) panel->SetActive(true);
    if (fade) fade->SetAlpha(0.0f);
    for (const int child : {0, 1, 8})
        base_ui::SetChildActive(endBattlePanel, child, win);
    base_ui::SetChildActive(endBattlePanel, 6, false);
    // `endgame` holds the win background first and the defeat background second; a shorter list
    // leaves the sprite unchanged.
    const std::size_t background = win ? 0 : 1;
    if (engine::Image* image = bgWin.Get(); image && background < endgame.size())
        image->SetSprite(endgame[background]);
    base_ui::SetText(textCoin, win ? "+0" : "0");
    base_ui::SetText(textCoinBtnAd, "0");
    base_ui::SetText(allyLost, "0");
    if (win) {
        base_ui::SetText(textResult,
                         MutilLanguage::getStringWithKey("_victory", StateCapText::AllCap, "VICTORY"));
        // Coins are paid before the first wait, so the payment does not depend on the animation
        // running to its end.
        if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(coins);
    } else {
        base_ui::SetText(textResult,
                         MutilLanguage::getStringWithKey("_youlose", StateCapText::AllCap, "YOU LOSE"));
        loseBattle = true;
    }

    for (float elapsed = 0.0f; elapsed < kResultFadeSeconds;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // Repeated every frame, so the player card stays hidden even if something shows it during
        // the fade.
        SetActive(randomPlayerPanel, false);
        // The cap makes the fade end at exactly 1 when the last frame overshoots.
        if (fade) fade->SetAlpha(std::min(elapsed / kResultFadeSeconds, 1.0f));
    }

    // At least the first warriors stay, and a battle never gives warriors back.
    if (currentAlly - lost < kMinAttackWarriors + 1) lost = currentAlly - kMinAttackWarriors;
    // With 20 warriors and 18 lost, the line above lowers the loss to 15. With only 3 warriors it
    // gives 3 - 5 = -2, which becomes 0 here.
    lost = std::max(lost, 0);
    if (BuildingSystem* system = BuildingSystem::Instance) {
        // The base's own count is floored at 5 again because it may differ from `currentAlly`. The
        // save comes after the subtraction so that it can include the new count.
        if (PlayerBuilding* base = system->playerBuilding.Get())
            base->attackWarrior = std::max(base->attackWarrior - lost, kMinAttackWarriors);
        system->SaveDataPlayer();
    }

    for (float elapsed = 0.0f; elapsed < kCountUpRunSeconds;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // The share reaches 1 after one second and the loop runs for two, so the final values are
        // rewritten during the second half. Halfway through the count, 150 coins show as 75 and 3
        // lost warriors as 1, because fractions are cut off.
        const float share = std::min(elapsed / kCountUpSeconds, 1.0f);
        const int shownCoins = static_cast<int>(static_cast<float>(coins) * share);
        const int shownLost = static_cast<int>(static_cast<float>(lost) * share);
        base_ui::SetText(textCoinBtnAd, std::to_string(shownCoins));
        base_ui::SetText(textCoin, shownCoins == 0 ? "0 " : "+" + std::to_string(shownCoins));
        base_ui::SetText(allyLost, shownLost == 0 ? "0" : "-" + std::to_string(shownLost));
    }
}

void BuildingPanel::WatchADtoGetReward() {
    if (doubleRewardPaid) return;
    kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance;
    if (!ads) return;
    // With no ad ready, this press only asks for one to be loaded; the player has to press again.
    if (!ads->isGift4Show(true)) {
        ads->loadGift4ThisTurn(nullptr);
        return;
    }
    // The panel may be gone when the ad ends, so the callback holds a `Ref` and does nothing if it
    // is empty.
    ads->showGift("getCoinINbuilding", [self = engine::Ref<BuildingPanel>(this)](kalvo::sdk::AD_State state) {
        if (BuildingPanel* panel = self.Get()) panel->OnDoubleRewardAdResult(state);
    });
}

void BuildingPanel::OnDoubleRewardAdResult(kalvo::sdk::AD_State state) {
    // An ad was on screen: no interstitial follows on the way back.
    if (BuildingSystem* system = BuildingSystem::Instance) system->canWatchAds = false;
    // The flag is checked again because a second ad could have been started before the first
    // result came in. It is set before paying, so each panel pays the extra coins once.
    if (state != kalvo::sdk::AD_State::AD_REWARD_OK || doubleRewardPaid) return;
    doubleRewardPaid = true;
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(totalCoin);
    if (engine::GameObject* doubled = base_ui::Child(endBattlePanel.Get(), 6))
        if (engine::Text* text = base_ui::TextIn(doubled))
            text->SetText(std::to_string(static_cast<long long>(totalCoin) * 2));
    SetActive(watchAdToGetReward, false);
}
