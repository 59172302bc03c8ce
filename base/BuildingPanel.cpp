#include "base/BuildingPanel.h"

#include "base/BuildingSystem.h"
#include "base/ScrollAndPinch.h"
#include "base/UiBits.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/util/Random.h"

using base_ui::SetActive;
using kalvo::sdk::PlayerPrefsUtil;

namespace {

ScrollAndPinch* BaseCamera() {
    BuildingSystem* system = BuildingSystem::Instance;
    return system ? system->scroll.Get() : nullptr;
}

}  // namespace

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
    for (const int child : {0, 2, 3})
        base_ui::SetChildActive(endBattlePanel, child, true);
    SetActive(endBattlePanel, false);
}

void BuildingPanel::OpenGRBuildingButton() {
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
