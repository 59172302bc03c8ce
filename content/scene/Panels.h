#pragma once

#include <string_view>

class PopupManager;
class UIController;

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

// The game's screens as content: one root canvas holding every panel the screen switcher shows and
// hides, each panel's buttons named as the screens call them, so that a finger (or the autoplay) can
// find and press them by name. Main thread.
namespace content::panels {

// Names of the panels (objects directly under the canvas, or under "endgamePanel").
inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kStartPanel = "panelStart";
inline constexpr std::string_view kMenu = "MainMenu";
inline constexpr std::string_view kIngame = "ingameUI";
inline constexpr std::string_view kEndgame = "endgamePanel";
inline constexpr std::string_view kWinPanel = "winPanel";
inline constexpr std::string_view kLosePanel = "losePanel";
inline constexpr std::string_view kBonusGift = "bonusGiftPanel";
inline constexpr std::string_view kSurpriseGift = "surpriseGift";
inline constexpr std::string_view kChestRoom = "chestRewardPanel";
inline constexpr std::string_view kFightNotice = "notifFightPanel";
inline constexpr std::string_view kShop = "ShopPanel";
inline constexpr std::string_view kWeaponPack = "panelWeaponPack";
inline constexpr std::string_view kBaseEntry = "buildingPanel";
inline constexpr std::string_view kSettings = "settingOption";
inline constexpr std::string_view kConnectionPopup = "popupConnection";
inline constexpr std::string_view kAttackNotice = "notifAttackPanel";
inline constexpr std::string_view kPopups = "Popups";
// The in-game key panel (under "ingameUI"), the top banner's background and the splash overlay.
inline constexpr std::string_view kIngameKeys = "ingameKeys";
inline constexpr std::string_view kBannerBackground = "bgBanner";
inline constexpr std::string_view kSplash = "Splash";
// The banner's background covers this share of the screen height, at the top.
inline constexpr float kBannerShare = 0.05f;

// Names of the buttons on the end-of-level panels, the gifts and the chest room.
inline constexpr std::string_view kSkipButton = "skipButton";
inline constexpr std::string_view kContinueButton = "continueButton";
inline constexpr std::string_view kWatchAdsButton = "watchAdsButton";
inline constexpr std::string_view kWinTitle = "winTitle";
// The back-to-menu button of the fight notice, the settings, the shops and the base entry.
inline constexpr std::string_view kBackButton = "backToMenuButton";
// The close button of every popup of the popup queue.
inline constexpr std::string_view kCloseButton = "closeButton";

// Creates the root canvas under `parent` with every panel, sets every screen, button, counter and
// upgrade-button field of `ui`, and adds the popup queue (with the remove-ads and rating popup
// templates, under "Popups"), the settings panel's controller, and on the canvas the phone fitting
// (`UiForAndroid`: the HUD's rectangles, the banner's background and the splash, drawn last). Panels
// other than the menu's start hidden; the screen switcher sets their states at its first frame. Call
// inside a construction scope, before `ui` wakes. Returns the canvas.
engine::GameObject* BuildPanels(engine::Scene& scene, UIController& ui, engine::Transform* parent = nullptr);

}  // namespace content::panels
