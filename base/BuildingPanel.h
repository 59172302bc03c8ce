#pragma once

#include "ads/AdsHelper.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

#include "base/HistoryAttack.h"
#include "base/RandomPlayer.h"
#include "base/TowerInfoUI.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// The base screen's canvas: the group button bar, the upgrade group with the five tower buttons,
// the warrior buy buttons, the player card, the connection popup, the completion panel and the
// battle result panel. Configured fields are set before Awake; any may be missing. While it is
// shown, `GameMaster::isOnMenu` is true. Main thread only.
class BuildingPanel final : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Number of star places of a level display; each has a first and a second star.
    static constexpr int kStarPlaces = 5;

    // ---- Buttons (each carries a `ButtonController`).
    std::vector<ObjectRef> attackBtn;
    // Open the upgrade group; the first one's child 1 is the upgrade marker.
    std::vector<ObjectRef> openListBuilding;
    ObjectRef backToMainBase;
    std::vector<ObjectRef> zoomOutBtn;
    ObjectRef watchAdToGetReward;
    std::vector<ObjectRef> buyWarriorAttackBtn;
    ObjectRef buyWarriorDefendBtn;
    ObjectRef openHistory;
    ObjectRef closeHistory;
    // ---- Objects.
    ObjectRef buyWarriorAttackBtnDisable;
    ObjectRef buyWarriorDefendDisable;
    ObjectRef backToMenuBtn;
    ObjectRef endBattlePanel;
    ObjectRef completePanel;
    ObjectRef grBuildingUpgradeBtn;
    // The group button bar, children 0 to 3.
    ObjectRef openGrControl;
    ObjectRef closeBtn;
    ObjectRef groupDiplayMainBase;
    ObjectRef randomPlayerPanel;
    engine::Ref<engine::InputField> playerName;
    engine::Ref<HistoryAttack> historyAttack;
    engine::Ref<TowerInfoUI> towerObjUI;
    engine::Ref<engine::Text> targetAttack;
    engine::Ref<engine::Text> chanceAttack;
    engine::Ref<engine::Text> allyDefText;
    engine::Ref<engine::Text> allyAtkText;
    // The tutorial object, children 0 to 4, and the connection popup.
    ObjectRef tutorial;
    ObjectRef popupConnection;
    // The five tower buttons (by type 0, 2, 1, 3, 4 as named) and their disabled copies.
    ObjectRef upgradeMainTowerBtn, upgradeHeroTowerBtn, upgradeWarriorTowerBtn, upgradeDefendTower1Btn,
        upgradeDefendTower2Btn;
    ObjectRef upgradeMainTowerBtnDisable, upgradeHeroTowerBtnDisable, upgradeWarriorTowerBtnDisable,
        upgradeDefendTower1BtnDisable, upgradeDefendTower2BtnDisable;
    ObjectRef closePopupConnection;
    ObjectRef completeBtn;
    engine::Ref<engine::Image> avt;
    std::vector<std::string> avts;
    std::string fixSprite = "building_fix";
    std::string upgradeSprite = "building_upgrade";
    std::string coinIcon = "icon_coin";
    std::string videoIcon = "icon_video";

    // ---- State.
    // The upgrade group is open.
    bool isOnUI = false;
    // Coins of the last battle, and whether it was lost.
    int totalCoin = 0;
    bool loseBattle = false;
    // ---- Result panel.
    std::vector<std::string> endgame;
    engine::Ref<engine::Image> bgWin;
    engine::Ref<engine::Text> textResult;
    engine::Ref<engine::Text> allyLost;
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textCoinBtnAd;

    // Closes the upgrade group and shows the base's own controls: chances, bar, history, base group.
    void OpenMainBaseUI();
    // Closes the upgrade group and flies the camera back to the overview.
    void CloseGRBuildingButton();
    // Opens the upgrade group (the first time, the tutorial moves on to its second step).
    void OpenGRBuildingButton();
    // Hides the battle result panel, restoring its children 0, 2 and 3.
    void DisableEndBattleUI();
    void OpenFightUI();
    void DisplayAvatar();
    void CloseHistory();
    void OpenPopUpConnection();
    void ClosePopUpConnection();
    // Lights the stars under `_parent` for `_level`: levels 1 to 5 the first star of that many
    // places, 6 to 10 all first stars and the second star of level − 5 places.
    static void UpdateStarLevel(engine::Transform& _parent, int _level);
    // Opens the battle result panel: fades it in over 1 s, pays `_coinEarn` on a win, takes the
    // lost attack warriors away (at least 5 stay) and counts the texts up. Result panel children:
    // 0 and 1 the win's decoration, 6 the doubled reward, 8 the double-reward ad button.
    void EndgamePanelUI(bool _battleResult, int _coinEarn, int _currentAlly, int _allyLost);
    // The result panel's double-reward ad: shown when one is ready (else one is asked for); a
    // reward pays `totalCoin` once more, once per panel.
    void WatchADtoGetReward();
    // The double-reward ad's outcome.
    void OnDoubleRewardAdResult(kalvo::sdk::AD_State state);

    // Result panel timings, seconds: the fade in, the count-up, and how long the count-up runs.
    static constexpr float kResultFadeSeconds = 1.0f;
    static constexpr float kCountUpSeconds = 1.0f;
    static constexpr float kCountUpRunSeconds = 2.0f;
    // At least this many attack warriors stay after a battle.
    static constexpr int kMinAttackWarriors = 5;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowResult(bool win, int coins, int currentAlly, int lost);
    // The double reward was paid for the panel now shown.
    bool doubleRewardPaid = false;
};
