// The base panel, the tower-info popup and the base screen's controller with its camera.
#include <string>

#include <glm/glm.hpp>

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/HistoryAttack.h"
#include "base/OtherPlayerInfo.h"
#include "base/OtherPlayerObj.h"
#include "base/RandomPlayer.h"
#include "base/ScrollAndPinch.h"
#include "base/TowerInfoUI.h"
#include "content/base/BaseContent.h"
#include "content/scene/UiParts.h"
#include "core/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::base {

namespace {

using engine::GameObject;
using engine::Scene;
using namespace content::ui_parts;

// Shared by a tower button and its disabled copy, so the copy covers the button exactly.
constexpr glm::vec2 kTowerButton{190.0f, 260.0f};
// One key for both ends: RegisterPanelTemplates registers the row under it and BuildHistory loads
// it, so the registration has to run before the panel is built.
constexpr const char* kRevengeRowPath = "Building/RevengeRow";

// Five star places, each with a first and a second star.
GameObject* Stars(Scene& scene, GameObject& parent, glm::vec2 anchor) {
    // The row is 180 wide, which is five places of 36.
    GameObject* stars = Rect(scene, "Stars", parent, anchor, {0, 0}, {180, 36});
    for (int place = 0; place < BuildingPanel::kStarPlaces; ++place) {
        // Subtracting 2 centres five places: place 0 lands at x -72, place 2 at 0 and place 4 at
        // 72. A 32 wide star leaves a gap of 4. Another number of places needs another middle
        // value here and another row width above.
        GameObject* slot = Rect(scene, "Star" + std::to_string(place), *stars, {0.5f, 0.5f},
                                {static_cast<float>(place - 2) * 36.0f, 0.0f}, {32, 32});
        // Both stars fill the same slot and start hidden, so a new row shows no stars until other
        // code turns some on.
        Picture(*Hidden(Stretch(scene, "First", *slot)), "star_first");
        Picture(*Hidden(Stretch(scene, "Second", *slot)), "star_second");
    }
    return stars;
}

// A tower button: icon, next icon, label, cost and stars; its disabled copy lies over it and lets
// taps through.
void TowerButton(Scene& scene, GameObject& group, std::string_view name, float x,
                 BuildingPanel::ObjectRef& button, BuildingPanel::ObjectRef& disabled) {
    // Writes its two results through the reference parameters, which are fields of the panel. The
    // button is left active and the copy hidden, so a fresh group shows the buttons as available.
    GameObject* on = Rect(scene, name, group, {0.5f, 0.5f}, {x, 0.0f}, kTowerButton);
    on->AddComponent<engine::Image>()->SetSprite("building_upgrade");
    on->AddComponent<ButtonController>();
    // The children are made in the order Icon, IconNext, Label, Cost, Stars. Both icons get no
    // sprite name here, because they depend on the tower's state.
    Picture(*Rect(scene, "Icon", *on, {0.3f, 0.7f}, {0, 0}, {80, 80}));
    Picture(*Rect(scene, "IconNext", *on, {0.7f, 0.7f}, {0, 0}, {80, 80}));
    Caption(scene, "Label", *on, "BUILD UP", {0.5f, 0.35f});
    Caption(scene, "Cost", *on, "0", {0.5f, 0.15f});
    Stars(scene, *on, {0.5f, 0.95f});
    GameObject* off =
        Rect(scene, std::string(name) + "Disable", group, {0.5f, 0.5f}, {x, 0.0f}, kTowerButton);
    // The copy gets a picture and captions but no ButtonController, so it cannot act as a button
    // itself. Its children are just Label and Cost, so child positions differ from those of the
    // real button.
    Picture(*off, "building_upgrade_disabled");
    Caption(scene, "Label", *off, "FREE", {0.5f, 0.35f});
    Caption(scene, "Cost", *off, "", {0.5f, 0.15f});
    button = on;
    disabled = Hidden(off);
}

// Makes a hidden greyed cover for a button. Callers pass the anchor, position and size of the
// button it belongs to, and must change both together. It has no ButtonController, and its Cost
// caption starts empty.
GameObject* Overlay(Scene& scene, std::string_view name, GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
    GameObject* overlay = Rect(scene, name, parent, anchor, position, size);
    Picture(*overlay, "ui_button_disabled");
    Caption(scene, "Cost", *overlay, "", {0.5f, 0.2f});
    return Hidden(overlay);
}

// The bar of group buttons: 0 opens the upgrade group (child 1 its marker, child 3 the hint shown
// near a tower), 1 searches an opponent (child 1 its marker), 2 opens the revenge list, 3 the
// caption shown near a tower.
GameObject* BuildBar(Scene& scene, GameObject& parent, BuildingPanel& panel) {
    GameObject* bar = Rect(scene, "openGrControl", parent, {0.5f, 0.08f}, {0, 0}, {900, 160});
    // Assembled by hand to fix the order of its children: Icon 0, Marker 1, Label 2, TowerHint 3.
    // A child inserted earlier would shift the marker and the hint away from their expected
    // places.
    GameObject* open = Rect(scene, "openListBuilding", *bar, {0.5f, 0.5f}, {-300, 0}, kButtonSize);
    open->AddComponent<engine::Image>()->SetSprite("ui_button");
    open->AddComponent<ButtonController>();
    Picture(*Rect(scene, "Icon", *open, {0.2f, 0.5f}, {0, 0}, {60, 60}));
    Picture(*Hidden(Rect(scene, "Marker", *open, {1.0f, 1.0f}, {-10, -10}, {40, 40})), "ui_badge");
    Caption(scene, "Label", *open, "BUILD");
    // Caption returns the text component, while Hidden works on the object, hence the step through
    // gameObject(). The anchor 1.4 puts the hint above the button's own rectangle.
    Hidden(&Caption(scene, "TowerHint", *open, "TAP A TOWER", {0.5f, 1.4f})->gameObject());
    // Follows the same child order as the button before it, so its marker is child 1 too.
    GameObject* attack = Rect(scene, "attackBtn", *bar, {0.5f, 0.5f}, {0, 0}, kButtonSize);
    attack->AddComponent<engine::Image>()->SetSprite("ui_button");
    attack->AddComponent<ButtonController>();
    Picture(*Rect(scene, "Icon", *attack, {0.2f, 0.5f}, {0, 0}, {60, 60}));
    Picture(*Hidden(Rect(scene, "Marker", *attack, {1.0f, 1.0f}, {-10, -10}, {40, 40})), "ui_badge");
    Caption(scene, "Label", *attack, "ATTACK");
    GameObject* history = Button(scene, "openHistory", *bar, {0.5f, 0.5f}, {300, 0});
    // Made last so that it becomes child 3 of the bar, after the three buttons.
    Hidden(&Caption(scene, "towerCaption", *bar, "TOWER", {0.5f, 1.2f})->gameObject());
    panel.openListBuilding = {open};
    panel.attackBtn = {attack};
    panel.openHistory = history;
    panel.openGrControl = bar;
    return bar;
}

// Builds the upgrade view, hidden as a whole, and stores its buttons, covers and texts in the
// panel. The five tower buttons sit 200 apart from x -400 to 400; at 190 wide they leave gaps of
// 10 and span -495 to 495, inside the group's width of 1000.
void BuildUpgradeGroup(Scene& scene, GameObject& parent, BuildingPanel& panel) {
    GameObject* group =
        Hidden(Rect(scene, "grBuildingUpgradeBtn", parent, {0.5f, 0.2f}, {0, 0}, {1000, 700}));
    TowerButton(scene, *group, "upgradeMainTowerBtn", -400, panel.upgradeMainTowerBtn,
                panel.upgradeMainTowerBtnDisable);
    TowerButton(scene, *group, "upgradeWarriorTowerBtn", -200, panel.upgradeWarriorTowerBtn,
                panel.upgradeWarriorTowerBtnDisable);
    TowerButton(scene, *group, "upgradeHeroTowerBtn", 0, panel.upgradeHeroTowerBtn,
                panel.upgradeHeroTowerBtnDisable);
    TowerButton(scene, *group, "upgradeDefendTower1Btn", 200, panel.upgradeDefendTower1Btn,
                panel.upgradeDefendTower1BtnDisable);
    TowerButton(scene, *group, "upgradeDefendTower2Btn", 400, panel.upgradeDefendTower2Btn,
                panel.upgradeDefendTower2BtnDisable);
    // Shared by the purchase buttons and their covers, which keeps them the same size.
    const glm::vec2 buy{260.0f, 110.0f};
    GameObject* attack = Button(scene, "buyWarriorAttackBtn", *group, {0.5f, 0.1f}, {-200, 0}, buy);
    Caption(scene, "Cost", *attack, "0", {0.5f, 0.2f});
    // Lies at the same place as the first attack button and starts hidden, so the two do not show
    // together at the start.
    GameObject* attackOther =
        Hidden(Button(scene, "buyWarriorAttackBtn2", *group, {0.5f, 0.1f}, {-200, 0}, buy));
    Caption(scene, "Cost", *attackOther, "0", {0.5f, 0.2f});
    // One cover serves both attack buttons, since they share one place.
    panel.buyWarriorAttackBtnDisable =
        Overlay(scene, "buyWarriorAttackBtnDisable", *group, {0.5f, 0.1f}, {-200, 0}, buy);
    GameObject* defend = Button(scene, "buyWarriorDefendBtn", *group, {0.5f, 0.1f}, {200, 0}, buy);
    Caption(scene, "Cost", *defend, "0", {0.5f, 0.2f});
    panel.buyWarriorDefendDisable =
        Overlay(scene, "buyWarriorDefendDisable", *group, {0.5f, 0.1f}, {200, 0}, buy);
    // Index 0 is the button that starts visible and index 1 the hidden alternative.
    panel.buyWarriorAttackBtn = {attack, attackOther};
    panel.buyWarriorDefendBtn = defend;
    // These counters share the x offsets of the purchase buttons. The anchor is 0.1 of the group's
    // height of 700 higher, so they sit 70 units above the button centres.
    panel.allyAtkText = Caption(scene, "allyAtkText", *group, "5/5", {0.5f, 0.2f}, {-200, 0});
    panel.allyDefText = Caption(scene, "allyDefText", *group, "5/5", {0.5f, 0.2f}, {200, 0});
    panel.closeBtn = Button(scene, "closeBtn", *group, {1.0f, 1.0f}, {-60, -60}, kIconSize);
    panel.grBuildingUpgradeBtn = group;
}

// One row of the popup: unit icon, tower icon and the damage, hit-point and amount texts (the
// amount text's parent is its frame).
GameObject* PopupRow(Scene& scene, GameObject& popup, std::string_view name, float y,
                     engine::Ref<engine::Image>& unit, engine::Ref<engine::Image>& tower,
                     engine::Ref<engine::Text>& damage, engine::Ref<engine::Text>& hp,
                     engine::Ref<engine::Text>& amount) {
    // Makes a row and hands its parts back through the reference parameters, so the same layout
    // can fill the current, next and max fields of the popup. The parts stand at 0.1, 0.3, 0.5,
    // 0.7 and 0.9 of the width, which is x 80, 240, 400, 560 and 720 in a row of 800.
    GameObject* row = Rect(scene, name, popup, {0.5f, 0.5f}, {0, y}, {800, 150});
    unit = Picture(*Rect(scene, "unitIcon", *row, {0.1f, 0.5f}, {0, 0}, {100, 100}));
    tower = Picture(*Rect(scene, "towerIcon", *row, {0.3f, 0.5f}, {0, 0}, {100, 100}));
    damage = Caption(scene, "damage", *row, "0", {0.5f, 0.5f});
    hp = Caption(scene, "hp", *row, "0", {0.7f, 0.5f});
    GameObject* frame = Rect(scene, "amountFrame", *row, {0.9f, 0.5f}, {0, 0}, {120, 100});
    Picture(*frame);
    amount = Caption(scene, "amount", *frame, "0");
    return row;
}

// Builds the hidden tower popup and wires its component. It hangs directly under the panel's root,
// so it does not depend on the main group being visible.
TowerInfoUI* BuildTowerPopup(Scene& scene, GameObject& parent) {
    GameObject* root = Hidden(Rect(scene, "towerObjUI", parent, {0.5f, 0.3f}, {0, 0}, {900, 600}));
    Picture(*root, "ui_popup");
    // Added before the rows, because PopupRow writes straight into this component's fields.
    auto* popup = root->AddComponent<TowerInfoUI>();
    popup->current = PopupRow(scene, *root, "current", 150, popup->currentIcon, popup->currentIconTower,
                              popup->currentDamageTxt, popup->currentHpTxt, popup->currentAmountTxt);
    popup->next = PopupRow(scene, *root, "next", 0, popup->nextIcon, popup->nextIconTower,
                           popup->nextDamageTxt, popup->nextHpTxt, popup->nextAmountTxt);
    // At y 75 this row covers 0 to 150, which overlaps the current row (75 to 225) and the next
    // row (-75 to 75). It therefore starts hidden and has to replace those two, not join them.
    popup->max = Hidden(PopupRow(scene, *root, "max", 75, popup->maxIcon, popup->maxIconTower,
                                 popup->maxDamageTxt, popup->maxHpTxt, popup->maxAmountText));
    popup->levelStar = Stars(scene, *root, {0.5f, 0.95f});
    GameObject* upgrade = Button(scene, "towerUpgradeBtn", *root, {0.5f, 0.1f}, {0, 0});
    Caption(scene, "Cost", *upgrade, "0", {0.5f, 0.2f});
    // This field takes the ButtonController, unlike the panel's button fields, which take the
    // object.
    popup->upgradeBtn = upgrade->GetComponent<ButtonController>();
    popup->upgradeBtnDisable =
        Overlay(scene, "towerUpgradeBtnDisable", *root, {0.5f, 0.1f}, {0, 0}, kButtonSize);
    // Overlay has already added the Cost caption as child 0, so this icon becomes child 1 and the
    // label child 2.
    Picture(*Rect(scene, "Icon", *popup->upgradeBtnDisable, {0.2f, 0.5f}, {0, 0}, {60, 60}));
    Caption(scene, "Label", *popup->upgradeBtnDisable, "BUILD UP");
    // The position in the list tells the sprites apart: 0 is the warrior and 1 the hero.
    popup->iconAlly = {"unit_warrior", "unit_hero"};
    popup->icon = {"frame_amount"};
    return popup;
}

// Makes five captions at one and the same place, so just one may be active at a time. The number
// of texts and the loop limit of 5 must change together.
void BuildTutorial(Scene& scene, GameObject& parent, BuildingPanel& panel) {
    GameObject* tutorial = Hidden(Stretch(scene, "tutorialBase", parent));
    const char* steps[] = {"OPEN THE BUILD LIST", "BUILD YOUR MAIN TOWER", "YOUR TOWERS", "BUY WARRIORS",
                           "ATTACK OTHER BASES"};
    for (int step = 0; step < 5; ++step) {
        GameObject* child =
            &Caption(scene, "Step" + std::to_string(step), *tutorial, steps[step], {0.5f, 0.45f})
                 ->gameObject();
        // The third step also carries two hidden arrows. They are its children, so they can show
        // only while that step is active.
        if (step == 2)
            for (int hint = 0; hint < 2; ++hint)
                Hidden(
                    &Caption(scene, "Hint" + std::to_string(hint), *child, "^", {0.5f, -1.0f})->gameObject());
        // Step 0 is ready from the start, so activating the hidden tutorial object shows "OPEN THE
        // BUILD LIST" first.
        child->SetActive(step == 0);
    }
    panel.tutorial = tutorial;
}

// One slot of the picker: spinner, avatar, highlight, name and power.
GameObject* PickerSlot(Scene& scene, GameObject& holder, int index) {
    // Turns the index into a 3 by 3 grid filled row by row from the upper left. Index 0 gives
    // (-260, 300), index 5 gives (260, 0) and index 8 gives (260, -300). Slots of 240 by 280 leave
    // gaps of 20 both ways.
    const float x = static_cast<float>(index % 3 - 1) * 260.0f;
    const float y = static_cast<float>(1 - index / 3) * 300.0f;
    GameObject* slot = Rect(scene, "Slot" + std::to_string(index), holder, {0.5f, 0.5f}, {x, y}, {240, 280});
    auto* obj = slot->AddComponent<OtherPlayerObj>();
    // Larger than the slot by 5 units on each side, so the highlight sticks out around it and
    // still stays clear of the neighbours.
    obj->selectImage = Hidden(Rect(scene, "selectImage", *slot, {0.5f, 0.5f}, {0, 0}, {250, 290}));
    Picture(*obj->selectImage, "slot_highlight");
    // Left active, so a new slot shows its spinner. The spinner shares its centre with the avatar,
    // which has no sprite name yet.
    obj->loading = Rect(scene, "loading", *slot, {0.5f, 0.6f}, {0, 0}, {80, 80});
    Picture(*obj->loading, "spinner");
    obj->avatar = Picture(*Rect(scene, "avatar", *slot, {0.5f, 0.6f}, {0, 0}, {140, 140}));
    obj->namePlayer = Caption(scene, "namePlayer", *slot, "", {0.5f, 0.2f});
    obj->powerPlayer = Caption(scene, "powerPlayer", *slot, "", {0.5f, 0.08f});
    return slot;
}

// The opponent picker: nine slots, the start button (child 1 its hint), the card and Fight.
void BuildPicker(Scene& scene, GameObject& root, BuildingPanel& panel) {
    GameObject* picker = Panel(scene, "randomPlayerPanel", root, true);
    auto* random = picker->AddComponent<RandomPlayer>();
    // The link goes both ways: the picker keeps the panel here, and the panel stores the picker's
    // object at the end.
    random->buildingPanel = &panel;
    GameObject* holder = Rect(scene, "parentT", *picker, {0.5f, 0.6f}, {0, 0}, {800, 900});
    for (int i = 0; i < RandomPlayer::kSlotCount; ++i)
        PickerSlot(scene, *holder, i);
    // The slots are not stored singly. They are reached through this holder, where the child index
    // equals the slot index.
    random->parentT = holder;
    // Built without the Button helper, with Label as child 0 and Hint as child 1. The button and
    // its hint are hidden separately, so showing the button alone does not reveal the hint.
    GameObject* start = Rect(scene, "startBtn", *picker, {0.5f, 0.15f}, {0, 0}, {300, 120});
    start->AddComponent<engine::Image>()->SetSprite("ui_button");
    start->AddComponent<ButtonController>();
    Caption(scene, "Label", *start, "START");
    Hidden(&Caption(scene, "Hint", *start, "TAP TO FIND AN OPPONENT", {0.5f, 1.5f})->gameObject());
    random->startBtn = Hidden(start);
    // Holds the opponent's details and the Fight button, so hiding the card takes the button away
    // as well.
    GameObject* card = Hidden(Rect(scene, "opponentPanel", *picker, {0.5f, 0.5f}, {0, 0}, {700, 900}));
    Picture(*card, "opponent_card");
    random->playerName = Caption(scene, "playerName", *card, "", {0.5f, 0.85f});
    random->power = Caption(scene, "power", *card, "", {0.5f, 0.7f});
    random->world = Caption(scene, "world", *card, "", {0.5f, 0.6f});
    random->atk = Caption(scene, "atk", *card, "", {0.5f, 0.5f});
    random->hp = Caption(scene, "hp", *card, "", {0.5f, 0.4f});
    random->avatar = Picture(*Rect(scene, "avatar", *card, {0.3f, 0.85f}, {0, 0}, {120, 120}));
    random->flag = Picture(*Rect(scene, "flag", *card, {0.7f, 0.85f}, {0, 0}, {90, 60}));
    random->fightBtn = Button(scene, "fightBtn", *card, {0.5f, 0.15f}, {0, 0});
    random->opponentPanel = card;
    panel.randomPlayerPanel = picker;
}

// Builds the connection notice, the world-complete notice, the battle result and the opponent
// picker under the panel's root, outside the main group. Hiding the main group therefore leaves
// them usable.
void BuildPopups(Scene& scene, GameObject& root, BuildingPanel& panel) {
    GameObject* connection = Panel(scene, "popupConnectionBase", root, true);
    Caption(scene, "Message", *connection, "NO CONNECTION", {0.5f, 0.6f});
    panel.closePopupConnection = Button(scene, "closePopupConnection", *connection, {0.5f, 0.4f}, {0, 0});
    panel.popupConnection = connection;

    GameObject* complete = Panel(scene, "completePanel", root, true);
    Caption(scene, "Message", *complete, "WORLD COMPLETE", {0.5f, 0.6f});
    panel.completeBtn = Button(scene, "completeBtn", *complete, {0.5f, 0.4f}, {0, 0});
    panel.completePanel = complete;

    // The result panel's children in order: 0 and 1 the win's glow and coin icon, 2 the
    // background, 3 to 5 the texts, 6 the doubled reward, 7 the way back, 8 the double-reward ad.
    GameObject* result = Panel(scene, "endBattlePanel", root, false);
    // Black at an alpha of 0.6, so the scene stays visible but dimmed behind the result.
    result->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    Picture(*Rect(scene, "winGlow", *result, {0.5f, 0.7f}, {0, 0}, {700, 700}), "win_glow");
    Picture(*Rect(scene, "coinIcon", *result, {0.35f, 0.5f}, {0, 0}, {80, 80}), "coin");
    // Gets no sprite name here, because the background depends on the outcome; the two candidates
    // are stored in `endgame` below.
    panel.bgWin = Picture(*Stretch(scene, "bgWin", *result));
    panel.textResult = Caption(scene, "textResult", *result, "", {0.5f, 0.7f});
    panel.allyLost = Caption(scene, "allyLost", *result, "", {0.5f, 0.6f});
    panel.textCoin = Caption(scene, "textCoin", *result, "", {0.5f, 0.5f});
    // Hidden, not left out, so that it keeps index 6 and the buttons after it keep 7 and 8.
    GameObject* doubled = Hidden(Rect(scene, "doubleReward", *result, {0.5f, 0.45f}, {0, 0}, {400, 80}));
    Caption(scene, "Amount", *doubled, "0", {0.5f, 0.5f});
    panel.backToMainBase = Button(scene, "backToMainBase", *result, {0.5f, 0.2f}, {0, 0});
    panel.watchAdToGetReward = Button(scene, "watchAdToGetReward", *result, {0.5f, 0.35f}, {0, 0});
    // A child of the ad button and not of the result panel, so it adds no index to the panel's
    // list. The button field must be assigned first, since it is dereferenced here.
    panel.textCoinBtnAd = Caption(scene, "textCoinBtnAd", *panel.watchAdToGetReward, "", {0.5f, 0.2f});
    panel.endBattlePanel = result;
    // Index 0 is the winning background and index 1 the losing one.
    panel.endgame = {"bg_win", "bg_lose"};

    BuildPicker(scene, root, panel);
}

// The revenge list, on the canvas itself so the menu can show it too (the raids found at login);
// there its back button returns to the menu, in the base its close button to the base.
void BuildHistory(Scene& scene, GameObject& canvas, BuildingPanel& panel, UIController& ui) {
    GameObject* history = Panel(scene, "historyPanel", canvas, true);
    // Appended after the base panel's own back button, which BuildBasePanel adds before it calls
    // this method. Both use the same anchor and offset, so the button does not jump between the
    // two screens.
    ui.backToMenuButton.emplace_back(Button(scene, "backToMenuButton", *history, {0.0f, 1.0f}, {170, -300}));
    auto* list = history->AddComponent<HistoryAttack>();
    // Starts empty, as no rows are created while the panel is built.
    list->contentHolder = Rect(scene, "contentHolder", *history, {0.5f, 0.6f}, {0, 0}, {800, 900});
    list->rowTemplate = engine::TemplateRegistry::Load(kRevengeRowPath);
    list->noChanceAtk =
        Hidden(&Caption(scene, "noChanceAtk", *history, "NO ATTACK CHANCE LEFT", {0.5f, 0.2f})->gameObject());
    // Stores the list component, not the panel's object; the object is reached through it.
    panel.historyAttack = list;
    panel.closeHistory = Button(scene, "closeHistory", *history, {0.5f, 0.1f}, {0, 0});
}

// One row of the revenge list: avatar, flag, name and the Revenge button.
GameObject* BuildRevengeRow(Scene& scene) {
    // Created without a parent because it serves as a template. Rect needs a parent, so the size
    // is set by hand; 780 fits the 800 wide holder in the revenge list.
    GameObject* row = scene.CreateGameObject("OtherPlayerInfo");
    auto& rect = engine::RectTransform::Of(*row);
    rect.SetSizeDelta({780, 120});
    auto* info = row->AddComponent<OtherPlayerInfo>();
    info->icon = Picture(*Rect(scene, "icon", *row, {0.1f, 0.5f}, {0, 0}, {100, 100}));
    info->flag = Picture(*Rect(scene, "flag", *row, {0.25f, 0.5f}, {0, 0}, {60, 40}));
    info->namePlayer = Caption(scene, "namePlayer", *row, "", {0.5f, 0.5f});
    info->revengeBtn = Button(scene, "revengeBtn", *row, {0.85f, 0.5f}, {0, 0});
    return row;
}

}  // namespace

// Hands over the builder function under its path without calling it here. It must run before
// BuildBasePanel, whose revenge list loads this path.
void RegisterPanelTemplates() {
    engine::TemplateRegistry::Register(kRevengeRowPath, BuildRevengeRow);
}

// Creates the panel component first, since the builders called below write their objects into its
// fields. The main group, the popups and the tutorial go under the root, and the revenge list
// under the canvas.
BuildingPanel* BuildBasePanel(Scene& scene, GameObject& canvas, UIController& ui) {
    GameObject* root = Panel(scene, kBasePanel, canvas, false);
    auto* panel = root->AddComponent<BuildingPanel>();
    GameObject* back = Button(scene, "backToMenuButton", *root, {0.0f, 1.0f}, {170, -300});
    // The same button is known to two owners: the UI controller's list of back buttons and the
    // panel's own field.
    ui.backToMenuButton.emplace_back(back);
    panel->backToMenuBtn = back;
    // Holds what belongs to the normal base view: name card, avatar, captions, button bar and
    // upgrade group. Hiding it hides them together, while the zoom-out buttons, tower popup,
    // tutorial and other popups under the root are unaffected.
    GameObject* main = Stretch(scene, "groupDiplayMainBase", *root);
    panel->groupDiplayMainBase = main;
    GameObject* card = Rect(scene, "playerCard", *main, {0.5f, 1.0f}, {0, -300}, {500, 120});
    auto* name = card->AddComponent<engine::InputField>();
    name->SetCharacterLimit(16);
    // The caption is a child of the card and displays what the input field holds, so it starts
    // empty.
    name->SetTextComponent(Caption(scene, "playerName", *card, ""));
    panel->playerName = name;
    // Sits left of the name card: the card reaches 250 units from the centre and the avatar's
    // right edge is at 260, leaving a gap of 10.
    panel->avt = Picture(*Hidden(Rect(scene, "avatar", *main, {0.5f, 1.0f}, {-320, -300}, {120, 120})));
    // The index equals the number in the sprite name, so the order must be kept.
    panel->avts = {"avatar_0", "avatar_1", "avatar_2", "avatar_3", "avatar_4",
                   "avatar_5", "avatar_6", "avatar_7", "avatar_8"};
    panel->chanceAttack = Caption(scene, "chanceAttack", *main, "0", {0.5f, 0.16f});
    panel->targetAttack = Caption(scene, "targetAttack", *main, "", {0.5f, 0.8f});
    // Hidden in a separate step because the field needs the text component, while Hidden returns
    // the object.
    panel->targetAttack->gameObject().SetActive(false);
    BuildBar(scene, *main, *panel);
    // Two places for the same action, upper right and bottom centre. Both are under the root, so
    // they can be shown while the main group is hidden.
    panel->zoomOutBtn = {Hidden(Button(scene, "zoomOutBtn", *root, {1.0f, 1.0f}, {-100, -300}, kIconSize)),
                         Hidden(Button(scene, "zoomOutBtn2", *root, {0.5f, 0.05f}, {0, 0}, kIconSize))};
    BuildUpgradeGroup(scene, *main, *panel);
    panel->towerObjUI = BuildTowerPopup(scene, *root);
    BuildTutorial(scene, *root, *panel);
    BuildPopups(scene, *root, *panel);
    // Given the canvas and not the root, so the list can be shown while the base panel is hidden.
    BuildHistory(scene, canvas, *panel, ui);
    return panel;
}

// Creates the objects behind the base screen and connects them with `panel`. The character and
// fighter templates are loaded by path here, so RegisterBaseTemplates has to run first.
BuildingSystem* CreateBuildingSystem(Scene& scene, BuildingPanel* panel) {
    GameObject* root = scene.CreateGameObject("BuildingSystem");
    // Moves the root to the base's place; the completion effect and the conquest object are its
    // children and move with it.
    root->transform().SetPosition({kBaseX, 0.0f, 0.0f});
    auto* system = root->AddComponent<BuildingSystem>();
    system->buildingPanel = panel;
    system->allyChar = engine::TemplateRegistry::Load("Building/AllyChar");
    system->heroChar = engine::TemplateRegistry::Load("Building/HeroChar");
    system->materialFlag = engine::MaterialLibrary::Shared("FlagPlayer");
    system->completeFX = Hidden(scene.CreateGameObject("completeFX", &root->transform()));

    // Starts inactive, and its component is still wired completely below, so it is ready when the
    // battle object is switched on.
    GameObject* battle = Hidden(scene.CreateGameObject("ConquerSystem", &root->transform()));
    auto* conquest = battle->AddComponent<ConquerSystemController>();
    conquest->allyPrefab = engine::TemplateRegistry::Load("Building/Fighter/Ally");
    conquest->heroPrefab = engine::TemplateRegistry::Load("Building/Fighter/Hero");
    conquest->enemyPrefab = engine::TemplateRegistry::Load("Building/Fighter/Enemy");
    conquest->otherHeroPrefab = engine::TemplateRegistry::Load("Building/Fighter/OtherHero");
    system->conquerSystem = conquest;

    // A separate object, not a child of the root, so its position has to include kBaseX itself. It
    // stands 40 above and 40 behind the base's origin.
    GameObject* camera = scene.CreateGameObject("BuildingCamera");
    camera->transform().SetPosition({kBaseX, 40.0f, -40.0f});
    // Set before ScrollAndPinch is added, because that component takes its overview pose from the
    // transform in Awake.
    camera->transform().SetEulerAngles({ScrollAndPinch::kOverviewPitch, 0.0f, 0.0f});
    camera->AddComponent<engine::Camera>();
    // Created as the camera's first child, the same place the cloud overlay has under the menu
    // camera. Keep it ahead of other children.
    GameObject* clouds = scene.CreateGameObject("Clouds", &camera->transform());
    AddMenuClouds(*clouds);
    // The battle and the base view share this one camera, so a change to its pose affects both.
    conquest->mainCam = camera;
    auto* scroll = camera->AddComponent<ScrollAndPinch>();
    scroll->mainCam = camera;
    // A bit mask, not a layer number: 1 shifted left by 24 is 16777216, which selects the towers'
    // picking layer and no other.
    scroll->layer = 1u << kBuildingLayer;
    scroll->offSet = {0.0f, 14.0f, -20.0f};
    system->scroll = scroll;
    // Awake at creation takes the overview pose; the menu hides the camera at the first frame.
    return system;
}

}  // namespace content::base
