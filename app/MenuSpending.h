#pragma once

#include "content/scene/GameScene.h"
#include "engine/core/Ref.h"

class ItemWeaponShop;
class ShopWeaponPanel;

namespace engine {
class GameObject;
class Scene;
class ScriptedFinger;
}  // namespace engine

namespace app {

// What the autoplay buys in the menu between two levels, through the menu's own buttons: the
// upgrades (attack, defence, coin harvest, and the free level a video offers when the coins run
// short, waiting up to 30 s for the pause between two rewarded ads) and, from kWeaponShopLevel on, the weapon
// shop's strongest coin weapon above the held one, or one video towards a weapon that videos unlock. Main
// thread only.
class MenuSpending final {
public:
    MenuSpending(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger);

    // At each return to the menu after a level: the visit's taps and video start afresh.
    void NewVisit();
    // Buys one thing (a weapon first, then an upgrade) with a tap; true when the finger was used.
    // `frame` is the autoplay's frame count, which bounds the wait for a weapon video.
    [[nodiscard]] bool Spend(int frame);
    // True while a weapon video of this menu visit has not paid yet (at most kWeaponAdFrames).
    [[nodiscard]] bool WaitingForWeaponAd(int frame) const;

    // The first levels' coins go to the upgrades they teach; weapons are looked at from this level
    // on, the one from which the menu offers attacks too.
    static constexpr int kWeaponShopLevel = 5;

private:
    // Taps the enabled upgrade buttons (a few per visit); true when it tapped one, or while it waits
    // for a free upgrade's video to be able to show.
    [[nodiscard]] bool BuyUpgrades(int frame);
    // Buys and holds the weapon shop's strongest coin weapon above the held one that the coins cover
    // (as the shop's own card does on its press); true when it bought one.
    [[nodiscard]] bool BuyBetterWeapon(int frame);
    // Watches one video towards the strongest video weapon above `heldDamage`; true when it did.
    [[nodiscard]] bool WatchWeaponAd(ShopWeaponPanel& strip, int heldDamage, int frame);
    // Taps the first of the buttons that is shown; true when it tapped one.
    [[nodiscard]] bool TapFirstShown(
        std::initializer_list<std::pair<const engine::Ref<engine::GameObject>*, const char*>> buttons);
    [[nodiscard]] bool MenuOpen() const;

    engine::Scene& scene;
    content::GameScene game;
    engine::ScriptedFinger& finger;
    // Upgrade taps in this menu visit.
    int upgradeTaps = 0;
    static constexpr int kUpgradeTapsPerMenu = 40;
    // The coin harvest's level counts this much against attack's and defence's when choosing.
    static constexpr float kCoinHarvestWeight = 0.6f;
    // The frame up to which this visit waits for the free upgrade's video (-1: not waiting yet).
    int videoWaitUntil = -1;
    static constexpr int kVideoWaitFrames = 40 * 30;
    bool weaponAdTaken = false;
    engine::Ref<ItemWeaponShop> weaponAdCard;
    int weaponAdsBefore = 0;
    int weaponAdUntil = 0;
    static constexpr int kWeaponAdFrames = 40 * 8;
};

}  // namespace app
