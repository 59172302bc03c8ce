#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsHelper.h"
#include "base/BuildingInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BuildingPanel;
class HeroBuilding;
class MainBuilding;
class ScrollAndPinch;
class WarriorBuilding;

// The player's own base: one component on each world's base template, holding the five towers
// and the warriors bought. It builds towers up for coins or for a rewarded ad, buys warriors,
// shows the idle figures, refreshes the base panel and completes a world once every tower stands
// at the highest level. Configured fields are set before Awake. Main thread only.
class PlayerBuilding final : public engine::Component {
public:
    // Coins a warrior costs per warrior already bought.
    static constexpr int kWarriorPrice = 200;
    // The idle figures' formation: places per group, places per row, spacing (world units).
    static constexpr int kFormationPlaces = 50;
    static constexpr int kFormationRow = 10;
    static constexpr float kFormationSpacing = 1.5f;
    // A world is complete when the five levels sum to this.
    static constexpr int kCompleteLevelSum = 50;
    // Seconds before the completion panel shows.
    static constexpr float kCompletePanelDelay = 3.0f;
    // Seconds after the tutorial's third step before its hints all show.
    static constexpr float kTutorialHintDelay = 4.0f;

    // Sign-in was tried in this run.
    static inline bool isCheckPlaygame = false;

    // ---- Configured.
    // The five towers, types 0 to 4 in order.
    std::vector<engine::Ref<BuildingInfo>> listBuilding;
    engine::Ref<engine::GameObject> allyDefDeploy;
    engine::Ref<engine::GameObject> allyAtkDeploy;
    engine::Ref<engine::GameObject> heroDeploy;

    // ---- State.
    // The main tower model's child "Flag".
    engine::Ref<engine::GameObject> flag;
    // The base camera and the base panel, taken from the base screen when shown.
    engine::Ref<ScrollAndPinch> scroll;
    engine::Ref<BuildingPanel> buildingPanel;
    // The tower last upgraded from the panel.
    engine::Ref<BuildingInfo> currentSelect;
    // The last formation computed, and the idle figures now shown.
    std::vector<glm::vec3> deployPos;
    std::vector<engine::Ref<engine::GameObject>> allys;
    // Warriors bought (5 to 50 once loaded).
    int defendWarrior = 5;
    int attackWarrior = 5;
    // 0 rebuild all figures, 1 add one attack figure, 2 add one defend figure.
    int addMoreAlly = 0;

    // (Re)shows the base: camera to the overview, the stored record loaded, the flag, the name
    // field, the panel and the figures refreshed, the buttons bound.
    void Init();

    // ---- The panel's buttons.
    void UpgradeMainTower();
    void UpgradeHeroTower();
    void UpgradeWarriorTower();
    void UpgradeDefendTower1();
    void UpgradeDefendTower2();
    void AddAttackWarrior();
    void AddDefendWarrior();
    void ZoomOut();

    // The answer of a tower's rewarded ad: on AD_REWARD_OK, and while the tower is still alive
    // and at level 9 or below, builds it up for free; any other answer changes nothing.
    void OnUpgradeAdResult(const engine::Ref<BuildingInfo>& building, kalvo::sdk::AD_State state);

    // The base's power from the warrior and hero towers' stats and amounts.
    [[nodiscard]] int getTotalPower() const;
    // The base record from its opening brace to the "attackwarrior" value.
    [[nodiscard]] std::string GetWorldDataPlayer() const;
    // Loads a stored record: counts, world and every tower's level and model.
    void LoadData(const std::string& data);
    // Refreshes the base panel: tutorial step, warrior counts, world check, tower buttons, notices.
    void UpdateUI();
    // The upgrade and attack markers and the menu's notice icon alone.
    void UpdateNotices();
    // Places the idle figures (see addMoreAlly).
    void UpdateAllyCharInstantiate();
    // `amount` places around `center` in rows of `rowCount`, `delx` apart along x and `delz` along z.
    [[nodiscard]] std::vector<glm::vec3> DeloyPosition(glm::vec3 center, int amount, int rowCount, float delx,
                                                       float delz);
    // Shows every hint of the tutorial's third step.
    void ShowTutorial();
    // Opens the completion panel after kCompletePanelDelay (once per base).
    void CompleteWorld();
    // Resets every tower to level 0 and recomputes its stats for `world` (a completed world).
    void ResetLevels(int world);

    // The towers by kind; null when the template lacks one.
    [[nodiscard]] BuildingInfo* BuildingOfType(int type) const;
    [[nodiscard]] MainBuilding* mainBuilding() const;
    [[nodiscard]] WarriorBuilding* warriorBuilding() const;
    [[nodiscard]] HeroBuilding* heroBuilding() const;
    // Sum of the five levels.
    [[nodiscard]] int LevelSum() const;
    // The coins cover `building`'s next level (and it is not at the highest).
    [[nodiscard]] static bool CanAfford(const BuildingInfo& building);

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct TowerButtons;
    void Upgrade(int type, const char* placement);
    void BuildUp(BuildingInfo& building, bool hideTutorial);
    void BuyWarrior(bool attack);
    void BindButtons();
    void UpdateTutorial();
    void UpdateWarriorTexts();
    void CheckWorld();
    void UpdateTowerButtons();
    void PlaceFigure(const engine::Template& figure, const glm::vec3& position, float scale);
    void DestroyFigures();
    void ApplyFlag();
    void OnAuthentSocialDone(int status);
    engine::Routine ShowTutorialLater();
    engine::Routine ShowCompletePanel();

    bool completionStarted = false;
};
