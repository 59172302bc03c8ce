// One chest of the room in the game's scene: its spin-in, the tap and the reveal at the end of
// its opening clip.
#include "core/ChestController.h"

#include "core/ChestPanelController.h"
#include "core/ItemToUI.h"
#include "engine/ui/Image.h"
#include "tests/core/RewardsFixture.h"

namespace {

class ChestControllerTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Start();
        room = game.ui->chestRewardPanel->GetComponent<ChestPanelController>();
        game.stats->currentKeys = 3;
        game.ui->OpenChestRewardUI();
        chest = room->chests[0].Get();
    }
    [[nodiscard]] int FlyingCoins() const {
        return static_cast<int>(scene->FindObjectsOfType<ItemToUI>().size());
    }

    ChestPanelController* room = nullptr;
    ChestController* chest = nullptr;
};

TEST_F(ChestControllerTest, OpensOnlyOnceItHasSpunIn) {
    StepFrames(5);  // shown at 0.1 s
    ASSERT_TRUE(Shown(&chest->gameObject()));
    EXPECT_EQ(chest->chest->transform().localScale(), glm::vec3(100.0f));
    Play(1.05);  // 1.175 s
    EXPECT_FALSE(chest->canOpen);
    chest->OnTap();
    EXPECT_EQ(room->currentkey, 3);
    Play(0.1);                    // 1.275 s
    EXPECT_TRUE(chest->canOpen);  // 1.12 s after it was shown at 0.1 s
}

TEST_F(ChestControllerTest, ACoinChestPaysAtTheTapAndRevealsThreeFlyingCoins) {
    chest->itemName.clear();
    chest->coinReward = 123;
    Play(1.5);
    const int before = Coins();
    chest->OnTap();
    EXPECT_EQ(Coins() - before, 123);
    EXPECT_FALSE(chest->canOpen);
    EXPECT_TRUE(Shown(chest->OpenEffect));
    EXPECT_TRUE(Shown(chest->chest));  // until the clip ends
    Play(0.85);
    EXPECT_FALSE(Shown(chest->chest));
    EXPECT_TRUE(Shown(chest->reward));
    EXPECT_EQ(TextAt(chest->reward, "Amount"), "123");
    EXPECT_EQ(FlyingCoins(), 0);
    Play(0.26);
    EXPECT_EQ(FlyingCoins(), 1);
    Play(0.5);
    EXPECT_EQ(FlyingCoins(), 3);
    Play(1.1);
    EXPECT_EQ(FlyingCoins(), 0);  // each landed on the coin counter
    chest->OpenReward();          // a second report of the clip's end
    Play(1.0);
    EXPECT_EQ(Coins() - before, 123);
}

TEST_F(ChestControllerTest, AnOutfitChestUnlocksAtTheTapAndShowsItsIcon) {
    chest->itemName = "head21";
    chest->coinReward = 0;
    Play(1.5);
    chest->OnTap();
    EXPECT_FALSE(game.stats->CheckItem("head21"));
    Play(0.85);
    engine::GameObject* image = At(chest->item, "Outfit");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(Shown(image));
    EXPECT_EQ(image->GetComponent<engine::Image>()->sprite(), "Images/IconOutfit/head21");
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(ChestControllerTest, HidingTheRoomPutsTheModelBackAndHidesTheCoins) {
    Play(1.5);
    chest->OnTap();
    Play(0.9);
    game.ui->chestRewardPanel->SetActive(false);
    EXPECT_TRUE(chest->chest->activeSelf());
    EXPECT_FALSE(chest->reward->activeSelf());
    EXPECT_FALSE(chest->canOpen);
}

}  // namespace
