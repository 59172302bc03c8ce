/*
 * Runs pickups built from the hazard content against a small crowd and checks what is paid,
 * played, hidden and removed. The parameterised test goes through the four kinds and compares the
 * counters before and after, while the rule tests cover a neutral soldier and an unknown kind. The
 * first frame must run before anything is placed, since it creates the hero.
 */
#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "runner/ItemPickUp.h"
#include "tests/runner/HazardFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::HazardTest;

struct PickupCase {
    ItemType type;
    const char* sound;
};

class ItemPickUpTest : public HazardTest, public testing::WithParamInterface<PickupCase> {
protected:
    // The stats object is added after the base set-up, which prepares the scene, the layers and
    // the hazard templates.
    void SetUp() override {
        HazardTest::SetUp();
        stats = Create("PlayerStats")->AddComponent<PlayerStats>();
    }

    // A pickup of `type` built from the content, at `position`.
    ItemPickUp* Pickup(ItemType type, const glm::vec3& position) {
        // The root gets its mesh child and its position before the content equips it, and the
        // pickup component exists only after that call.
        engine::GameObject* root = Create("Pickup");
        Create("Mesh", &root->transform());
        root->transform().SetPosition(position);
        content::hazards::EquipPickup(*scene, *root, static_cast<int>(type));
        return root->GetComponent<ItemPickUp>();
    }

    PlayerStats* stats = nullptr;
};

TEST_P(ItemPickUpTest, SeveralMembersAtOncePayOnce) {
    Begin();
    // With the hero this puts three members around the pickup at the origin, so several contacts
    // can arrive together. Paying per contact would give more than 1 below.
    Member({0.5f, 0, 0}, "Second");
    Member({-0.5f, 0, 0}, "Third");
    // Counters are read before the pickup exists, because the stats may not start at zero; the
    // checks use the difference.
    const int coins = stats->currentCoins;
    const int keys = stats->currentKeys;
    const int chances = PlayerPrefsUtil::CurrentChanceAttack.Get();
    ItemPickUp* pickup = Pickup(GetParam().type, {0, 0, 0});
    // A tracked reference can be tested after the object is destroyed, where the raw pickup
    // pointer must not be used.
    engine::Ref<engine::GameObject> object(&pickup->gameObject());
    StepFrames(5);
    EXPECT_TRUE(pickup->hasEnter);
    EXPECT_FALSE(pickup->mesh->activeSelf());
    EXPECT_FALSE(pickup->glow->activeSelf());
    EXPECT_TRUE(pickup->key_GrabEffect->activeSelf());
    EXPECT_EQ(AudioCount("PlayOneShot", GetParam().sound), 1);
    EXPECT_EQ(stats->currentCoins - coins, GetParam().type == ItemType::Coin ? 1 : 0);
    EXPECT_EQ(stats->currentKeys - keys, GetParam().type == ItemType::Key ? 1 : 0);
    EXPECT_EQ(stats->currentSurpriseGift, GetParam().type == ItemType::Gift ? 1 : 0);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get() - chances,
              GetParam().type == ItemType::Sword ? 1 : 0);
    EXPECT_EQ(PlayerPrefsUtil::OpenFightAfterGame.Get(), GetParam().type == ItemType::Sword ? 1 : 0);
    StepFrames(40);  // gone 1 s after it was taken
    EXPECT_FALSE(object);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemPickUpTest,
                         testing::Values(PickupCase{ItemType::Key, "KeyUP"},
                                         PickupCase{ItemType::Gift, "SurpriseBoxUP"},
                                         PickupCase{ItemType::Coin, "CoinUP"},
                                         PickupCase{ItemType::Sword, "CoinUP"}));

// Reuses the set-up and helpers for plain tests. These have no parameter, so GetParam must not be
// called in them.
class ItemPickUpRulesTest : public ItemPickUpTest {};

TEST_F(ItemPickUpRulesTest, ANeutralSoldierDoesNotTakeIt) {
    Begin();
    // Moves the hero 40 units away from the pickup, so that the neutral soldier is the one
    // standing on it.
    Hero()->transform().SetPosition({0, 0, -30});
    Neutral({0, 0, 10});
    ItemPickUp* pickup = Pickup(ItemType::Coin, {0, 0, 10});
    StepFrames(5);
    EXPECT_FALSE(pickup->hasEnter);
}

TEST_F(ItemPickUpRulesTest, AnUnknownKindHidesButStaysAndPaysNothing) {
    Begin();
    const int coins = stats->currentCoins;
    // The value 7 matches none of the four kinds in the table above.
    ItemPickUp* pickup = Pickup(static_cast<ItemType>(7), {0, 0, 0});
    engine::Ref<engine::GameObject> object(&pickup->gameObject());
    // Longer than the 45 frames after which a known kind is gone, so surviving here means that no
    // removal was scheduled.
    StepFrames(60);
    EXPECT_TRUE(object);
    EXPECT_FALSE(pickup->mesh->activeSelf());
    EXPECT_EQ(stats->currentCoins, coins);
}

}  // namespace
