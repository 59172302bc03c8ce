#include "app/MenuSpending.h"

#include <utility>

#include "app/RewardAnswers.h"
#include "core/ItemWeaponShop.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/ShopWeaponPanel.h"
#include "core/UIController.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace app {

namespace {

using kalvo::sdk::PlayerPrefsUtil;

bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

MenuSpending::MenuSpending(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger)
    : scene(scene), game(std::move(game)), finger(finger) {}

void MenuSpending::NewVisit() {
    upgradeTaps = 0;
    weaponAdTaken = false;
    videoWaitUntil = -1;
}

bool MenuSpending::Spend(int frame) {
    return BuyBetterWeapon(frame) || BuyUpgrades(frame);
}

bool MenuSpending::MenuOpen() const {
    const UIController* ui = game.ui.Get();
    return ui && Active(ui->panelStart) && !ui->isWait4NewPlay;
}

bool MenuSpending::TapFirstShown(
    std::initializer_list<std::pair<const engine::Ref<engine::GameObject>*, const char*>> buttons) {
    for (const auto& [button, name] : buttons)
        if (Active(*button)) {
            finger.TapElement(name);
            return true;
        }
    return false;
}

bool MenuSpending::BuyUpgrades(int frame) {
    const UIController* ui = game.ui.Get();
    const PlayerStats* stats = game.stats.Get();
    if (!stats || !MenuOpen() || upgradeTaps >= kUpgradeTapsPerMenu) return false;
    // The stat furthest behind comes first. Attack and defence go up together; the coin harvest,
    // which pays at every level's end, is kept ahead of them.
    struct Choice {
        const engine::Ref<engine::GameObject>& button;
        const char* name;
        const Stats& stat;
        float weight;
    };
    const Choice choices[] = {
        {ui->upgradeATKbutton, "upgradeATKbutton", stats->playerATK, 1.0f},
        {ui->upgradeDEFbutton, "upgradeDEFbutton", stats->playerDEF, 1.0f},
        {ui->upgradeCoinHavest, "upgradeCoinHavest", stats->playerCoinHavest, kCoinHarvestWeight}};
    const Choice* next = &choices[0];
    for (const Choice& choice : choices)
        if (static_cast<float>(choice.stat.level) * choice.weight <
            static_cast<float>(next->stat.level) * next->weight)
            next = &choice;
    bool tapped = false;
    if (stats->currentCoins >= next->stat.goldRequire) {
        tapped = TapFirstShown({{&next->button, next->name}});
    } else if (stats->canWatchVideoToUpgrade) {
        // Short of coins: the last stat bought offers a free level for a video, once the pause since
        // the last rewarded ad (the result panel's, most often) lets one show.
        if (videoWaitUntil < 0) videoWaitUntil = frame + kVideoWaitFrames;
        if (RewardedAdPaused() && frame < videoWaitUntil) return true;
        tapped = TapFirstShown({{&ui->upgradeATKbutton, "upgradeATKbutton"},
                                {&ui->upgradeDEFbutton, "upgradeDEFbutton"},
                                {&ui->upgradeCoinHavest, "upgradeCoinHavest"}});
    }
    if (!tapped) {
        upgradeTaps = kUpgradeTapsPerMenu;  // saving up for the next one
        return false;
    }
    ++upgradeTaps;
    return true;
}

bool MenuSpending::BuyBetterWeapon(int frame) {
    const PlayerStats* stats = game.stats.Get();
    if (!stats || !MenuOpen() || PlayerPrefsUtil::Level.Get() < kWeaponShopLevel) return false;
    auto* strip = scene.FindObjectOfType<ShopWeaponPanel>(true);
    if (!strip) return false;
    // The weapon shop's card with the most damage above the held weapon's that the coins buy.
    ItemWeaponShop* best = nullptr;
    int bestDamage = stats->currentGunInfo.damage;
    for (ItemWeaponShop* card : strip->Cards()) {
        const WeaponInfo* weapon = card->Weapon();
        if (!weapon || card->isUnlocked || card->unlockType != UnlockType::COIN || card->coinPrice <= 0 ||
            card->coinPrice > stats->currentCoins || weapon->damage <= bestDamage)
            continue;
        best = card;
        bestDamage = weapon->damage;
    }
    if (!best) return WatchWeaponAd(*strip, bestDamage, frame);
    engine::Log::Debug(
        engine::Format("autoplay: buys the {0} for {1} coins", best->WeaponName(), best->coinPrice));
    best->CheckToUnlockItem();
    return best->isUnlocked;
}

bool MenuSpending::WatchWeaponAd(ShopWeaponPanel& strip, int heldDamage, int frame) {
    // One video per menu visit towards the strongest weapon that videos unlock, when it beats the
    // held one; the menu waits for the video to pay before the level starts.
    if (weaponAdTaken) return false;
    ItemWeaponShop* best = nullptr;
    for (ItemWeaponShop* card : strip.Cards()) {
        const WeaponInfo* weapon = card->Weapon();
        if (!weapon || card->isUnlocked || card->unlockType != UnlockType::AD || card->numOfAds <= 0 ||
            weapon->damage <= heldDamage)
            continue;
        best = card;
        heldDamage = weapon->damage;
    }
    if (!best) return false;
    weaponAdTaken = true;
    weaponAdCard = engine::Ref<ItemWeaponShop>(best);
    weaponAdsBefore = best->numOfAds;
    weaponAdUntil = frame + kWeaponAdFrames;
    engine::Log::Debug(engine::Format("autoplay: watches a video towards the {0} ({1} to go)",
                                      best->WeaponName(), best->numOfAds));
    best->CheckToUnlockItem();
    return true;
}

bool MenuSpending::WaitingForWeaponAd(int frame) const {
    const ItemWeaponShop* card = weaponAdCard.Get();
    return card && card->numOfAds == weaponAdsBefore && frame < weaponAdUntil;
}

}  // namespace app
