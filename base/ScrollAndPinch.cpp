/*
 * Flies the base camera between its overview and the towers with tweens and keeps the panel's
 * controls in step. A tap in Update finds a building by ray, stores it in `currentSelect` and
 * starts ZoomIn; the upgrade and the button refresh then work on that pick. A flight first kills
 * the running tweens, so that two flights don't pull at the camera together, and its completion
 * callback allows picking again. A press on the upgrade button is paid with coins or an ad, and
 * both ways end in AfterPopupUpgrade, which refreshes the display and saves.
 */
#include "base/ScrollAndPinch.h"

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/PlayerBuilding.h"
#include "base/UiBits.h"
#include "core/AudioManager.h"
#include "core/PlayerStats.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using base_ui::SetActive;

namespace {

BuildingPanel* Panel() {
    BuildingSystem* system = BuildingSystem::Instance;
    return system ? system->buildingPanel.Get() : nullptr;
}

PlayerBuilding* Base() {
    BuildingSystem* system = BuildingSystem::Instance;
    return system ? system->playerBuilding.Get() : nullptr;
}

// Without player stats the balance counts as 0, so a tower with a positive cost goes the ad way.
int Coins() {
    const PlayerStats* stats = PlayerStats::Instance;
    return stats ? stats->currentCoins : 0;
}

// Child 3 of the bar's first child: the hint shown while the camera is near a tower.
void ShowTowerHint(BuildingPanel& panel, bool shown) {
    if (engine::GameObject* first = base_ui::Child(panel.openGrControl.Get(), 0))
        if (engine::GameObject* hint = base_ui::Child(first, 3)) hint->SetActive(shown);
}

// A missing root, part or caption is passed over, so UpdateBtn can run the same steps on the
// button and its overlay even when one of them lacks a part.
void SetPart(const engine::Ref<engine::GameObject>& root, const char* name, const std::string& text) {
    engine::Transform* part = root ? root->transform().Find(name) : nullptr;
    if (engine::Text* caption = part ? base_ui::TextIn(&part->gameObject()) : nullptr) caption->SetText(text);
}

void SetPartShown(const engine::Ref<engine::GameObject>& root, const char* name, bool shown) {
    if (engine::Transform* part = root ? root->transform().Find(name) : nullptr)
        part->gameObject().SetActive(shown);
}

void SetPartSprite(const engine::Ref<engine::GameObject>& root, const char* name, const std::string& sprite) {
    engine::Transform* part = root ? root->transform().Find(name) : nullptr;
    if (auto* image = part ? part->gameObject().GetComponent<engine::Image>() : nullptr)
        image->SetSprite(sprite);
}

}  // namespace

void ScrollAndPinch::Awake() {
    // The overview position is read through `mainCam`, so the fallback to this object has to come
    // first.
    if (!mainCam) mainCam = &gameObject();
    originalPos = mainCam->transform().position();
}

void ScrollAndPinch::Start() {
    BuildingPanel* panel = Panel();
    TowerInfoUI* popup = panel ? panel->towerObjUI.Get() : nullptr;
    if (ButtonController* button = popup ? popup->upgradeBtn.Get() : nullptr)
        button->CallFunc = [self = engine::Ref<ScrollAndPinch>(this)] {
            if (ScrollAndPinch* camera = self.Get()) camera->UpgradeCurrentBuilding();
        };
}

engine::Transform* ScrollAndPinch::CameraTransform() const {
    engine::GameObject* camera = mainCam.Get();
    return camera ? &camera->transform() : nullptr;
}

void ScrollAndPinch::Update() {
    if (isTutorial || !canSelect || !engine::Input::GetMouseButtonDown(0)) return;
    const BuildingPanel* panel = Panel();
    // A tap on the interface must not also pick the tower behind it, so the panel's flag and the
    // event system are both asked before the ray is cast.
    if (panel && panel->isOnUI) return;
    if (const engine::EventSystem* events = engine::EventSystem::current();
        events && events->IsPointerOverGameObject())
        return;
    engine::GameObject* cameraObject = mainCam.Get();
    const auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), &hit,
                                  kPickDistance, layer))
        return;
    // The collider hit may belong to a child object, so the building is looked for up the parents.
    BuildingInfo* building =
        hit.collider ? hit.collider->gameObject().GetComponentInParent<BuildingInfo>() : nullptr;
    if (!building) return;
    // ZoomIn doesn't set the pick itself; UpdateBtn and UpgradeCurrentBuilding read it from here.
    currentSelect = building;
    ZoomIn(*building);
    if (PlayerBuilding* base = Base()) base->UpdateUI();
}

// The move and the turn are both tweens on the camera's transform. Flights call this before they
// start their own; called afterwards, it would stop those too.
void ScrollAndPinch::KillMoves() {
    if (engine::Transform* camera = CameraTransform()) engine::Tweens::Kill(*camera);
}

// Changes the pitch alone: from (45, 30, 0) a turn to 25 aims at (25, 30, 0). Yaw and roll are
// read at the call, not when a delayed turn begins.
void ScrollAndPinch::TurnTo(float pitch, float seconds, bool linear, float delay) {
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    const glm::vec3 euler = camera->eulerAngles();
    auto turn = engine::Tweens::Rotate(*camera, {pitch, euler.y, euler.z}, seconds).SetDelay(delay);
    if (linear) turn.SetEase(engine::Ease::Linear);
}

void ScrollAndPinch::ResetToOverview() {
    // A tween left running would carry the camera away from the position set below.
    KillMoves();
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    camera->SetPosition(originalPos);
    const glm::vec3 euler = camera->eulerAngles();
    camera->SetEulerAngles({kOverviewPitch, euler.y, euler.z});
}

void ScrollAndPinch::ZoomIn(BuildingInfo& buildingInfo) {
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    KillMoves();
    canSelect = false;
    BuildingPanel* panel = Panel();
    if (panel) {
        SetActive(panel->backToMenuBtn, false);
        ShowTowerHint(*panel, true);
    }
    // With the default offset, a tower at (10, 0, 5) puts the camera at (10, 12, -13).
    engine::Tweens::Move(*camera, buildingInfo.transform().position() + offSet, 1.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [self = engine::Ref<ScrollAndPinch>(this), target = engine::Ref<BuildingInfo>(&buildingInfo)] {
                // The camera component and the tower are held by reference and tested again, as
                // either may be gone after the flight.
                ScrollAndPinch* scroll = self.Get();
                if (!scroll) return;
                if (BuildingPanel* shown = Panel()) {
                    SetActive(shown->zoomOutBtn, true);
                    // These are children of the bar itself, unlike the tower hint, which is child
                    // 3 of the bar's first child. ZoomOut swaps the two back.
                    base_ui::SetChildActive(shown->openGrControl, 1, false);
                    base_ui::SetChildActive(shown->openGrControl, 3, true);
                    if (BuildingInfo* tower = target.Get(); tower && shown->towerObjUI)
                        tower->UpdateTowerInfoUI(*shown->towerObjUI);
                }
                scroll->UpdateBtn();
                scroll->canSelect = true;
            });
    // Lasts as long as the move, so position and pitch arrive together.
    TurnTo(kTowerPitch, 1.5f, false);
}

void ScrollAndPinch::ZoomInTower(engine::Transform& pos, bool zoomOut) {
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    KillMoves();
    BuildingPanel* panel = Panel();
    if (panel) {
        // Hides the second button alone during the flight; the landing shows the whole list. The
        // size test guards the index.
        if (panel->zoomOutBtn.size() > 1) SetActive(panel->zoomOutBtn[1], false);
        SetActive(panel->backToMenuBtn, false);
        ShowTowerHint(*panel, true);
    }
    canSelect = false;
    engine::Tweens::Move(*camera, pos.position() + offSet, 1.0f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<ScrollAndPinch>(this), zoomOut] {
            ScrollAndPinch* scroll = self.Get();
            engine::Transform* moved = scroll ? scroll->CameraTransform() : nullptr;
            if (!moved) return;
            BuildingPanel* shown = Panel();
            if (shown) SetActive(shown->zoomOutBtn, true);
            scroll->canSelect = true;
            if (!zoomOut) return;
            if (shown) SetActive(shown->zoomOutBtn, false);
            // The way there takes 1 s, the stay 2 s and the way back 0.5 s, so the camera is at
            // the overview 3.5 s after the call.
            engine::Tweens::Move(*moved, scroll->originalPos, 0.5f)
                .SetDelay(2.0f)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self] {
                    ScrollAndPinch* back = self.Get();
                    if (!back) return;
                    back->canSelect = true;
                    if (BuildingPanel* now = Panel()) {
                        ShowTowerHint(*now, false);
                        SetActive(now->backToMenuBtn, true);
                    }
                });
            // Has the same delay, length and easing as the move back, so the camera tilts evenly
            // along the way.
            scroll->TurnTo(kOverviewPitch, 0.5f, true, 2.0f);
            // Runs on landing at the tower, since the delayed tweens above don't hold up the code
            // after them.
            if (shown) SetActive(shown->openGrControl, true);
        });
}

void ScrollAndPinch::ZoomOut() {
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    KillMoves();
    BuildingPanel* panel = Panel();
    if (panel) {
        SetActive(panel->backToMenuBtn, true);
        SetActive(panel->zoomOutBtn, false);
        ShowTowerHint(*panel, false);
        if (panel->towerObjUI) panel->towerObjUI->gameObject().SetActive(false);
        base_ui::SetChildActive(panel->openGrControl, 3, false);
        base_ui::SetChildActive(panel->openGrControl, 1, true);
    }
    engine::Tweens::Move(*camera, originalPos, 1.0f).OnComplete([self = engine::Ref<ScrollAndPinch>(this)] {
        if (ScrollAndPinch* scroll = self.Get()) scroll->canSelect = true;
    });
    TurnTo(kOverviewPitch, 1.0f, false);
    if (panel) SetActive(panel->openGrControl, true);
}

void ScrollAndPinch::UpgradeCurrentBuilding() {
    BuildingInfo* building = currentSelect.Get();
    if (!building || building->level > BuildingInfo::kMaxLevel - 1) return;
    if (Coins() >= building->coinRequireToUpgrade) {
        // Copied first because the upgrade may set the price of the next level. At a price of 100,
        // a player with 250 coins keeps 150 whatever the tower costs next.
        const int cost = building->coinRequireToUpgrade;
        if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("BuildSound", 1.0f);
        building->UpgradeBuilding(1, BuildingSystem::CurrentWorld());
        // Spent before AfterPopupUpgrade, so the button is judged by the coins left and the save
        // comes last.
        if (PlayerStats* stats = PlayerStats::Instance) stats->SpendCoins(cost);
        AfterPopupUpgrade(*building);
        return;
    }
    kalvo::sdk::AdsHelper* ads = kalvo::sdk::AdsHelper::Instance;
    if (!ads || !ads->isGift4Show(true)) return;
    // The tower is captured here, so the reward goes to the one the ad was started for even if
    // another has been picked since.
    ads->showGift("UpdateBuilding",
                  [self = engine::Ref<ScrollAndPinch>(this),
                   tower = engine::Ref<BuildingInfo>(building)](kalvo::sdk::AD_State state) {
                      if (ScrollAndPinch* scroll = self.Get()) scroll->OnUpgradeAdResult(tower, state);
                  });
}

void ScrollAndPinch::OnUpgradeAdResult(const engine::Ref<BuildingInfo>& building,
                                       kalvo::sdk::AD_State state) {
    BuildingInfo* tower = building.Get();
    // The level is tested again because it may have risen while the ad ran.
    if (state != kalvo::sdk::AD_State::AD_REWARD_OK || !tower || tower->level > BuildingInfo::kMaxLevel - 1)
        return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("BuildSound", 1.0f);
    tower->UpgradeBuilding(1, BuildingSystem::CurrentWorld());
    AfterPopupUpgrade(*tower);
}

void ScrollAndPinch::AfterPopupUpgrade(BuildingInfo& building) {
    if (BuildingPanel* panel = Panel(); panel && panel->towerObjUI)
        building.UpdateTowerInfoUI(*panel->towerObjUI);
    UpdateBtn();
    if (PlayerBuilding* base = Base()) base->UpdateUI();
    if (BuildingSystem* system = BuildingSystem::Instance) system->SaveDataPlayer();
}

// Sets the coin look first and then overrides it for a tower at the top level or one the player
// can't afford. That way a "Cost" hidden by an earlier MAX is shown again.
void ScrollAndPinch::UpdateBtn() {
    BuildingPanel* panel = Panel();
    TowerInfoUI* popup = panel ? panel->towerObjUI.Get() : nullptr;
    const BuildingInfo* building = currentSelect.Get();
    if (!popup || !building) return;
    const engine::Ref<engine::GameObject> button =
        popup->upgradeBtn ? engine::Ref<engine::GameObject>(&popup->upgradeBtn->gameObject()) : nullptr;
    const engine::Ref<engine::GameObject>& overlay = popup->upgradeBtnDisable;
    const bool destroyed = building->isDestroyed == 1;
    const std::string cost = std::to_string(building->coinRequireToUpgrade);
    for (const auto* root : {&button, &overlay}) {
        SetPart(*root, "Cost", cost);
        SetPartSprite(*root, "Icon", panel->coinIcon);
        SetPart(*root, "Label", destroyed ? "FIX" : "BUILD UP");
        SetPartShown(*root, "Cost", true);
    }
    if (auto* image = button ? button->GetComponent<engine::Image>() : nullptr)
        image->SetSprite(destroyed ? panel->fixSprite : panel->upgradeSprite);
    // Returns before the coins are compared, so a finished tower isn't offered as "FREE" to a
    // player who is short of coins.
    if (building->level >= BuildingInfo::kMaxLevel) {
        SetPart(button, "Label", "MAX");
        SetPartShown(button, "Cost", false);
        SetActive(overlay, false);
        return;
    }
    // The same comparison as in UpgradeCurrentBuilding, so the label matches what a press does. At
    // a cost of 100, 100 coins show the price, while 99 bring up the overlay and "FREE".
    const bool enough = Coins() >= building->coinRequireToUpgrade;
    SetActive(overlay, !enough);
    if (enough) return;
    for (const auto* root : {&button, &overlay}) {
        SetPart(*root, "Cost", "FREE");
        SetPartSprite(*root, "Icon", panel->videoIcon);
    }
}
