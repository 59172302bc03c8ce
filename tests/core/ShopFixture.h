#pragma once

#include <string>

#include "battle/HeroEquipment.h"
#include "core/GroupShopTab.h"
#include "core/ItemWeaponShop.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/ShopWeaponPanel.h"
#include "core/UIController.h"
#include "core/WeaponInfo.h"
#include "core/WeaponPackPanel.h"
#include "engine/core/GameTimeClock.h"
#include "engine/core/Scene.h"
#include "platform/SimulatedStore.h"
#include "tests/support/GameSceneFixture.h"

namespace shop_test {

// The game's scene with its services on the scene clock: the store answers, the ad network fills.
class ShopTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        platform::Services::AttachScene(*scene);
        engine::GameTimeClock::Follow(*scene, kEpochMs);
    }
    // Builds the scene, lets the store initialise and the ads preload, and opens the shop.
    void OpenShop() {
        Build();
        scene->StepSeconds(3.5);
        game.ui->OpenShopPanel();
        StepFrames(21);  // the pages show 0.5 s after the shop opens
        strip = scene->FindObjectOfType<ShopWeaponPanel>();
        ASSERT_NE(strip, nullptr);
    }
    [[nodiscard]] ItemWeaponShop* Card(const std::string& weapon) const {
        for (ItemWeaponShop* card : strip->Cards())
            if (card->WeaponName() == weapon) return card;
        return nullptr;
    }
    [[nodiscard]] PlayerStats& Stats() const { return *game.stats.Get(); }
    [[nodiscard]] std::string HeroWeapon() const {
        auto* equipment = scene->FindObjectOfType<HeroEquipment>();
        WeaponInfo* held = equipment ? equipment->currentWeapon.Get() : nullptr;
        return held ? held->weaponName : std::string();
    }

    ShopWeaponPanel* strip = nullptr;
};

}  // namespace shop_test
