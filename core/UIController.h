#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "sdk/PromoGameOb.h"

class PopupManager;

// The screen switcher of the single scene: shows and hides the menu, the in-game HUD, the result
// and lose panels, the gifts, the chest room, the fight notice, the shops and the settings, routes
// the player after a level and makes the offers of the menu (first base tutorial, starter pack,
// remove-ads popup, store review, cross-promotion). Configured scene references are set before
// Awake; any of them may be missing. Main thread only.
class UIController final : public engine::Component {
public:
    // The first screen switcher created (later copies leave it); cleared when it is destroyed.
    static inline UIController* Instance = nullptr;

    // Within this many milliseconds of the last cross-promotion offer, the menu makes none.
    static constexpr std::int64_t kPromoIntervalMs = 90000;
    // The promoted game's icon is asked for at this size.
    static constexpr int kPromoIconSize = 100;
    // Seconds taps to play are ignored after a rebuild, and the delay of the bonus-level start.
    static constexpr float kReloadWaitSeconds = 0.2f;
    // Coins granted with the first base tutorial.
    static constexpr int kTutorialCoins = 5000;
    // Keys above which the chest room opens after a level.
    static constexpr int kChestRoomKeys = 2;
    // Lowest level after which the fight notice may open.
    static constexpr int kFightNoticeLevel = 5;
    // Popup kind of the remove-ads offer.
    static constexpr int kRemoveAdsPopup = 1;

    // ---- Screens and panels.
    engine::Ref<PopupManager> popupManager;
    engine::Ref<engine::GameObject> settingOption;
    engine::Ref<engine::GameObject> endgamePanel;
    engine::Ref<engine::GameObject> ingameUI;
    engine::Ref<engine::GameObject> menuUI;
    engine::Ref<engine::GameObject> winPanel;   // carries `CheckReward`
    engine::Ref<engine::GameObject> losePanel;  // carries `LosePanel`
    engine::Ref<engine::GameObject> bonusGiftPanel;
    engine::Ref<engine::GameObject> surpriseGift;
    engine::Ref<engine::GameObject> chestRewardPanel;
    engine::Ref<engine::GameObject> notifFightPanel;
    engine::Ref<engine::GameObject> ShopPanel;
    engine::Ref<engine::GameObject> panelWeaponPack;
    engine::Ref<engine::GameObject> buildingPanel;
    engine::Ref<engine::GameObject> tutorialBuilding;
    engine::Ref<engine::GameObject> notifAttackPanel;
    engine::Ref<engine::GameObject> popupConnection;
    engine::Ref<engine::GameObject> historyPanel;
    engine::Ref<engine::GameObject> halloweenGiftPopup;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> tutorialBonusLevel;
    // The tap-to-play panel (carries a `ButtonController`), the level progress bar (its first child
    // carries the fill image), the level caption (its text on the object or its first child) and
    // the three key icons (each carries a `KeyDisplay`).
    engine::Ref<engine::GameObject> panelStart;
    engine::Ref<engine::GameObject> processLevelBar;
    engine::Ref<engine::GameObject> levelDisplay;
    std::array<engine::Ref<engine::GameObject>, 3> keysDisplay;
    engine::Ref<engine::GameObject> notifIcon;

    // ---- Buttons (each carries a `ButtonController`).
    std::vector<engine::Ref<engine::GameObject>> backToMenuButtonWithCheck;
    std::vector<engine::Ref<engine::GameObject>> backToMenuButton;
    std::vector<engine::Ref<engine::GameObject>> openBuildingBtn;
    // Buttons that attack another base; the first one shows the attack chances and a badge.
    std::vector<engine::Ref<engine::GameObject>> attackOtherPlayerBtn;
    engine::Ref<engine::GameObject> settingButton;
    engine::Ref<engine::GameObject> continueBtn;
    engine::Ref<engine::GameObject> noThanksBtn;
    engine::Ref<engine::GameObject> btOtherGame;
    engine::Ref<engine::GameObject> openShopBtn;
    engine::Ref<engine::GameObject> noADsButton;
    engine::Ref<engine::GameObject> btnSpawnAlly;
    engine::Ref<engine::GameObject> btRestore;
    engine::Ref<engine::GameObject> packWeaponBtn;
    engine::Ref<engine::GameObject> closePopupConnectionBtn;
    engine::Ref<engine::GameObject> closeNotif;

    // The menu's upgrade buttons: enabled (carrying a `ButtonController`) and disabled variants,
    // their notification badges and their upgrade effects (filled by the player economy).
    engine::Ref<engine::GameObject> upgradeATKbutton;
    engine::Ref<engine::GameObject> upgradeDEFbutton;
    engine::Ref<engine::GameObject> upgradeCoinHavest;
    engine::Ref<engine::GameObject> upgradeATKbuttonDisable;
    engine::Ref<engine::GameObject> upgradeDEFbuttonDisable;
    engine::Ref<engine::GameObject> upgradeCoinbuttonDisable;
    engine::Ref<engine::GameObject> notificationUpgradeATK;
    engine::Ref<engine::GameObject> notificationUpgradeDEF;
    engine::Ref<engine::GameObject> notificationUpgradeCOIN;
    engine::Ref<engine::GameObject> upgradeATKFX;
    engine::Ref<engine::GameObject> upgradeDEFFX;
    engine::Ref<engine::GameObject> upgradeCOINFX;

    // ---- HUD counters.
    engine::Ref<engine::Text> coinDisplay;
    engine::Ref<engine::Text> diamondDisplay;

    // The main camera; its first child is the camera of the base screens.
    engine::Ref<engine::GameObject> mainCamera;

    // ---- State.
    // While true, taps to play are ignored (the 0.2 s after a level is rebuilt).
    bool isWait4NewPlay = false;
    // The level must be rebuilt when leaving the fight notice (true only while it is up).
    bool doReloadMap = false;
    // Milliseconds since the epoch of the last cross-promotion offer; 0 while none was made.
    std::int64_t timeShoPromogame = 0;

    // Shows the menu and makes its offers; `isStart` on the first menu of a run and on returns
    // that must not grant the first base tutorial.
    void OpenMenuUI(bool isStart);
    // Shows the in-game HUD.
    void OpenIngameUI();
    // Shows the result panel after a castle battle, the final chest or a bonus level.
    void OpenEndGamePanel(bool isWin, bool isBonus);
    // Opens the lose panel after the crowd was lost on the track.
    void OnGameOver();
    // Builds the next level and resets the run; taps are ignored for 0.2 s.
    void ReloadMap();
    // The menu after a level: `OpenMenuUI(false)`, `ReloadMap`, then the base upload.
    void BeforeOpenMenuUI();
    // Routing after a level: surprise gift, chest room, fight notice or menu, the first that applies.
    void OpenChestRewardUI();
    // Shows the player's keys on the HUD's three key icons.
    void DisplayCurrentKey();
    // Asks for the "continue" interstitial; the menu opens once, whatever the ad reports.
    void ContinueToWatchAd();
    // The answer of the "continue" interstitial: states 3, 5 and 8 open the menu, at most once per
    // request; other states change nothing.
    void OnContinueAdResult(kalvo::sdk::AD_State state);

    // ---- Button handlers (bound at creation).
    void OpenSettingOptions();
    void NoADsButton();
    void onclickRestore();
    void OpenShopPanel();
    void OpenWeaponPack();
    void OpenBonusGift();
    void OpenBonusGiftWithAd();
    void CloseNotifAttack();
    void onClickOtherGame();
    // The promoted game's icon arrived: the offer button shows it with the game's name.
    void OnPromoIconLoaded(const kalvo::sdk::PromoGameOb& game, const engine::Sprite& icon);
    void ClosePopUpConnection();
    void AttackOtherPlayer();
    void OpenBuildingScene();
    void BackToMenuUI();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindButtons();
    void ResetMenuState();
    void ReequipSavedWeapon();
    void ShowMenuScreens();
    void OfferFirstBaseTutorial(bool isStart);
    void OfferStarterPack();
    void OfferRemoveAds();
    void OfferStoreReview();
    void OfferCrossPromotion();
    void ShowLevelCaption();
    // 0.2 s later: starts a tap-to-spawn bonus level when the laid map is one.
    engine::Routine BonusLevelStart();
    // Clears `isWait4NewPlay` 0.2 s after a rebuild.
    engine::Routine EndReloadWait();

    bool continueAdPending = false;
};
