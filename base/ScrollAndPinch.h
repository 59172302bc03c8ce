#pragma once

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "base/BuildingInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The base camera: taps on a tower fly the camera to it and open its tower-info popup; the popup's
// upgrade button builds the picked tower up. Sits on the base camera's object. Main thread only.
class ScrollAndPinch final : public engine::Component {
public:
    // Ray length of a pick, world units.
    static constexpr float kPickDistance = 1000.0f;
    // Camera pitch (degrees) near a tower and over the overview.
    static constexpr float kTowerPitch = 25.0f;
    static constexpr float kOverviewPitch = 45.0f;

    // ---- Configured.
    // Layers of the towers' picking colliders.
    unsigned layer = ~0u;
    // The base camera; its first child carries the cloud-transition animator.
    engine::Ref<engine::GameObject> mainCam;
    // Camera offset from a tower.
    glm::vec3 offSet{0.0f, 12.0f, -18.0f};

    // ---- State.
    // The camera's overview position, taken when it first becomes active.
    glm::vec3 originalPos{0.0f};
    // Picking allowed (off while the camera flies and while opponents are searched).
    bool canSelect = true;
    engine::Ref<BuildingInfo> currentSelect;
    // Picking locked by the tutorial.
    bool isTutorial = false;

    // Flies to `buildingInfo` in 1.5 s and opens its tower-info popup.
    void ZoomIn(BuildingInfo& buildingInfo);
    // Flies to `pos` in 1 s; with `zoomOut`, back to the overview 2 s later.
    void ZoomInTower(engine::Transform& pos, bool zoomOut);
    // Flies back to the overview in 1 s and closes the popup.
    void ZoomOut();
    // The popup's upgrade button: builds the picked tower up for coins, or for a rewarded ad.
    void UpgradeCurrentBuilding();
    // The answer of the popup's rewarded ad: on AD_REWARD_OK, while the tower is alive and at
    // level 9 or below, builds it up for free.
    void OnUpgradeAdResult(const engine::Ref<BuildingInfo>& building, kalvo::sdk::AD_State state);
    // Refreshes the popup's upgrade button for the picked tower.
    void UpdateBtn();
    // Puts the camera at the overview at once.
    void ResetToOverview();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] engine::Transform* CameraTransform() const;
    void KillMoves();
    void TurnTo(float pitch, float seconds, bool linear, float delay = 0.0f);
    // The popup refilled and the panel refreshed after an upgrade from the popup.
    void AfterPopupUpgrade(BuildingInfo& building);
};
