#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The screen switcher. Only the HUD counters and the menu's upgrade buttons that the player
// economy fills are declared so far; the screens and menu routing replace this declaration.
// Configured scene references; main thread only.
class UIController final : public engine::Component {
public:
    // HUD counters.
    engine::Ref<engine::Text> coinDisplay;
    engine::Ref<engine::Text> diamondDisplay;
    // Buttons that attack another base; the first one shows the attack chances.
    std::vector<engine::Ref<engine::GameObject>> attackOtherPlayerBtn;

    // The menu's upgrade buttons: enabled (carrying a `ButtonController`) and disabled variants,
    // their notification badges and their upgrade effects.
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

    // Shows the player's keys on the HUD's three key icons. Does nothing yet.
    void DisplayCurrentKey() {}

    // The tap-to-play panel (carries a `ButtonController`), the level progress bar (its first child
    // carries the fill image) and the bonus level's spawn button.
    engine::Ref<engine::GameObject> panelStart;
    engine::Ref<engine::GameObject> processLevelBar;
    engine::Ref<engine::GameObject> btnSpawnAlly;
    // While true, taps to play are ignored (the 0.2 s after a level is rebuilt).
    bool isWait4NewPlay = false;

    // Shows the in-game HUD. Does nothing yet.
    void OpenIngameUI() {}
    // Opens the lose panel after the crowd was lost on the track. Does nothing yet.
    void OnGameOver() {}
};
