/*
 * Checks the shop's market page in two halves: how the JSON pack list is read, and what pressing a
 * pack does to the player's balances. The first half calls the static reader alone, with no scene.
 * The second opens the real shop page, picks a pack by type and content, sets a balance in the
 * save data and compares the balances after the press. Coin and attack-chance packs settle at
 * once, while diamond packs go through the simulated store, so simulated time has to pass before
 * their result can be read.
 */
#include "core/Market.h"

#include "core/MarketItem.h"
#include "tests/core/ShopFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

TEST(MarketListTest, KeepsOnlyPacksThatCanBeSoldAndNamesTheOthers) {
    // Must exist before ReadEntries runs, because the skipped entries are named in the log during
    // that call.
    engine::LogCapture log;
    // The eight inputs have indexes 0 to 7, and 0, 6 and 7 survive, so entries[1] is input 6 and
    // entries[2] is input 7. The log lines use the input index, not the index in the result. The
    // numeric id 4 comes back as the text "4".
    const auto entries = Market::ReadEntries(R"({"data":[
        {"type":1,"price":50,"content":5000}, 7, {"type":3,"price":5,"content":5}, {"type":1,"content":100},
        {"type":0,"content":100}, {"type":2,"price":10,"content":-2}, {"type":0,"content":100,"id":"d1","sizepack":2},
        {"type":2,"price":10,"content":3,"id":4}]})");
    // A fatal check, since the lines below index up to entries[2].
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].content, 5000);
    EXPECT_EQ(entries[1].id, "d1");
    EXPECT_EQ(entries[1].sizepack, 2);
    EXPECT_EQ(entries[2].id, "4");
    for (const char* line :
         {"checkplay: market entry 1: not an object", "checkplay: market entry 2: unknown type 3",
          "checkplay: market entry 3: no diamond price", "checkplay: market entry 4: no purchase id",
          "checkplay: market entry 5: no content"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // A root that is not an object, a missing "data", a "data" that is not an array and text that
    // is not JSON all give an empty list.
    for (const char* text : {"[]", "{}", "{\"data\":5}", "junk"})
        EXPECT_TRUE(Market::ReadEntries(text).empty()) << text;
}

class MarketTest : public shop_test::ShopTest {
protected:
    // Opens the shop on its market tab: the list is built when the page first shows.
    void OpenMarket() {
        OpenShop();
        auto* group = scene->FindObjectOfType<GroupShopTab>();
        group->OnTabSelect(*group->listTabs[2].Get());
        StepFrames(1);
    }
    // Content tells packs of the same type apart. The result is null when no pack matches, so a
    // wrong type or content shows up at the caller.
    [[nodiscard]] MarketItem* Pack(PackType type, int content) const {
        for (MarketItem* item : scene->FindObjectsOfType<MarketItem>(true))
            if (item->packType == type && item->contentPack == content) return item;
        return nullptr;
    }
};

TEST_F(MarketTest, TheListIsBuiltInOrderAndCoinPacksNeedTheirDiamonds) {
    OpenMarket();
    auto* market = scene->FindObjectOfType<Market>();
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(market->parentItem->transform().childCount(), 7);
    auto* first = market->parentItem->transform().GetChild(0)->gameObject().GetComponent<MarketItem>();
    EXPECT_EQ(first->packId, "diamond_pack_1");
    // The price text is reached by position, as the third child of the third child, so reordering
    // the children of a pack breaks this line.
    EXPECT_EQ(first->transform().GetChild(2)->GetChild(2)->gameObject().GetComponent<engine::Text>()->text(),
              "US$0.99");

    MarketItem* coins = Pack(PackType::GOLD, 5000);
    ASSERT_NE(coins, nullptr);
    // One diamond below the price of 50 must buy nothing. Exactly 50 is enough, and leaves 0.
    PlayerPrefsUtil::CurrentDiamond.Set(49);
    const int before = Stats().currentCoins;
    coins->Press();
    EXPECT_EQ(Stats().currentCoins, before);
    PlayerPrefsUtil::CurrentDiamond.Set(50);
    coins->Press();
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 0);
    EXPECT_EQ(Stats().currentCoins, before + 5000);

    // The coin pack above used up the diamonds, so the balance is filled again for this pack.
    PlayerPrefsUtil::CurrentDiamond.Set(30);
    const int chances = PlayerPrefsUtil::CurrentChanceAttack.Get();
    Pack(PackType::CHANGEATTACK, 3)->Press();
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), chances + 3);
}

TEST_F(MarketTest, ADiamondPackGivesItsDiamondsOnceBoughtAndNothingOnCancel) {
    OpenMarket();
    MarketItem* diamonds = Pack(PackType::DIAMOND, 100);
    ASSERT_NE(diamonds, nullptr);
    PlayerPrefsUtil::CurrentDiamond.Set(3);
    // The queued cancel answers the first press only. The second press takes the store's normal
    // outcome and pays 3 + 100 = 103.
    services.store->QueueOutcome(
        "crowdrun_diamonds_100",
        platform::SimulatedStore::Outcome::Fail(platform::PurchaseFailureReason::UserCancelled));
    diamonds->Press();
    scene->StepSeconds(1.2);
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 3);
    diamonds->Press();
    scene->StepSeconds(1.2);
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 103);
}

}  // namespace
