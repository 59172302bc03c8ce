// The flying reward icon: to the HUD's coin counter in 1 s, then gone.
#include "core/ItemToUI.h"

#include "engine/core/Transform.h"
#include "tests/core/RewardsFixture.h"

namespace {

class ItemToUITest : public rewards_test::RewardsTest {};

TEST_F(ItemToUITest, FliesToTheCoinCounterInOneSecondAndIsGone) {
    Start();
    engine::GameObject* target = scene->FindWithTag(ItemToUI::kCoinTargetTag);
    ASSERT_NE(target, nullptr);
    engine::GameObject* coin = Create("coin");
    // The Ref tests false once the object is destroyed, which the raw pointer could not tell.
    const engine::Ref<engine::GameObject> flying(coin);
    coin->AddComponent<ItemToUI>();
    EXPECT_EQ(coin->GetComponent<ItemToUI>()->posInUI.Get(), target);
    Play(0.5);
    ASSERT_TRUE(flying);
    // Brings the total to 1.05 s, just past the one-second flight.
    Play(0.55);
    EXPECT_FALSE(flying);
}

TEST_F(ItemToUITest, WithoutACoinCounterItIsRemovedAtOnce) {
    engine::GameObject* coin = Create("coin");
    const engine::Ref<engine::GameObject> flying(coin);
    coin->AddComponent<ItemToUI>();
    // No frame has been stepped and Start was not called, so adding the component alone must
    // remove the icon.
    EXPECT_FALSE(flying);
}

}  // namespace
