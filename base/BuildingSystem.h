#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/BuildingPanel.h"
#include "base/ConquerSystemController.h"
#include "base/HistoryAttack.h"
#include "base/InfoOtherPlayer.h"
#include "base/PlayerBuilding.h"
#include "base/ScrollAndPinch.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"

// The base screen's controller: creates the player's base from the current world's template, owns
// the base camera, the base panel and the conquest battle, saves the base record, and moves the
// player between the menu, the own base, the opponent search and the battle behind cloud
// transitions. Configured fields are set before Awake. Main thread only.
class BuildingSystem final : public engine::Component {
public:
    // Seconds the clouds take to close before the screen behind them changes.
    static constexpr float kCloudsSeconds = 2.0f;
    static constexpr float kPanelDelay = 0.5f;
    static constexpr float kAttackDelay = 1.0f;
    // The interstitial after a battle is shown from this level on.
    static constexpr int kInterstitialLevel = 5;

    // The scene's controller while it lives.
    static inline BuildingSystem* Instance = nullptr;

    // ---- State and configured references.
    // The base now shown (the current world's template).
    engine::Ref<PlayerBuilding> playerBuilding;
    engine::Ref<BuildingPanel> buildingPanel;
    engine::Ref<ScrollAndPinch> scroll;
    engine::Ref<ConquerSystemController> conquerSystem;
    // Figure templates of the idle warriors and the hero.
    engine::Template allyChar;
    engine::Template heroChar;
    // Cleared by the result panel's double-reward ad, so no interstitial follows a rewarded ad.
    bool canWatchAds = true;
    // The material that shows the player's country flag.
    std::shared_ptr<engine::Material> materialFlag;
    // The world-completion effect.
    engine::Ref<engine::GameObject> completeFX;

    // The current world, read safely: the stored "current_world" clamped to 1..3.
    [[nodiscard]] static int CurrentWorld();

    // Settles the player name, then stores the base record.
    void SaveDataPlayer();
    // A sign-in name of 3 or more characters replaces a shorter stored name; the name field shows
    // the stored name, or the default name (which is never stored).
    void checkNamePlayer();
    // Instantiates the current world's template under this object as `playerBuilding`; with
    // `show`, runs its Init, else only loads the stored record into it.
    void LoadDataPlayer(bool show = true);
    void OpenPlayerBuilding();
    void OpenAndAttack();
    // The attack buttons: without chances nothing; offline from level 5 the connection popup;
    // else the opponent search (`GameMaster::CheckLogin(2)`).
    void LoadOtherPlayer();
    void GetAllPlayer(const std::vector<InfoOtherPlayer>& listEnemy);
    void AttackOtherPlayer(const InfoOtherPlayer& otherPlayer);
    void OpenHistory();
    void GetListPlayerRevenge(const std::vector<Myapi::EnemyRevengerObj>& others);
    void RevengerOther(const InfoOtherPlayer& other);
    void BackToMainBase();
    // The completion panel's button: the next world (or, in the last world, the base panel again).
    void CompleteWorld();
    // Stores the name field's text as the player name when it is not empty.
    void SavePlayerName();
    // The menu is shown: the base, the battle and the base camera hide.
    void HideForMenu();
    // The menu is shown: the base panel's tutorial hides.
    void HideBaseTutorial();
    void TransitionIn(engine::GameObject* camera);
    void TransitionOut(engine::GameObject* camera);
    void TransitionIdle(engine::GameObject* camera);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindButtons();
    // Shows the base and its panel behind the clouds: the part of every way into the base that
    // follows the clouds closing.
    engine::Routine ShowBaseAfterClouds(bool hideMenuCamera);
    engine::Routine OpenBaseForAttack();
    engine::Routine StartAttack();
    engine::Routine RevengeFromMenu(InfoOtherPlayer other);
    engine::Routine NextWorld();
    void ShowBase(bool shown);
    void ShowBattle(bool shown);
    [[nodiscard]] engine::GameObject* BaseCamera() const;
    [[nodiscard]] engine::GameObject* MenuCamera() const;
};
