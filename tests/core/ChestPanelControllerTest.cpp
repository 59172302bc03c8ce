// The chest room in the game's scene: the draws at the opening, the staggered reveal, the keys
// taken and the offers of more keys.
#include "core/ChestPanelController.h"

#include "core/GameMaster.h"
#include "core/KeyDisplay.h"
#include "engine/media/Camera.h"
#include "engine/ui/Canvas.h"
#include "runner/DirectionalLightController.h"
#include "sdk/AnalyticCommonParam.h"
#include "tests/core/RewardsFixture.h"

namespace {

using rewards_test::AD_State;
using rewards_test::PlayerPrefsUtil;

// Every test works on the room that SetUp finds in the built scene, but the room itself opens only
// when a test calls OpenRoom. The helpers turn its state into short strings and counts, so that
// one comparison covers all the key slots or all the buttons.
class ChestPanelControllerTest : public rewards_test::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Start();
        room = game.ui->chestRewardPanel->GetComponent<ChestPanelController>();
    }
    // Opens the room as the routing does after a level with three keys.
    void OpenRoom() {
        // The keys must be set first, because the opening takes them over: afterwards the stats
        // hold 0 and the room's currentkey holds 3.
        game.stats->currentKeys = 3;
        game.ui->OpenChestRewardUI();
    }
    ChestController* Chest(int k) const { return room->chests[static_cast<std::size_t>(k)].Get(); }
    void OpenChest(int k) { Chest(k)->OnTap(); }
    [[nodiscard]] int Closed() const { return room->currentChest; }
    // Gives one character per key slot, in child order: '0' for an empty slot and 'K' for a filled
    // one, so two keys read "KK0".
    [[nodiscard]] std::string Keys() const {
        std::string shown;
        for (int i = 0; i < 3; ++i)
            shown +=
                room->keysDisplay->transform().GetChild(i)->gameObject().GetComponent<KeyDisplay>()->isEmpty
                    ? '0'
                    : 'K';
        return shown;
    }
    // Gives one character per button in the order get more keys, skip, continue: the first letter
    // of a shown button's name or '-' for a hidden one. "gs-" therefore means that the offer and
    // the skip are up.
    [[nodiscard]] std::string Buttons() const {
        std::string shown;
        for (const auto* button : {&room->getMoreKeysButton, &room->skipButton, &room->continueButton})
            shown += Shown(*button) ? (*button)->name()[0] : '-';
        return shown;
    }

    ChestPanelController* room = nullptr;
};

TEST_F(ChestPanelControllerTest, DrawsAtTheOpeningAndRevealsTheChestsOneByOne) {
    // Outfit chest index 0, then the outfit draw among the missing, then the coins of chests 1..8.
    OwnAllBut({4, 9});
    // Installed before the opening, which makes all the draws. The 0 puts the outfit in chest 0,
    // the 1 takes the second missing outfit, head9 out of 4 and 9, and the eight numbers left
    // become the coins of chests 1 to 8 in order.
    engine::Random::Install(std::make_unique<engine::ScriptedRandom>(
        std::initializer_list<int>{0, 1, 100, 149, 120, 101, 102, 103, 104, 105}));
    OpenRoom();
    ASSERT_TRUE(Shown(game.ui->chestRewardPanel));
    EXPECT_EQ(room->itemPosition, 0);
    EXPECT_EQ(Chest(0)->itemName, "head9");
    EXPECT_EQ(Chest(0)->coinReward, 0);
    EXPECT_EQ(Chest(1)->coinReward, 100);
    EXPECT_EQ(Chest(2)->coinReward, 149);
    EXPECT_TRUE(Chest(8)->itemName.empty());
    EXPECT_EQ(game.stats->currentKeys, 0);
    EXPECT_EQ(room->currentkey, 3);
    EXPECT_EQ(Keys(), "KKK");
    EXPECT_EQ(Buttons(), "---");
    for (int k = 0; k < 9; ++k)
        EXPECT_FALSE(Shown(&Chest(k)->gameObject()));
    StepFrames(3);  // 0.075 s
    EXPECT_FALSE(Shown(&Chest(0)->gameObject()));
    StepFrames(2);  // 0.125 s: the first at 0.1 s
    EXPECT_TRUE(Shown(&Chest(0)->gameObject()));
    EXPECT_FALSE(Shown(&Chest(1)->gameObject()));
    // The nine reveals are 0.08 s apart, so the last one comes at 0.1 + 8 * 0.08 = 0.74 s, between
    // frames 29 and 30 of 0.025 s.
    StepFrames(24);  // 0.725 s
    EXPECT_FALSE(Shown(&Chest(8)->gameObject()));
    StepFrames(1);  // 0.75 s: the last at 0.74 s
    EXPECT_TRUE(Shown(&Chest(8)->gameObject()));
}

TEST_F(ChestPanelControllerTest, WithEveryOutfitOwnedAllNineHoldCoinsAndWithOneMissingItIsThatOne) {
    OwnAllBut({});
    OpenRoom();
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(Chest(k)->itemName.empty());
        EXPECT_GE(Chest(k)->coinReward, 100);
        EXPECT_LE(Chest(k)->coinReward, 149);
    }
    game.ui->chestRewardPanel->SetActive(false);
    // The outfit's chest is drawn at random here, so several rounds are played and the chest is
    // looked up through itemPosition.
    for (int round = 0; round < 5; ++round) {
        OwnAllBut({17});
        game.stats->unlockAllItems = false;
        OpenRoom();
        EXPECT_EQ(Chest(room->itemPosition)->itemName, "head17");
        game.ui->chestRewardPanel->SetActive(false);
    }
}

TEST_F(ChestPanelControllerTest, ThreeKeysOpenThreeChestsThenTheRoomOffersMoreKeys) {
    OpenRoom();
    Play(0.3);
    OpenChest(0);  // still spinning in
    EXPECT_EQ(room->currentkey, 3);
    // 1.9 s have now passed since the opening. The last chest shows at 0.74 s and needs 1.12 s
    // more, so from 1.86 s on all nine take a tap.
    Play(1.6);
    const int coins = Coins();
    int paid = 0;
    for (int k = 0; k < 3; ++k) {
        // The outfit may lie in one of these three chests, and it pays no coins.
        paid += Chest(k)->itemName.empty() ? Chest(k)->coinReward : 0;
        OpenChest(k);
    }
    EXPECT_EQ(Coins() - coins, paid);
    EXPECT_EQ(PlayerPrefsUtil::CurrentKeyPlayer.Get(), 0);  // saved with the chests' coins
    EXPECT_EQ(Closed(), 6);
    EXPECT_EQ(Buttons(), "gs-");
    EXPECT_FALSE(Shown(room->keysDisplay));
    OpenChest(3);  // no key left
    EXPECT_EQ(Closed(), 6);

    // The event and the gift counter are checked before any time is played: they record the
    // request, while the keys come only with the ad's result.
    Tap("chestRewardPanel/getMoreKeysButton");
    EXPECT_EQ(AdShows(), 1);
    EXPECT_EQ(Logged("watch_ad_to_get_key"), 1);
    EXPECT_EQ(kalvo::sdk::AnalyticCommonParam::countGiftGetMoreKey.Get(), 1);
    Play(5.5);
    EXPECT_EQ(room->currentkey, 2);
    EXPECT_EQ(Keys(), "KK0");
    EXPECT_EQ(Buttons(), "-s-");
    // A repeated reward must not add two more keys, so the count stays at 2 and does not become 4.
    room->OnWatchAdResult(AD_State::AD_REWARD_OK);  // the same show again
    EXPECT_EQ(room->currentkey, 2);
}

TEST_F(ChestPanelControllerTest, EachGrantedOfferGivesTwoKeysUntilEveryChestIsOpen) {
    OpenRoom();
    Play(1.9);
    std::vector<int> closed{Closed()};
    int next = 0;
    // The index next lives outside the lambda, so each call goes on with the first chest not yet
    // tapped. The loop ends only because every tap takes a key: if it ran before the chests had
    // spun in, the taps would be ignored and next would run past chest 8.
    const auto spend = [&] {
        while (room->currentkey > 0)
            OpenChest(next++);
        closed.push_back(Closed());
    };
    spend();
    for (int ad = 0; ad < 3; ++ad) {
        room->OnWatchAdResult(AD_State::AD_REWARD_OK);
        spend();
    }
    // Three keys leave 9 - 3 = 6 chests, then each of the three grants of two keys opens two more:
    // 4, 2, 0.
    EXPECT_EQ(closed, (std::vector<int>{9, 6, 4, 2, 0}));
    EXPECT_EQ(Buttons(), "--c");
    room->OnWatchAdResult(AD_State::AD_REWARD_OK);  // nothing is offered any more
    EXPECT_EQ(room->currentkey, 0);
    EXPECT_EQ(Buttons(), "--c");
}

TEST_F(ChestPanelControllerTest, WithNoAdReadyTheOfferOnlyPreloadsAndOtherOutcomesChangeNothing) {
    OpenRoom();
    Play(1.9);
    for (int k = 0; k < 3; ++k)
        OpenChest(k);
    for (AD_State state : {AD_State::AD_SHOW_FAIL, AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB,
                           AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}) {
        room->OnWatchAdResult(state);
        EXPECT_EQ(room->currentkey, 0);
        EXPECT_EQ(Buttons(), "gs-");
    }
    room->WatchAdToGetMoreKeys();
    EXPECT_EQ(AdShows(), 0);
    EXPECT_EQ(Buttons(), "gs-");
}

TEST_F(ChestPanelControllerTest, TheKeySlotsShowOneToThreeKeysAndAnyOtherCountEmpty) {
    OpenRoom();
    // The count is written straight into the room to reach values outside 0 to 3. A 4 is not cut
    // to three keys but shows every slot empty, as -1 does.
    for (const auto& [keys, shown] : std::vector<std::pair<int, std::string>>{
             {0, "000"}, {1, "K00"}, {2, "KK0"}, {3, "KKK"}, {4, "000"}, {-1, "000"}}) {
        room->currentkey = keys;
        room->DisplayCurrentKey();
        EXPECT_EQ(Keys(), shown) << keys;
    }
}

TEST_F(ChestPanelControllerTest, TheLightFollowsTheCameraAndTheCanvasGetsIt) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    DirectionalLightController* light = game.master->directionalLightController.Get();
    ASSERT_NE(light, nullptr);
    // The two yaws lie on either side of the switch: just below 270 degrees the light takes the
    // first angles, and at exactly 270 the second.
    for (const auto& [yaw, expected] : std::vector<std::pair<float, glm::vec3>>{
             {269.9f, {30.0f, 30.0f, 0.0f}}, {270.0f, {150.0f, 70.0f, 0.0f}}}) {
        // The camera is turned before the room opens, since the light is set during the opening
        // and is read back with no frame in between.
        camera->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        OpenRoom();
        const glm::quat turned = light->transform().rotation();
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(turned, engine::EulerToQuat(expected))), 1.0f, 1e-4f) << yaw;
        game.ui->chestRewardPanel->SetActive(false);
    }
    EXPECT_EQ(game.canvas->GetComponent<engine::Canvas>()->worldCamera.Get(), camera);
}

TEST_F(ChestPanelControllerTest, AReopenedRoomStartsAfresh) {
    OpenRoom();
    Play(1.9);
    for (int k = 0; k < 3; ++k)
        OpenChest(k);
    game.ui->chestRewardPanel->SetActive(false);
    OpenRoom();
    EXPECT_EQ(room->currentkey, 3);
    EXPECT_EQ(Closed(), 9);
    EXPECT_FALSE(room->end);
    EXPECT_EQ(Buttons(), "---");
    EXPECT_EQ(Keys(), "KKK");
    // Chest 0 was tapped in the first opening, which cleared its canOpen. It has to spin in again
    // before it takes another tap.
    Play(1.9);
    EXPECT_TRUE(Chest(0)->canOpen);
    EXPECT_TRUE(Shown(Chest(0)->chest));
}

}  // namespace
