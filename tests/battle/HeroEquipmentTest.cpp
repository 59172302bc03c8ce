/*
 * Checks how the weapon and the head item are chosen, swapped and saved. Saved names go into
 * in-memory preferences, CreateHero builds the hero and runs its first frame, and that frame
 * equips what the preferences name. The tests then compare the object in the hand, the player's
 * gun info, the animation prefix and the saved name, which must agree for a real equip but may
 * differ for a try-on. Preferences must be written before CreateHero to affect the first equip.
 */
#include "battle/HeroEquipment.h"

#include <string>

#include <gtest/gtest.h>

#include "FighterAnimatorFixture.h"
#include "battle/HeadHolderSlot.h"
#include "battle/HeroAnimator.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefs.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// A weapon template with its WeaponInfo.
WeaponTemplate Weapon(const std::string& name, const std::string& prefix) {
    // The lambda captures both strings by value because it runs at instantiation, long after this
    // function's parameters are gone.
    return {name, engine::Template("Skins/" + name, [name, prefix](engine::Scene& scene) {
                engine::GameObject* root = scene.CreateGameObject("Weapon_" + name);
                auto* info = root->AddComponent<WeaponInfo>();
                info->weaponName = name;
                info->animationName = prefix;
                return root;
            })};
}

class HeroEquipmentTest : public testing_support::FighterAnimatorTest {
protected:
    // The in-memory store keeps saved choices from passing between tests. PlayerStats is created
    // before any hero because equipping on the first frame writes the gun info there.
    void SetUp() override {
        FighterAnimatorTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::TemplateRegistry::Register(
            "Skins/head1", [](engine::Scene& scene) { return scene.CreateGameObject("head1"); });
        stats = Create("PlayerStats")->AddComponent<PlayerStats>();
    }
    void TearDown() override {
        engine::TemplateRegistry::Clear();
        engine::Prefs::Install(nullptr);
        FighterAnimatorTest::TearDown();
    }
    // The hero: animator root, hand with the equipment, head slot; after its first frame.
    void CreateHero() {
        // The head slot and the weapon list must be set before the frame is stepped, since that
        // frame does the first equip. Settling then ends the fade to idle, so tests can read the
        // current state directly.
        engine::GameObject* root = CreateFighter("Hero");
        hero = root->AddComponent<HeroAnimator>();
        engine::GameObject* hand = Create("Hand", &root->transform());
        head = Create("Head", &root->transform())->AddComponent<HeadHolderSlot>();
        equipment = hand->AddComponent<HeroEquipment>();
        equipment->headEquip = head;
        equipment->listWeapons = {Weapon("AK47Classic", "Rifle_"), Weapon("Uzi", "SMG_")};
        StepFrames(1);
        Settle();
    }
    // Counts the hand's children, so nothing but weapons may be parented to it.
    [[nodiscard]] int WeaponsInHand() const { return equipment->transform().childCount(); }

    PlayerStats* stats = nullptr;
    HeroAnimator* hero = nullptr;
    HeadHolderSlot* head = nullptr;
    HeroEquipment* equipment = nullptr;
};

// Uzi is not the default, so finding it in the hand, the stats and the animation prefix proves
// that the saved name was used.
TEST_F(HeroEquipmentTest, FirstActiveEquipsTheSavedWeaponAndOutfit) {
    PlayerPrefsUtil::CurrentWeaponItem.Set("Uzi");
    PlayerPrefsUtil::CurrentItemOutfit.Set("head1");
    CreateHero();
    ASSERT_NE(equipment->currentWeapon.Get(), nullptr);
    EXPECT_EQ(equipment->currentWeapon->weaponName, "Uzi");
    EXPECT_EQ(stats->currentGunInfo.weaponName, equipment->currentWeapon->weaponName);
    EXPECT_EQ(hero->currentGun, "SMG_");
    EXPECT_EQ(animator->GetCurrentState().name, "SMG_Idle");
    ASSERT_NE(head->currentItem.Get(), nullptr);
    EXPECT_EQ(head->currentItem->name(), "head1");
}

// The fallback also overwrites the saved name, so the missing weapon is not asked for again at the
// next start.
TEST_F(HeroEquipmentTest, SavedNameWithoutTemplateFallsBackToTheDefaultWeapon) {
    PlayerPrefsUtil::CurrentWeaponItem.Set("RemovedGun");
    CreateHero();
    ASSERT_NE(equipment->currentWeapon.Get(), nullptr);
    EXPECT_EQ(equipment->currentWeapon->weaponName, "AK47Classic");
    EXPECT_EQ(stats->currentGunInfo.weaponName, "AK47Classic") << "never a destroyed weapon";
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "AK47Classic");
    EXPECT_TRUE(log.Contains("no weapon template named \"RemovedGun\""));
}

// With false the weapon only changes in the hand: the hand holds Uzi while the preferences and the
// gun info stay at AK47Classic. The frame step lets the old weapon's destruction take effect
// before the children are counted.
TEST_F(HeroEquipmentTest, TryingOnALockedWeaponNeitherSavesNorTouchesThePlayersGun) {
    CreateHero();
    WeaponInfo* equipped = equipment->currentWeapon.Get();
    equipment->EquipWeapon("Uzi", false);
    StepFrames(1);
    EXPECT_EQ(WeaponsInHand(), 1) << "the previous weapon is destroyed";
    EXPECT_EQ(equipment->currentWeapon->weaponName, "Uzi");
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "AK47Classic");
    EXPECT_EQ(stats->currentGunInfo.weaponName, "AK47Classic")
        << "the player's gun keeps the values of the weapon it had, though that object is gone";
    (void)equipped;
}

// With true the same swap is also saved and copied to the player's gun info, and the show-off uses
// the new weapon's prefix.
TEST_F(HeroEquipmentTest, EquipAndShowNewWeaponSavesAndShowsOff) {
    CreateHero();
    equipment->EquipAndShowNewWeapon("Uzi", true);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Uzi");
    EXPECT_EQ(stats->currentGunInfo.weaponName, equipment->currentWeapon->weaponName);
    EXPECT_EQ(Target().name, "SMG_ShowOff");
}

// Reuses the whole hero setup, so the slot is tested as the equipment uses it.
class HeadHolderSlotTest : public HeroEquipmentTest {};

TEST_F(HeadHolderSlotTest, EmptyNameOnlyRemovesTheHeadItem) {
    CreateHero();
    head->EquipItem("head1");
    engine::GameObject* first = head->currentItem.Get();
    ASSERT_NE(first, nullptr);
    head->EquipItem("head1");
    EXPECT_NE(head->currentItem.Get(), first) << "the old item is replaced";
    // The reference is cleared at once, but the child count is checked only after a frame, when
    // the destroyed items have left the slot.
    head->EquipItem("");
    EXPECT_EQ(head->currentItem.Get(), nullptr);
    StepFrames(1);
    EXPECT_EQ(head->transform().childCount(), 0);
}

// The slot is emptied before the unknown name is tried, so this covers only an empty slot and not
// the replacement of a worn item.
TEST_F(HeadHolderSlotTest, UnknownOutfitLeavesTheSlotEmptyAndDeSelectClears) {
    CreateHero();
    head->EquipItem("head1");
    head->DeSelect();
    EXPECT_EQ(head->currentItem.Get(), nullptr);
    head->EquipItem("head99");
    EXPECT_EQ(head->currentItem.Get(), nullptr);
}

}  // namespace
