/*
 * Switches between the menu, the run, the end panels, the gifts, the shop and the base. Awake
 * binds the buttons and Start opens the menu; after that, handlers show one set of panels and hide
 * another. OpenMenuUI is where most paths come back: it resets the scene, hides the other panels,
 * saves the player and makes the offers that are due. After a level OpenChestRewardUI chooses the
 * next screen, and ReloadMap prepares the next level. Stored preferences decide which offers and
 * tutorials appear, while doReloadMap carries a postponed reload.
 */
#include "core/UIController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "ads/AdsHelper.h"
#include "base/BuildingSystem.h"
#include "battle/BonusLevelController.h"
#include "battle/HeroEquipment.h"
#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/CheckReward.h"
#include "core/GameMaster.h"
#include "core/KeyDisplay.h"
#include "core/LosePanel.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/RewardedOffer.h"
#include "core/Saturating.h"
#include "core/SaveKeys.h"
#include "core/UiForAndroid.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/util/Clock.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/CameraController.h"
#include "runner/ItemMapModel.h"
#include "runner/LevelController.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "sdk/ImageLoader.h"
#include "sdk/InappHelper.h"
#include "sdk/MutilLanguage.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;
namespace SaveKeys = kalvo::sdk::SaveKeys;

namespace {

using GameObjectRef = engine::Ref<engine::GameObject>;

void SetActive(const GameObjectRef& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// A missing button, or one without a ButtonController, is skipped; otherwise the new action
// replaces the old one.
void Bind(const GameObjectRef& button, std::function<void()> action) {
    ButtonController* press = button ? button->GetComponent<ButtonController>() : nullptr;
    if (press) press->CallFunc = std::move(action);
}

// Used for the base camera under mainCamera and the badge under the first attack button, so those
// must stay first among their siblings.
engine::GameObject* FirstChild(const GameObjectRef& object) {
    engine::Transform* child = object ? object->transform().GetChild(0) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

// The text of a caption: on the object itself, else on a child, shown or hidden (a panel writes its
// labels before it is shown).
engine::Text* CaptionText(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* text = object->GetComponent<engine::Text>()) return text;
    return object->GetComponentInChildren<engine::Text>(true);
}

// The border lies at -1: a stored -1 or 0 is a bonus map, a stored -2 is a normal level.
bool IsBonusMap() {
    return PlayerPrefsUtil::memIdxbonusMap.Get() >= -1;
}

bool AdsRemoved() {
    return kalvo::sdk::AdsHelper::isRemoveAds() != 0;
}

// Null while there is no GameMaster or it has no camera, so callers test the result.
CameraController* Camera() {
    GameMaster* master = GameMaster::Instance;
    return master ? master->cameraController.Get() : nullptr;
}

// The crowd's first child (the hero), or null.
engine::Transform* CrowdLead() {
    GameMaster* master = GameMaster::Instance;
    AlliesController* crowd = master ? master->alliesController.Get() : nullptr;
    return crowd ? crowd->transform().GetChild(0) : nullptr;
}

// Moves the object that the camera follows, not the camera itself: the menu puts it at the origin,
// the shop at y = -3.
void MoveFollowTarget(const glm::vec3& position) {
    CameraController* camera = Camera();
    if (engine::GameObject* target = camera ? camera->followingTarget.Get() : nullptr)
        target->transform().SetPosition(position);
}

// The shop turns the hero by 180 degrees about y and the menu turns it back to 0.
void TurnCrowdLead(const glm::vec3& euler) {
    if (engine::Transform* lead = CrowdLead()) engine::Tweens::Rotate(*lead, euler, 1.0f);
}

void SetGameState(GAME_STATES state) {
    if (GameMaster* master = GameMaster::Instance) master->gameStates = state;
}

// Counts as 0 without PlayerStats, so the end panels can still work out their rewards.
int CoinHavestValue() {
    const PlayerStats* stats = PlayerStats::Instance;
    return stats ? stats->playerCoinHavest.value : 0;
}

}  // namespace

// ---- Lifecycle.

void UIController::Awake() {
    // The first controller stays registered; a second one does not take its place.
    if (!Instance) Instance = this;
    BindButtons();
    if (AdsRemoved()) SetActive(noADsButton, false);
}

void UIController::Start() {
    // Raised before the menu opens because OfferStarterPack reads it. A stored 0 becomes 1, which
    // fails its test for more than 1; the next Start makes it 2 and passes.
    PlayerPrefsUtil::OpenAppCount.Set(SaturatingAdd(PlayerPrefsUtil::OpenAppCount.Get(), 1));
    UiForAndroid::FitMenuUpgradeGrid(scene());
    OpenMenuUI(true);
    // This routine waits first, so the menu is complete before a bonus level replaces it with the
    // run screen.
    StartRoutine(BonusLevelStart());
}

void UIController::OnDestroy() {
    // Only the registered controller clears the pointer, so destroying a second one leaves the
    // first reachable.
    if (Instance == this) Instance = nullptr;
}

void UIController::BindButtons() {
    const engine::Ref<UIController> self(this);
    const auto bind = [&](const GameObjectRef& button, void (UIController::*handler)()) {
        // The action outlives this function, so it holds its own copies of the Ref and the method
        // pointer. A Ref that yields null at the press makes it do nothing.
        Bind(button, [self, handler] {
            if (UIController* ui = self.Get()) (ui->*handler)();
        });
    };
    bind(settingButton, &UIController::OpenSettingOptions);
    bind(noADsButton, &UIController::NoADsButton);
    bind(btRestore, &UIController::onclickRestore);
    bind(openShopBtn, &UIController::OpenShopPanel);
    bind(packWeaponBtn, &UIController::OpenWeaponPack);
    bind(noThanksBtn, &UIController::OpenBonusGiftWithAd);
    bind(continueBtn, &UIController::OpenBonusGift);
    bind(closeNotif, &UIController::CloseNotifAttack);
    bind(btOtherGame, &UIController::onClickOtherGame);
    bind(closePopupConnectionBtn, &UIController::ClosePopUpConnection);
    for (const auto& button : attackOtherPlayerBtn)
        bind(button, &UIController::AttackOtherPlayer);
    for (const auto& button : openBuildingBtn)
        bind(button, &UIController::OpenBuildingScene);
    // These buttons pass through the gift, key and fight checks that follow a level. Those in
    // backToMenuButton below go straight to the menu.
    for (const auto& button : backToMenuButtonWithCheck)
        bind(button, &UIController::OpenChestRewardUI);
    for (const auto& button : backToMenuButton)
        bind(button, &UIController::BackToMenuUI);
}

// ---- The menu.

void UIController::OpenMenuUI(bool isStart) {
    // The order of the steps matters. ShowMenuScreens shows panelStart and hides tutorialBuilding,
    // and OfferFirstBaseTutorial then reverses both when the tutorial is due. The offers come
    // after the loop that hides panels, since that loop would close the weapon pack
    // OfferStarterPack has just opened.
    ResetMenuState();
    ReequipSavedWeapon();
    ShowMenuScreens();
    OfferFirstBaseTutorial(isStart);
    if (BuildingSystem* base = BuildingSystem::Instance) base->HideForMenu();
    // A value of -1 means the base has not been introduced yet. OfferFirstBaseTutorial may have
    // just stored 0, in which case the two buttons appear in this same pass.
    if (PlayerPrefsUtil::FirstTimeOpenBuilding.Get() != -1) {
        if (!openBuildingBtn.empty()) SetActive(openBuildingBtn.front(), true);
        if (!attackOtherPlayerBtn.empty()) SetActive(attackOtherPlayerBtn.front(), true);
    }
    SetActive(tutorial, true);
    if (coinDisplay && coinDisplay->transform().parent())
        coinDisplay->transform().parent()->gameObject().SetActive(true);
    SetActive(mainCamera, true);
    // The first child of mainCamera belongs to the base view; AttackOtherPlayer and
    // OpenBuildingScene switch it on.
    if (engine::GameObject* baseCamera = FirstChild(mainCamera)) baseCamera->SetActive(false);
    for (const GameObjectRef* panel :
         {&buildingPanel, &notifFightPanel, &settingOption, &panelWeaponPack, &ShopPanel, &btnSpawnAlly,
          &tutorialBonusLevel, &chestRewardPanel, &ingameUI, &winPanel, &losePanel, &bonusGiftPanel,
          &surpriseGift, &halloweenGiftPopup, &historyPanel})
        SetActive(*panel, false);
    if (PlayerStats* stats = PlayerStats::Instance) {
        // Comes after the tutorial's coins, so they are saved and displayed with the rest.
        stats->SaveData();
        stats->UpdateDisplay();
    }
    OfferStarterPack();
    // The badge is shown while attacks are left.
    if (!attackOtherPlayerBtn.empty())
        if (engine::GameObject* badge = FirstChild(attackOtherPlayerBtn.front()))
            badge->SetActive(PlayerPrefsUtil::CurrentChanceAttack.Get() > 0);
    OfferRemoveAds();
    OfferStoreReview();
    OfferCrossPromotion();
}

void UIController::ResetMenuState() {
    // Undoes what other screens leave behind: the wider fog of a bonus level (60 and 93), and the
    // lowered camera target and turned hero of the shop.
    SetGameState(GAME_STATES::MENU);
    engine::RenderSettings::fogStartDistance = 50.0f;
    engine::RenderSettings::fogEndDistance = 90.0f;
    MoveFollowTarget({0.0f, 0.0f, 0.0f});
    TurnCrowdLead({0.0f, 0.0f, 0.0f});
}

void UIController::ReequipSavedWeapon() {
    // A weapon tried on in the shop comes off: the hero holds the saved one again.
    if (auto* equipment = scene().FindObjectOfType<HeroEquipment>())
        equipment->EquipWeapon(PlayerPrefsUtil::CurrentWeaponItem.Get(), true);
}

void UIController::ShowMenuScreens() {
    // Lets the surprise gift hold outfits again; while this is false its draw gives coins only.
    if (GameMaster* master = GameMaster::Instance) master->canOpenGift = true;
    for (const GameObjectRef* panel : {&panelStart, &processLevelBar, &levelDisplay, &menuUI})
        SetActive(*panel, true);
    SetActive(tutorialBuilding, false);
    ShowLevelCaption();
    // Drops a postponed reload. BackToMenuUI therefore has to act on the flag before it calls
    // OpenMenuUI.
    doReloadMap = false;
    if (BuildingSystem* base = BuildingSystem::Instance) base->HideBaseTutorial();
}

void UIController::ShowLevelCaption() {
    engine::Text* caption = CaptionText(levelDisplay.Get());
    if (!caption) return;
    using ::MutilLanguage;
    using ::StateCapText;
    if (IsBonusMap())
        caption->SetText(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::None, "Level Bonus"));
    else
        caption->SetText(MutilLanguage::getStringWithKey("_level", StateCapText::FirstCap, "Level ") +
                         std::to_string(PlayerPrefsUtil::Level.Get()));
}

// Introduces the base once, on a return from play. For example, level 4 with one attack left and
// FirstTimeOpenBuilding at -1 qualifies, unless 4 is a rating level or a bonus level is playing.
// Start and BackToMenuUI pass isStart as true and so never trigger it.
void UIController::OfferFirstBaseTutorial(bool isStart) {
    const int level = PlayerPrefsUtil::Level.Get();
    const GameMaster* master = GameMaster::Instance;
    const bool bonusPlaying = master && master->isBonusLevel;
    if (level <= 3 || isStart || bonusPlaying || level == PlayerPrefsUtil::levelShowRating1.Get() ||
        level == PlayerPrefsUtil::levelShowRating2.Get() || PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0 ||
        PlayerPrefsUtil::FirstTimeOpenBuilding.Get() != -1)
        return;
    // Leaving -1 is what keeps the tutorial and its coins from being given again.
    PlayerPrefsUtil::FirstTimeOpenBuilding.Set(0);
    SetActive(tutorialBuilding, true);
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(kTutorialCoins);
    // Takes the tap-to-play area away, so a tap during the tutorial starts no level.
    SetActive(panelStart, false);
}

void UIController::OfferStarterPack() {
    // An owner loses the button as well as the offer.
    if (PlayerPrefsUtil::IsOwnedStarterPack.Get() == 1) {
        SetActive(packWeaponBtn, false);
        return;
    }
    // Opens the pack unasked only once, recorded in isShowStarterPack. It needs a second start, a
    // base past its first stages (above 2) and a normal level.
    if (PlayerPrefsUtil::OpenAppCount.Get() > 1 && PlayerPrefsUtil::isShowStarterPack.Get() == 0 &&
        PlayerPrefsUtil::FirstTimeOpenBuilding.Get() > 2 && PlayerPrefsUtil::memIdxbonusMap.Get() < -1) {
        OpenWeaponPack();
        PlayerPrefsUtil::isShowStarterPack.Set(1);
    }
}

// Recommends ad removal at the stored level, then moves that level on. At level 9 with threshold 9
// the popup shows, the flag becomes 1 and the threshold 18. The next opening finds 9 unequal to 18
// and clears the flag, so level 18 can show the popup again.
void UIController::OfferRemoveAds() {
    const int level = PlayerPrefsUtil::Level.Get();
    const int threshold = SaveKeys::LevelShowRecommentRemoveAds.Get();
    if (level != threshold) {
        PlayerPrefsUtil::isShowMecommentRemoveAds.Set(0);
        return;
    }
    if (PlayerPrefsUtil::isShowMecommentRemoveAds.Get() != 0 || AdsRemoved()) return;
    PlayerPrefsUtil::isShowMecommentRemoveAds.Set(1);
    SaveKeys::LevelShowRecommentRemoveAds.Set(threshold == 9 ? 18 : 9);
    if (PopupManager* popups = popupManager.Get()) popups->ShowPopUp(kRemoveAdsPopup);
}

// Asks at two stored levels, once at each, with isShowRate blocking repeats while the level stays
// the same.
void UIController::OfferStoreReview() {
    const int level = PlayerPrefsUtil::Level.Get();
    if ((level == PlayerPrefsUtil::levelShowRating1.Get() ||
         level == PlayerPrefsUtil::levelShowRating2.Get()) &&
        PlayerPrefsUtil::isShowRate.Get() == 0) {
        PlayerPrefsUtil::isShowRate.Set(1);
        kalvo::sdk::GameHelper::appReview();
    }
    // Rearms the request one level ahead: with levelShowRating2 at 10, opening the menu at level 9
    // clears the flag, so level 10 can ask again.
    if (PlayerPrefsUtil::levelShowRating2.Get() == SaturatingAdd(level, 1))
        PlayerPrefsUtil::isShowRate.Set(0);
}

void UIController::OfferCrossPromotion() {
    // Hidden until OnPromoIconLoaded has filled in the icon and name, so an empty button is not
    // seen.
    SetActive(btOtherGame, false);
    const std::int64_t now = engine::Clock::NowMilliseconds();
    // Zero means no promotion has been fetched yet. The time is stored only after one was found,
    // so a failed attempt is repeated at the next menu opening instead of waiting out the
    // interval.
    if (timeShoPromogame != 0 && now - timeShoPromogame < kPromoIntervalMs) return;
    kalvo::sdk::FIRhelper* analytics = kalvo::sdk::FIRhelper::Instance;
    if (!analytics) return;
    const auto promo = analytics->getGamePromo();
    if (!promo) return;
    timeShoPromogame = now;
    // The callback keeps its own copy of the promotion, because the local one ends with this
    // method.
    kalvo::sdk::ImageLoader::loadImage(
        promo->icon, kPromoIconSize, kPromoIconSize,
        [self = engine::Ref<UIController>(this), game = *promo](const engine::Sprite& icon) {
            if (UIController* ui = self.Get()) ui->OnPromoIconLoaded(game, icon);
        });
}

void UIController::OnPromoIconLoaded(const kalvo::sdk::PromoGameOb& game, const engine::Sprite& icon) {
    engine::GameObject* button = btOtherGame.Get();
    if (!button) return;
    // The icon and name are found by child path; a missing child is skipped and the button is
    // still shown.
    if (engine::Transform* picture = button->transform().Find("Frame/IconGame"))
        if (auto* image = picture->gameObject().GetComponent<engine::Image>()) image->SetSprite(icon);
    if (engine::Transform* name = button->transform().Find("NameGame"))
        if (auto* text = name->gameObject().GetComponent<engine::Text>()) text->SetText(game.name);
    SetActive(btOtherGame, true);
}

// ---- The run.

void UIController::OpenIngameUI() {
    SetActive(tutorial, false);
    DisplayCurrentKey();
    SetGameState(GAME_STATES::INGAME);
    SetActive(settingOption, false);
    SetActive(menuUI, false);
    SetActive(ingameUI, true);
    // The level caption belongs to normal levels only, those with an index below -1.
    SetActive(levelDisplay, PlayerPrefsUtil::memIdxbonusMap.Get() < -1);
}

// Fills the win panel, which also serves a lost battle. At level 5 a win offers 5 * 20 + 100 = 200
// coins and a bonus win 5 * 40 + 200 = 400. A loss offers (5 * 1600 + 8000) / 100 = 160, which is
// 80 percent of the normal win, and 80 percent of the harvest value. The products are formed in 64
// bits so that a high level cannot overflow before the clamp.
void UIController::OpenEndGamePanel(bool isWin, bool isBonus) {
    using ::MutilLanguage;
    using ::StateCapText;
    if (GameMaster* master = GameMaster::Instance) master->endgameStates = ENDGAME_STATES::PRE_BATTLE;
    const int level = PlayerPrefsUtil::Level.Get();
    const int havest = CoinHavestValue();
    CheckReward* reward = winPanel ? winPanel->GetComponent<CheckReward>() : nullptr;
    engine::GameObject* skip = nullptr;
    engine::GameObject* title = nullptr;
    if (winPanel) {
        // Both children are found by name, so renaming them in the panel leaves the label or title
        // unset.
        if (engine::Transform* found = winPanel->transform().Find("skipButton")) skip = &found->gameObject();
        if (engine::Transform* found = winPanel->transform().Find("winTitle")) title = &found->gameObject();
    }
    std::string label;
    if (isWin) {
        if (title) title->SetActive(true);
        label = MutilLanguage::getStringWithKey("_nothanks", StateCapText::AllCap, "NO,THANKS");
        if (reward)
            reward->SetReward(havest, rewarded_offer::ClampCoins(isBonus ? std::int64_t{level} * 40 + 200
                                                                         : std::int64_t{level} * 20 + 100));
    } else {
        if (title) title->SetActive(false);
        label = isBonus ? MutilLanguage::getStringWithKey("_continue", StateCapText::AllCap, "CONTINUE")
                        : MutilLanguage::getStringWithKey("_tryAgain", StateCapText::AllCap, "TRY AGAIN");
        if (reward)
            reward->SetReward(rewarded_offer::ClampCoins(std::int64_t{havest} * 80 / 100),
                              rewarded_offer::ClampCoins((std::int64_t{level} * 1600 + 8000) / 100));
    }
    if (skip) {
        if (engine::Text* text = CaptionText(skip)) text->SetText(label);
        skip->SetActive(true);
    }
    SetActive(winPanel, true);
}

// Death during the run pays 30 percent: at level 5 this is (5 * 600 + 3000) / 100 = 60, against
// 200 for a normal win. The harvest value is cut in the same proportion.
void UIController::OnGameOver() {
    const int level = PlayerPrefsUtil::Level.Get();
    kalvo::sdk::FIRhelper::logEvent(engine::Format("level_{0:000}_dead", level));
    Myapi::LogEventApi::Instance().logDeathLevel(level);
    if (AudioManager* audio = AudioManager::Instance) audio->Stop("");
    if (LosePanel* panel = losePanel ? losePanel->GetComponent<LosePanel>() : nullptr)
        panel->SetReward(rewarded_offer::ClampCoins(std::int64_t{CoinHavestValue()} * 30 / 100),
                         rewarded_offer::ClampCoins((std::int64_t{level} * 600 + 3000) / 100));
    SetActive(losePanel, true);
    if (LevelController* builder = LevelController::Instance) builder->stateEndGame4Next = 0;
    kalvo::sdk::AnalyticCommonParam::Add(kalvo::sdk::AnalyticCommonParam::levelLose, 1);
    kalvo::sdk::AdjustHelper::LogEvent(kalvo::sdk::AdjustEventName::Level_Fail,
                                       {{"level", std::to_string(level)}, {"reason", "dead"}});
}

void UIController::OpenBonusGift() {
    if (AudioManager* audio = AudioManager::Instance) audio->Stop("FireworksApplause");
    for (const GameObjectRef* panel : {&settingOption, &menuUI, &losePanel, &winPanel, &ingameUI})
        SetActive(*panel, false);
    SetActive(bonusGiftPanel, true);
}

void UIController::OpenBonusGiftWithAd() {
    OpenBonusGift();
}

// Picks one screen in a fixed order: surprise gift, chest room, fight notice, menu. A button that
// leads back here from one of them continues with the next that is due.
void UIController::OpenChestRewardUI() {
    SetGameState(GAME_STATES::MENU);
    for (const GameObjectRef* panel : {&ingameUI, &losePanel, &winPanel, &bonusGiftPanel, &surpriseGift})
        SetActive(*panel, false);
    PlayerStats* stats = PlayerStats::Instance;
    if (stats && stats->currentSurpriseGift == 1) {
        // Cleared before the panel shows, so the next call moves on to the keys instead of
        // offering the same gift.
        stats->currentSurpriseGift = 0;
        SetActive(surpriseGift, true);
        return;
    }
    if (stats && stats->currentKeys > kChestRoomKeys) {
        SetActive(chestRewardPanel, true);
        return;
    }
    if (PlayerPrefsUtil::CurrentChanceAttack.Get() > 0 && PlayerPrefsUtil::OpenFightAfterGame.Get() == 1 &&
        PlayerPrefsUtil::Level.Get() >= kFightNoticeLevel && SaveKeys::IsGotoBattleFight.Get() == 1) {
        // Cleared so that the notice appears once until something sets it again.
        PlayerPrefsUtil::OpenFightAfterGame.Set(0);
        SetActive(chestRewardPanel, false);
        SetActive(surpriseGift, false);
        SetActive(notifFightPanel, true);
        // This branch skips BeforeOpenMenuUI and so prepares no new map; the flag makes
        // BackToMenuUI do it later.
        doReloadMap = true;
        return;
    }
    BeforeOpenMenuUI();
}

void UIController::BeforeOpenMenuUI() {
    // Passes false because the player comes from a level, which allows the base tutorial.
    OpenMenuUI(false);
    ReloadMap();
    if (GameMaster* master = GameMaster::Instance) master->CheckLogin(1);
}

// Builds the next level and resets the game for it. isWait4NewPlay is true from here until
// EndReloadWait clears it after kReloadWaitSeconds.
void UIController::ReloadMap() {
    SetGameState(GAME_STATES::MENU);
    if (LevelController* builder = LevelController::Instance) builder->Prepe4Play();
    if (GameMaster* master = GameMaster::Instance) master->OnReset();
    isWait4NewPlay = true;
    StartRoutine(EndReloadWait());
    StartRoutine(BonusLevelStart());
}

engine::Routine UIController::EndReloadWait() {
    co_await engine::Wait(kReloadWaitSeconds);
    isWait4NewPlay = false;
}

engine::Routine UIController::BonusLevelStart() {
    // Waits as long as EndReloadWait does, so the check sees the reloaded map and runs after the
    // menu was set up.
    co_await engine::Wait(kReloadWaitSeconds);
    if (!IsBonusMap()) co_return;
    const LevelController* builder = LevelController::Instance;
    // An empty map list gives null and the routine ends, leaving the menu open.
    const ItemMapModel* first =
        builder && !builder->listCurr.empty() ? builder->listCurr.front().Get() : nullptr;
    // The stored index alone is not enough: the first map piece must carry a BonusLevelController,
    // or the menu stays.
    if (!first || !first->gameObject().GetComponent<BonusLevelController>()) co_return;
    // Replaces the 50 and 90 set by ResetMenuState, which returns with the next menu.
    engine::RenderSettings::fogStartDistance = 60.0f;
    engine::RenderSettings::fogEndDistance = 93.0f;
    SetActive(btnSpawnAlly, true);
    OpenIngameUI();
    kalvo::sdk::FIRhelper::logEvent(
        engine::Format("level_{0:000}_play_bonus", SaturatingSub(PlayerPrefsUtil::Level.Get(), 1)));
}

void UIController::DisplayCurrentKey() {
    const PlayerStats* stats = PlayerStats::Instance;
    std::array<KeyDisplay*, 3> slots{};
    for (std::size_t i = 0; i < keysDisplay.size(); ++i)
        slots[i] = keysDisplay[i] ? keysDisplay[i]->GetComponent<KeyDisplay>() : nullptr;
    // A count outside what a player can hold shows as the nearest one.
    KeyDisplay::ShowFirst(slots, std::clamp(stats ? stats->currentKeys : 0, 0, PlayerStats::kMaxKeys));
}

void UIController::ContinueToWatchAd() {
    // Set before the show, so a result reported from within showFull already finds it.
    continueAdPending = true;
    auto* ads = kalvo::sdk::AdsHelper::Instance;
    const bool shown =
        ads && ads->showFull(false, SaturatingSub(PlayerPrefsUtil::Level.Get(), 1), "continue", true,
                             [self = engine::Ref<UIController>(this)](kalvo::sdk::AD_State state) {
                                 if (UIController* ui = self.Get()) ui->OnContinueAdResult(state);
                             });
    // With no ad on screen no result will bring the player on, so the map reload and the menu
    // follow here.
    if (shown) return;
    continueAdPending = false;
    ReloadMap();
    OpenMenuUI(false);
}

void UIController::OnContinueAdResult(kalvo::sdk::AD_State state) {
    using kalvo::sdk::AD_State;
    // Only a failure, a missing callback or a close ends the wait; other states, such as a reward,
    // are ignored.
    if (state != AD_State::AD_SHOW_FAIL && state != AD_State::AD_SHOW_MISS_CB && state != AD_State::AD_CLOSE)
        return;
    // A missing-callback report followed by a late close would otherwise open the menu twice.
    if (!continueAdPending) return;
    continueAdPending = false;
    OpenMenuUI(false);
}

// ---- Button handlers.

void UIController::OpenSettingOptions() {
    SetGameState(GAME_STATES::MENU);
    SetActive(settingOption, true);
    SetActive(menuUI, false);
    SetActive(ingameUI, false);
}

void UIController::NoADsButton() {
    kalvo::sdk::InappHelper::Buy("removeads", nullptr);
}

void UIController::onclickRestore() {
    if (auto* inapp = kalvo::sdk::InappHelper::Instance) inapp->RestorePurchases();
}

void UIController::OpenShopPanel() {
    // The camera target and hero turn made here are undone by ResetMenuState, so leaving the shop
    // has to go through OpenMenuUI.
    MoveFollowTarget({0.0f, -3.0f, 0.0f});
    TurnCrowdLead({0.0f, 180.0f, 0.0f});
    SetActive(menuUI, false);
    SetActive(ShopPanel, true);
}

void UIController::OpenWeaponPack() {
    SetActive(panelWeaponPack, true);
    // The menu is hidden behind the pack; the next OpenMenuUI shows it again and closes the pack.
    SetActive(menuUI, false);
}

void UIController::CloseNotifAttack() {
    SetActive(notifAttackPanel, false);
}

void UIController::onClickOtherGame() {
    kalvo::sdk::FIRhelper* analytics = kalvo::sdk::FIRhelper::Instance;
    // Without a current promotion the click is not reported and the button stays.
    if (!analytics || !analytics->getGamePromo()) return;
    analytics->onClickPromoGame();
    SetActive(btOtherGame, false);
}

void UIController::ClosePopUpConnection() {
    SetActive(popupConnection, false);
}

void UIController::AttackOtherPlayer() {
    // The connection is tested first, so an offline player sees the popup even with no attacks
    // left.
    if (!engine::Application::internetReachable()) {
        SetActive(popupConnection, true);
        return;
    }
    // The number of attacks is only tested here, not lowered.
    if (PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0) return;
    // The tap-to-play area goes with the menu, so a tap on the base screen starts no level.
    for (const GameObjectRef* panel :
         {&notifFightPanel, &menuUI, &tutorialBuilding, &levelDisplay, &panelStart})
        SetActive(*panel, false);
    if (engine::GameObject* baseCamera = FirstChild(mainCamera)) baseCamera->SetActive(true);
    if (BuildingSystem* base = BuildingSystem::Instance) base->OpenAndAttack();
}

void UIController::OpenBuildingScene() {
    for (const GameObjectRef* panel : {&menuUI, &levelDisplay, &tutorialBuilding, &panelStart})
        SetActive(*panel, false);
    // Switched on before the base opens; OpenMenuUI switches it off on the way back.
    if (engine::GameObject* baseCamera = FirstChild(mainCamera)) baseCamera->SetActive(true);
    if (BuildingSystem* base = BuildingSystem::Instance) base->OpenPlayerBuilding();
}

void UIController::BackToMenuUI() {
    // Carries out the reload postponed by the fight notice. It comes before OpenMenuUI, which
    // would clear the flag, and its delayed bonus-level check still runs after the menu is up.
    if (doReloadMap) {
        doReloadMap = false;
        ReloadMap();
    }
    OpenMenuUI(true);
}
