// The screens of the game as UI objects under one root canvas, wired into the screen switcher.
#include "content/scene/Panels.h"

#include "base/BuildingPanel.h"
#include "content/base/BaseContent.h"
#include "content/scene/RewardPanels.h"
#include "content/scene/ShopPanels.h"
#include "content/scene/UiParts.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/ButtonSpawnAlly.h"
#include "core/BasePopup.h"
#include "core/BonusGiftPanel.h"
#include "core/ButtonController.h"
#include "core/CheckReward.h"
#include "core/ItemToUI.h"
#include "core/KeyDisplay.h"
#include "core/LosePanel.h"
#include "core/OutfitDraw.h"
#include "core/PopupBuyADs.h"
#include "core/PopupManager.h"
#include "core/RattingPanel.h"
#include "core/SettingsController.h"
#include "core/StarButton.h"
#include "core/UIController.h"
#include "core/UiForAndroid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/TextMutil.h"

namespace content::panels {

namespace {

using engine::GameObject;
using engine::Scene;

using namespace content::ui_parts;

using namespace content::reward_panels;

// The bonus level's spawn button: a tap sends an ally; its child 1 is the cool-down image that
// fills while taps wait.
GameObject* SpawnButton(Scene& scene, GameObject& canvas) {
    // The button is built on the canvas itself and BuildHud hides it at once, so showing it takes
    // a separate step from showing the in-game panel.
    GameObject* button = Button(scene, "btnSpawnAlly", canvas, {0.5f, 0.1f}, {0, 0});
    button->AddComponent<ButtonSpawnAlly>();
    GameObject* coolDown = Stretch(scene, "CoolDown", *button);
    engine::Image* fill = Picture(*coolDown, "ui_cooldown");
    fill->SetType(engine::Image::Type::Filled);
    // An amount of zero draws none of the filled image, so the button starts without a visible
    // cool-down.
    fill->SetFillAmount(0.0f);
    // A new child goes to the end of the list. The index is set outright so that the image is
    // child 1 however many children the button came with.
    coolDown->transform().SetSiblingIndex(1);
    return button;
}

// ---- The menu and the HUD.

void BuildStartPanel(Scene& scene, GameObject& canvas, UIController& ui) {
    // The whole screen is the tap-to-play area; the menu's buttons are drawn above it.
    GameObject* start = Stretch(scene, kStartPanel, canvas);
    start->AddComponent<engine::Image>()->SetColor(kClear);
    start->AddComponent<ButtonController>();
    Localised(Caption(scene, "TapToPlay", *start, "TAP TO PLAY", {0.5f, 0.35f}), "_play");
    ui.panelStart = start;
    // The hint hangs from the canvas and not from the start panel, so it can stay up after that
    // panel is hidden. AddPhoneFitting reads this field later.
    ui.tutorial = &Localised(Caption(scene, "tutorial", canvas, "HOLD TO RUN, DRAG TO STEER", {0.5f, 0.3f}),
                             "_tutorial")
                       ->gameObject();
}

// Builds one row with a slot for each of the three upgrades. A slot stacks two faces of the same
// size, one for an upgrade that can be bought and one for its disabled state, with a badge and an
// effect above them. Showing another state means switching objects on and off, not restyling a
// button.
void BuildUpgradeButtons(Scene& scene, GameObject& menu, UIController& ui) {
    GameObject* group = Stretch(scene, "GroupBtUpdate", menu);
    auto& rect = engine::RectTransform::Of(*group);
    rect.SetAnchors({0.05f, 0.04f}, {0.95f, 0.16f});
    auto* grid = group->AddComponent<engine::GridLayoutGroup>();
    // Three cells of 318 with two gaps of 20 take 994 units of width. The slots below repeat the
    // cell's size by hand, so change both together.
    grid->SetCellSize({318.0f, 200.0f});
    grid->SetSpacing({20.0f, 0.0f});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(1);
    // The four references name the `ui` fields that receive the built objects, so one lambda can
    // serve all three upgrades.
    const auto upgrade = [&](std::string_view name, engine::Ref<GameObject>& enabled,
                             engine::Ref<GameObject>& disabled, engine::Ref<GameObject>& badge,
                             engine::Ref<GameObject>& effect) {
        // The grid lays out its direct children. With everything inside a slot, each upgrade takes
        // one cell, and its faces, badge and effect move together. Hanging a face directly on the
        // group would give it a cell of its own.
        GameObject* slot = Rect(scene, std::string(name) + "Slot", *group, {0.5f, 0.5f}, {0, 0}, {318, 200});
        GameObject* on = Button(scene, name, *slot, {0.5f, 0.5f}, {0, 0}, {318.0f, 200.0f});
        Caption(scene, "Level", *on, "Level 1", {0.5f, 0.8f});
        Caption(scene, "Cost", *on, "0", {0.5f, 0.2f});
        // The disabled face repeats the child names "Level" and "Cost", so code that looks up
        // captions by name works on either face. Keep the two sets alike.
        GameObject* off = Rect(scene, std::string(name) + "Disable", *slot, {0.5f, 0.5f}, {0, 0}, {318, 200});
        Picture(*off, "ui_button_disabled");
        Caption(scene, "Level", *off, "Level 1", {0.5f, 0.8f});
        Caption(scene, "Cost", *off, "0", {0.5f, 0.2f});
        // The slot starts with the enabled face showing. The disabled face, the badge and the
        // effect are hidden.
        off->SetActive(false);
        GameObject* notice = Rect(scene, "notification", *slot, {1.0f, 1.0f}, {-20, -20}, {40, 40});
        Picture(*notice, "ui_badge");
        GameObject* fx = Hidden(Rect(scene, "upgradeFX", *slot, {0.5f, 0.5f}, {0, 0}, {318, 200}));
        enabled = on;
        disabled = off;
        badge = Hidden(notice);
        effect = fx;
    };
    upgrade("upgradeATKbutton", ui.upgradeATKbutton, ui.upgradeATKbuttonDisable, ui.notificationUpgradeATK,
            ui.upgradeATKFX);
    upgrade("upgradeDEFbutton", ui.upgradeDEFbutton, ui.upgradeDEFbuttonDisable, ui.notificationUpgradeDEF,
            ui.upgradeDEFFX);
    upgrade("upgradeCoinHavest", ui.upgradeCoinHavest, ui.upgradeCoinbuttonDisable,
            ui.notificationUpgradeCOIN, ui.upgradeCOINFX);
}

// Creates the menu's buttons and stores each in its `ui` field. The promotion, base and attack
// buttons start hidden and have to be switched on; the others are visible with the menu.
void BuildMenu(Scene& scene, GameObject& canvas, UIController& ui) {
    GameObject* menu = Stretch(scene, kMenu, canvas);
    ui.menuUI = menu;
    // Top corners and the sides: clear of the middle of the screen, which is the tap-to-play area.
    ui.settingButton = Button(scene, "settingButton", *menu, {1.0f, 1.0f}, {-100, -260}, kIconSize);
    // Offsets count from the anchor. The anchor {0, 1} is the top left corner, so this button sits
    // 100 units in and 260 down, and the restore button below it sits another 160 down.
    ui.noADsButton = Button(scene, "noADsButton", *menu, {0.0f, 1.0f}, {100, -260}, kIconSize);
    ui.btRestore = Button(scene, "btRestore", *menu, {0.0f, 1.0f}, {100, -420}, kIconSize);
    ui.packWeaponBtn = Button(scene, "packWeaponBtn", *menu, {0.0f, 0.5f}, {100, 200}, kIconSize);
    GameObject* promo = Rect(scene, "btOtherGame", *menu, {1.0f, 0.5f}, {-100, 200}, kIconSize);
    // The promotion is put together from a plain rectangle, so its children are the icon frame and
    // then the name. The icon and the name start empty.
    promo->AddComponent<engine::Image>();
    promo->AddComponent<ButtonController>();
    GameObject* frame = Rect(scene, "Frame", *promo, {0.5f, 0.5f}, {0, 0}, {120, 120});
    Picture(*Rect(scene, "IconGame", *frame, {0.5f, 0.5f}, {0, 0}, {100, 100}));
    Caption(scene, "NameGame", *promo, "", {0.5f, 0.0f});
    ui.btOtherGame = Hidden(promo);
    ui.openShopBtn = Button(scene, "openShopBtn", *menu, {0.0f, 0.2f}, {170, 80});
    GameObject* base = Hidden(Button(scene, "openBuildingBtn", *menu, {1.0f, 0.2f}, {-170, 80}));
    ui.openBuildingBtn = {base};
    // The first attack button's first child is its badge; its caption shows the attack chances.
    GameObject* attack = Rect(scene, "attackOtherPlayerBtn", *menu, {1.0f, 0.2f}, {-170, 230}, kButtonSize);
    // The Button helper is not used here, so nothing is created under the attack button before the
    // badge, and the badge keeps index 0.
    attack->AddComponent<engine::Image>();
    attack->AddComponent<ButtonController>();
    Hidden(Rect(scene, "Badge", *attack, {1.0f, 1.0f}, {-10, -10}, {40, 40}));
    Caption(scene, "Chances", *attack, "0");
    // This assignment replaces the whole list, while BuildMenuScreens appends the fight notice's
    // button to it. The menu must therefore be built first: in the other order the notice's button
    // would be dropped, and entry 0 would no longer be the menu's button.
    ui.attackOtherPlayerBtn = {Hidden(attack)};
    BuildUpgradeButtons(scene, *menu, ui);
}

// The level bar, the level caption and both counters hang directly from the canvas, so they do not
// appear and vanish with the in-game panel. The keys are inside that panel and do.
void BuildHud(Scene& scene, GameObject& canvas, UIController& ui) {
    GameObject* bar = Rect(scene, "processLevelBar", canvas, {0.5f, 1.0f}, {0, -120}, {700, 40});
    Picture(*bar, "ui_bar_back");
    auto* fill = Picture(*Stretch(scene, "Fill", *bar), "ui_bar_fill");
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillAmount(0.1f);
    ui.processLevelBar = bar;
    GameObject* level = Rect(scene, "levelDisplay", canvas, {0.5f, 1.0f}, {0, -190}, {400, 80});
    Caption(scene, "Text", *level, "Level 1");
    ui.levelDisplay = level;

    // AddPhoneFitting finds the icon by the path "CoinCounter/imgCoin", so renaming either object
    // would leave the fitter without it.
    GameObject* coins = Rect(scene, "CoinCounter", canvas, {0.0f, 1.0f}, {200, -60}, {300, 80});
    GameObject* coinIcon = Rect(scene, "imgCoin", *coins, {0.0f, 0.5f}, {40, 0}, {60, 60});
    Picture(*coinIcon, "ui_coin");
    coinIcon->SetTag(ItemToUI::kCoinTargetTag);  // where flying coins land
    ui.coinDisplay = Caption(scene, "coinDisplay", *coins, "0");
    GameObject* diamonds = Rect(scene, "DiamondCounter", canvas, {1.0f, 1.0f}, {-200, -60}, {300, 80});
    ui.diamondDisplay = Caption(scene, "diamondDisplay", *diamonds, "0");

    GameObject* ingame = Panel(scene, kIngame, canvas, false);
    ui.ingameUI = ingame;
    // The key panel spans the in-game HUD, so the phone fitting can keep the banner's strip free at
    // its top; the key row hangs from its top left corner.
    GameObject* keyPanel = Stretch(scene, kIngameKeys, *ingame);
    GameObject* keys = Rect(scene, "keysRow", *keyPanel, {0.0f, 1.0f}, {200, -260}, {300, 80});
    // `ui.keysDisplay` needs a place for each slot that KeySlots returns, because the loop writes
    // by index without comparing the sizes.
    const std::vector<GameObject*> slots = KeySlots(scene, *keys);
    for (std::size_t i = 0; i < slots.size(); ++i)
        ui.keysDisplay[i] = slots[i];
    ui.btnSpawnAlly = Hidden(SpawnButton(scene, canvas));
    ui.notifIcon = Hidden(Rect(scene, "notifIcon", canvas, {1.0f, 1.0f}, {-60, -160}, {40, 40}));
}

// ---- After a level.

void BuildEndgamePanels(Scene& scene, GameObject& canvas, UIController& ui) {
    // The win and lose panels share this parent, so one object stands for the whole end-of-level
    // screen. The phone fitting moves this parent and not the two panels.
    GameObject* endgame = Stretch(scene, kEndgame, canvas);
    ui.endgamePanel = endgame;

    GameObject* win = Panel(scene, kWinPanel, *endgame, true);
    // The reward logic sits on the win panel and gets its captions and buttons as references, so
    // each of them must be set here before the construction scope closes.
    auto* reward = win->AddComponent<CheckReward>();
    reward->canvasGroup = win->AddComponent<engine::CanvasGroup>();
    reward->winTitle =
        &Localised(Caption(scene, kWinTitle, *win, "VICTORY", {0.5f, 0.8f}), "_victory")->gameObject();
    reward->bonusCoinDisplay = Caption(scene, "bonusCoinDisplay", *win, "+0", {0.5f, 0.6f});
    reward->totalCoinDisplay = Caption(scene, "totalCoinDisplay", *win, "+ 0", {0.5f, 0.5f});
    reward->watchAdsButton = AdButton(scene, kWatchAdsButton, *win, {0.5f, 0.35f});
    // The result panel writes its skip label itself (no thanks, try again or continue).
    ui.noThanksBtn = Hidden(WrittenByTheGame(Button(scene, kSkipButton, *win, {0.5f, 0.2f}, {0, 0})));
    // Both buttons are anchored at a fifth of the height, and this one is moved 150 units down so
    // that the two do not overlap when they are shown together.
    ui.continueBtn = Hidden(Button(scene, kContinueButton, *win, {0.5f, 0.2f}, {0, -150}));
    // The screen switcher and the reward logic refer to the same two button objects, so hiding one
    // through either of them hides it for both.
    reward->skipButton = ui.noThanksBtn;
    reward->continueButton = ui.continueBtn;
    ui.winPanel = win;

    GameObject* lose = Panel(scene, kLosePanel, *endgame, true);
    auto* consolation = lose->AddComponent<LosePanel>();
    consolation->canvasGroup = lose->AddComponent<engine::CanvasGroup>();
    GameObject* bonus = Rect(scene, "Bonus", *lose, {0.5f, 0.6f}, {0, 0}, {400, 80});
    consolation->bonusCoinsText = Caption(scene, "bonusCoinsText", *bonus, "+0");
    consolation->iconBonus = Hidden(Rect(scene, "iconBonus", *lose, {0.5f, 0.6f}, {-250, 0}, {80, 80}));
    consolation->totalCoinsText = Caption(scene, "totalCoinsText", *lose, "+0", {0.5f, 0.5f});
    // The list of buttons that return to the menu with a check grows in the order of the build
    // calls: this one comes first, then the gift panel's skip and continue buttons. The win
    // panel's buttons are not added here.
    ui.backToMenuButtonWithCheck.emplace_back(Button(scene, kContinueButton, *lose, {0.5f, 0.2f}, {0, 0}));
    ui.losePanel = lose;
}

// Builds the gift progress screen with its bar, its prize and three buttons, and then the surprise
// gift and the chest room, which lie above it because they are created later.
void BuildGiftPanels(Scene& scene, GameObject& canvas, UIController& ui) {
    GameObject* gift = Panel(scene, kBonusGift, canvas, true);
    auto* progress = gift->AddComponent<BonusGiftPanel>();
    GameObject* bar = Rect(scene, "processItem", *gift, {0.5f, 0.5f}, {0, 0}, {700, 40});
    Picture(*Stretch(scene, "Fill", *bar), "ui_bar_fill")->SetType(engine::Image::Type::Filled);
    Caption(scene, "Percent", *bar, "0%");
    progress->processItem = bar;
    GameObject* icon = Rect(scene, "GiftFrame", *gift, {0.5f, 0.7f}, {0, 0}, {300, 300});
    progress->giftIcon = Picture(*Rect(scene, "giftIcon", *icon, {0.5f, 0.5f}, {0, 0}, {250, 250}), "head1");
    progress->iconHead = OutfitSprites();
    // The coin prize has the same anchor as the gift frame, so the two take the same place on the
    // screen. It starts hidden, which leaves the gift picture showing.
    GameObject* coinEarn = Hidden(Rect(scene, "coinEarn", *gift, {0.5f, 0.7f}, {0, 0}, {300, 100}));
    Picture(*Rect(scene, "Coin", *coinEarn, {0.0f, 0.5f}, {40, 0}, {60, 60}), "ui_coin");
    Caption(scene, "Amount", *coinEarn, "0");
    progress->coinEarn = coinEarn;
    // The panel opens with the continue button alone. The advertisement and skip buttons are built
    // hidden, for the panel's own logic to reveal.
    progress->watchAdsButton = Hidden(Button(scene, kWatchAdsButton, *gift, {0.5f, 0.35f}, {0, 0}));
    progress->skipButton = Hidden(Button(scene, kSkipButton, *gift, {0.5f, 0.2f}, {0, 0}));
    progress->continueButton = Button(scene, kContinueButton, *gift, {0.5f, 0.2f}, {0, -150});
    // Skip and continue both lead back to the menu and so join the checked list. The advertisement
    // button stays out of it, since a tap there must not leave the panel.
    ui.backToMenuButtonWithCheck.emplace_back(progress->skipButton);
    ui.backToMenuButtonWithCheck.emplace_back(progress->continueButton);
    ui.bonusGiftPanel = gift;

    BuildSurpriseGift(scene, canvas, ui);
    BuildChestRoom(scene, canvas, ui);
}

// ---- Menu screens: fight notice, shops, base entry, settings and notices.

GameObject* BackPanel(Scene& scene, std::string_view name, std::string_view titleKey, GameObject& canvas,
                      UIController& ui) {
    // The name serves twice, as the object's name and as the title's first text, while `titleKey`
    // selects the translation. The back button is added to `ui.backToMenuButton`, which the phone
    // fitting walks through later, so a screen made with this helper needs no further wiring to be
    // closed or fitted.
    GameObject* panel = Panel(scene, name, canvas, true);
    Localised(Caption(scene, "Title", *panel, std::string(name), {0.5f, 0.85f}), titleKey);
    ui.backToMenuButton.emplace_back(Button(scene, kBackButton, *panel, {0.5f, 0.1f}, {0, 0}));
    return panel;
}

void BuildMenuScreens(Scene& scene, GameObject& canvas, UIController& ui) {
    GameObject* fight = BackPanel(scene, kFightNotice, "_fight", canvas, ui);
    // Appended behind the menu's attack button, so this one is entry 1 of the list.
    ui.attackOtherPlayerBtn.emplace_back(Button(scene, "attackOtherPlayerBtn", *fight, {0.5f, 0.3f}, {0, 0}));
    ui.notifFightPanel = fight;
    // The inner call runs first: it creates the framed panel with its title and back button, and
    // BuildShop then fills that panel. The weapon pack is made the same way.
    ui.ShopPanel = BuildShop(scene, *BackPanel(scene, kShop, "_shop", canvas, ui), ui);
    ui.panelWeaponPack = BuildWeaponPack(scene, *BackPanel(scene, kWeaponPack, "_weapon_pack", canvas, ui));
    // The returned panel must exist and have its attack history set, because both are used below
    // without a null check. BuildGameScene and the phone fitting reach the panel through the `ui`
    // field set here.
    BuildingPanel* basePanel = base::BuildBasePanel(scene, canvas, ui);
    ui.buildingPanel = &basePanel->gameObject();
    ui.tutorialBuilding =
        Hidden(&Localised(Caption(scene, "tutorialBuilding", canvas, "YOUR BASE", {0.8f, 0.3f}), "_your_base")
                    ->gameObject());
    ui.tutorialBonusLevel =
        Hidden(&Localised(Caption(scene, "tutorialBonusLevel", canvas, "TAP TO SPAWN", {0.5f, 0.3f}),
                          "_tap_to_spawn")
                    ->gameObject());
    ui.halloweenGiftPopup = Panel(scene, "halloweenGiftPopup", canvas, true);
    // The raid list shown at login is the base panel's revenge list.
    ui.historyPanel = &basePanel->historyAttack->gameObject();

    GameObject* settings = BackPanel(scene, kSettings, "_settings", canvas, ui);
    auto* controller = settings->AddComponent<SettingsController>();
    // The switches have one pair of pictures between them, and the settings controller holds it by
    // sprite name.
    controller->onSprite = "switch_on";
    controller->offSprite = "switch_off";
    // The switches' captions say on or off (written by the settings); a name stands above each.
    const auto settingSwitch = [&](std::string_view name, std::string_view key, float height) {
        // The height is a share of the settings panel, so 0.6, 0.5 and 0.4 put the two switches
        // and the rating button at even distances. The name caption is anchored to the button's
        // top edge and raised 40 units, clear of the button's own text.
        GameObject* button = Button(scene, name, *settings, {0.5f, height}, {0, 0});
        Localised(Caption(scene, "Name", *button, std::string(name), {0.5f, 1.0f}, {0, 40}), key);
        return button;
    };
    controller->audioButton = settingSwitch("audioButton", "_sound", 0.6f);
    controller->vibrationButton = settingSwitch("vibrationButton", "_vibration", 0.5f);
    controller->rattingButton = Button(scene, "rattingButton", *settings, {0.5f, 0.4f}, {0, 0});
    ui.settingOption = settings;

    // The connection and attack notices have no title or back button. Each is closed by its own
    // button, which is kept in a `ui` field and stays out of the list of back buttons.
    GameObject* connection = Panel(scene, kConnectionPopup, canvas, true);
    Localised(Caption(scene, "Message", *connection, "NO CONNECTION", {0.5f, 0.6f}), "_no_connection");
    ui.closePopupConnectionBtn = Button(scene, "closePopupConnectionBtn", *connection, {0.5f, 0.4f}, {0, 0});
    ui.popupConnection = connection;
    GameObject* attacked = Panel(scene, kAttackNotice, canvas, true);
    Localised(Caption(scene, "Message", *attacked, "YOUR BASE WAS ATTACKED", {0.5f, 0.6f}), "_base_attacked");
    ui.closeNotif = Button(scene, "closeNotif", *attacked, {0.5f, 0.4f}, {0, 0});
    ui.notifAttackPanel = attacked;
}

// ---- Popups: templates whose buttons are bound when the copy is built.

GameObject* PopupFrame(Scene& scene, std::string_view name) {
    // The frame is created without a parent because it is the root of a template copy; the place
    // where it hangs is chosen outside this function.
    GameObject* root = scene.CreateGameObject(std::string(name));
    auto& rect = engine::RectTransform::Of(*root);
    // Anchors at opposite corners with a zero size difference make the popup exactly as large as
    // its parent, whatever the screen size.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    // The dimming layer is the first child, so the captions and buttons added afterwards are drawn
    // over it.
    Stretch(scene, "Background", *root)->AddComponent<engine::Image>()->SetColor(kDim);
    return root;
}

// The button must already have a ButtonController, which is used without a check. The handler
// holds a Ref and not a plain pointer, so a tap that arrives after the popup has been destroyed
// finds null and does nothing.
void BindClose(GameObject& button, BasePopup& popup) {
    button.GetComponent<ButtonController>()->CallFunc = [self = engine::Ref<BasePopup>(&popup)] {
        if (BasePopup* open = self.Get()) open->ClosePopUp();
    };
}

engine::GameObject* BuildRemoveAdsPopup(Scene& scene) {
    GameObject* root = PopupFrame(scene, "PopupBuyADs");
    auto* popup = root->AddComponent<PopupBuyADs>();
    popup->price = Caption(scene, "price", *root, "", {0.5f, 0.55f});
    popup->originalPrice = Caption(scene, "originalPrice", *root, "", {0.5f, 0.5f});
    GameObject* buy = Button(scene, "buyButton", *root, {0.5f, 0.35f}, {0, 0});
    // The handler starts the purchase and does not close the popup itself. It holds the popup
    // through a Ref, for the same reason as BindClose.
    buy->GetComponent<ButtonController>()->CallFunc = [self = engine::Ref<PopupBuyADs>(popup)] {
        if (PopupBuyADs* open = self.Get()) open->Buypack();
    };
    BindClose(*Button(scene, kCloseButton, *root, {0.5f, 0.2f}, {0, 0}), *popup);
    return root;
}

engine::GameObject* BuildRatingPopup(Scene& scene) {
    GameObject* root = PopupFrame(scene, "RattingPanel");
    auto* popup = root->AddComponent<RattingPanel>();
    // The picture positions, the ids and the places in `stars` all follow from the loop index, so
    // a change to the star count has to be checked against each of them.
    for (int i = 0; i < RattingPanel::kStarCount; ++i) {
        // Subtracting 2 centres a row of five: the indices 0 to 4 give the offsets -320, -160, 0,
        // 160 and 320. With another number of stars the row would sit off centre.
        GameObject* star = Rect(scene, "Star" + std::to_string(i + 1), *root, {0.5f, 0.6f},
                                {static_cast<float>(i - 2) * 160.0f, 0.0f}, kIconSize);
        star->AddComponent<engine::Image>()->SetSprite("star_off");
        // Ids count from 1, so they equal the rating a star stands for, while the `stars` array
        // counts from 0: the star with id 5 is at index 4.
        star->AddComponent<StarButton>()->id = i + 1;
        // The lit picture is a hidden child that covers the unlit one. Lighting a star means
        // showing this child, and the picture below stays as it is.
        Picture(*Hidden(Stretch(scene, "Lit", *star)), "star_on");
        popup->stars[static_cast<std::size_t>(i)] = star;
    }
    // The popup receives the button's controller and no handler is set here, so what a submit does
    // is left to the popup.
    popup->submitBtn =
        Button(scene, "submitButton", *root, {0.5f, 0.35f}, {0, 0})->GetComponent<ButtonController>();
    BindClose(*Button(scene, kCloseButton, *root, {0.5f, 0.2f}, {0, 0}), *popup);
    return root;
}

void BuildPopups(Scene& scene, GameObject& canvas, UIController& ui) {
    // Last under the canvas, so popups are drawn, and hit, above every panel.
    GameObject* holder = Stretch(scene, kPopups, canvas);
    // The manager holds templates and not finished popups, so this step creates the holder and
    // nothing inside it. The holder is also the parent given to the manager.
    auto* popups = holder->AddComponent<PopupManager>();
    popups->parent = holder;
    // Each entry pairs an id with the function that builds the popup. The id is taken from the
    // popup's own class, so code that opens it can use the same constant.
    popups->listPopup.push_back(
        {PopupBuyADs::kPopupId, engine::Template("Popups/PopupBuyADs", BuildRemoveAdsPopup)});
    popups->listPopup.push_back(
        {RattingPanel::kPopupId, engine::Template("Popups/RattingPanel", BuildRatingPopup)});
    ui.popupManager = popups;
}

// ---- Fitting to the phone: the banner's background, the splash and the fitter.

engine::RectTransform* RectOf(const engine::Ref<GameObject>& object) {
    // The reference is tested before it is followed, so an unset field or a destroyed object gives
    // null and does not crash.
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

// This overload starts from a component and returns the rectangle of the object it sits on.
// Callers pass `.Get()` to turn a Ref to a component into the plain pointer it takes.
engine::RectTransform* RectOf(engine::Component* component) {
    return component ? component->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

// The rect transform at the name path `path` ("a/b") below the canvas, or null.
engine::RectTransform* RectAt(GameObject& canvas, const std::string& path) {
    engine::Transform* found = canvas.transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

GameObject* BuildBannerBackground(Scene& scene, GameObject& canvas) {
    // Its top anchor is the banner's share of the screen height; the fitter moves it to the top
    // of the screen at the first frame.
    GameObject* banner = Stretch(scene, kBannerBackground, canvas);
    engine::RectTransform::Of(*banner).SetAnchors({0.0f, 0.0f}, {1.0f, kBannerShare});
    // No sprite is named, so the strip is plain opaque black.
    Picture(*banner)->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    return banner;
}

// Drawn over every panel while it is up; it takes no taps, so an early tap still reaches the menu.
GameObject* BuildSplash(Scene& scene, GameObject& canvas) {
    GameObject* splash = Stretch(scene, kSplash, canvas);
    Picture(*splash)->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    GameObject* panel = Stretch(scene, "Panel", *splash);
    Picture(*Rect(scene, "Logo", *panel, {0.5f, 0.6f}, {0, 0}, {500, 500}), "logo");
    Caption(scene, "Dots", *panel, "..", {0.5f, 0.35f});
    // Hidden once its children are in place, so the splash has to be switched on by whoever wants
    // it shown.
    splash->SetActive(false);
    return splash;
}

// Gives the fitter the rectangles it has to move. It runs after the other builders because it
// reads `ui` fields and looks up objects that they create. Anything not found is stored as null
// and the rest is still wired, so a renamed object shows up as a part that is no longer fitted and
// not as a failure here.
void AddPhoneFitting(Scene& scene, GameObject& canvas, UIController& ui) {
    auto* fitter = canvas.AddComponent<UiForAndroid>();
    // The last part of the path must match the name given in BuildUpgradeButtons, since no shared
    // constant ties the two together.
    fitter->groupBtUpdate = RectAt(canvas, std::string(kMenu) + "/GroupBtUpdate");
    fitter->tuttran = RectOf(ui.tutorial);
    fitter->ingameKeys = RectAt(canvas, std::string(kIngame) + "/" + std::string(kIngameKeys));
    fitter->ingameSlidebar = RectOf(ui.processLevelBar);
    fitter->txtlevel = RectOf(ui.levelDisplay);
    fitter->imgCoin = RectAt(canvas, "CoinCounter/imgCoin");
    fitter->diamondText = RectOf(ui.diamondDisplay.Get());
    fitter->posCoin4Ani = RectOf(ui.coinDisplay.Get());
    fitter->btsetting = RectOf(ui.settingButton);
    fitter->engame = RectOf(ui.endgamePanel);
    // The banner background is created here, after the panels and the popup holder, so it is drawn
    // above them.
    fitter->bgbanner = &engine::RectTransform::Of(*BuildBannerBackground(scene, canvas));
    // Each screen with a back button must have been built by now. Entries without a rectangle are
    // skipped, so the fitter's list holds no nulls.
    for (const auto& button : ui.backToMenuButton)
        if (engine::RectTransform* rect = RectOf(button)) fitter->backBtn.emplace_back(rect);
    // The base screen is optional here: without its panel these fields stay unset and the fitting
    // goes on.
    if (auto* base = ui.buildingPanel ? ui.buildingPanel->GetComponent<BuildingPanel>() : nullptr) {
        fitter->playerName = RectOf(base->playerName.Get());
        fitter->targetAttack = RectOf(base->targetAttack.Get());
        fitter->avatar = RectOf(base->avt.Get());
        // An empty list has no front element to read, so it is tested first. The fitter gets the
        // first zoom-out button and no others.
        if (!base->zoomOutBtn.empty()) fitter->zoomOutBtn = RectOf(base->zoomOutBtn.front());
        fitter->pninfo = RectOf(base->towerObjUI.Get());
    }
    // The splash is created last of all and so covers the popups and the banner background as
    // well.
    fitter->splash = BuildSplash(scene, canvas);
}

}  // namespace

// Creates the canvas and runs the builders in turn, each adding objects under it and storing them
// in `ui`. The scope opened here holds back the components' start until the screens are wired,
// even when the caller has no scope of its own.
engine::GameObject* BuildPanels(engine::Scene& scene, UIController& ui, engine::Transform* parent) {
    engine::Scene::ConstructionScope scope(scene);
    GameObject* canvas = scene.CreateGameObject(std::string(kCanvas), parent);
    auto* root = canvas->AddComponent<engine::Canvas>();
    root->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    // A match of 0 scales the canvas by the screen's width. Widths in units therefore stay the
    // same between phones while the height varies, which is why most panels place their parts by
    // shares of the height.
    root->SetMatchWidthOrHeight(0.0f);
    // Called for its effect and not its result: it makes sure that the canvas has a RectTransform
    // before panels are anchored to it.
    engine::RectTransform::Of(*canvas);
    // Drawing order is creation order: what is created later lies on top.
    BuildStartPanel(scene, *canvas, ui);
    // The menu has to precede BuildMenuScreens, which appends to the attack button list that
    // BuildMenu assigns.
    BuildMenu(scene, *canvas, ui);
    BuildHud(scene, *canvas, ui);
    BuildEndgamePanels(scene, *canvas, ui);
    BuildGiftPanels(scene, *canvas, ui);
    BuildMenuScreens(scene, *canvas, ui);
    BuildPopups(scene, *canvas, ui);
    // This must stay the last step, as it reads what the builders above have stored.
    AddPhoneFitting(scene, *canvas, ui);
    return canvas;
}

}  // namespace content::panels
