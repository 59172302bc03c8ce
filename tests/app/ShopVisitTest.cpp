// crowdrun's visit to the shop before the first level, over the simulated store.
#include "app/ShopVisit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"

namespace {

// Every run of a test uses the same data folder, so a purchase left open by one run is there for
// the next. SetUp empties the folder only between tests.
class ShopVisitTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("crowdrun_shop_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The answers string tells the simulated store how to respond to a purchase. The run is over
    // when this returns, so the callback's reference to the local list stays valid for as long as
    // it is used.
    std::vector<std::string> Run(const std::string& answers) const {
        std::vector<std::string> lines;
        app::RunOptions options;
        options.levels = 1;
        options.dataDir = dataDir;
        options.server = "off";
        options.storeAnswers = answers;
        options.onShop = [&lines](const std::string& line) { lines.push_back(line); };
        (void)app::RunHeadless(options);
        return lines;
    }
    [[nodiscard]] std::string ServicesLog() const {
        std::ifstream file(dataDir / "services.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path dataDir;
};

TEST_F(ShopVisitTest, BuysOnceOfEachKindAndAHeldPurchaseComesBackInTheNextRun) {
    const std::vector<std::string> held = Run("hold");
    ASSERT_EQ(held.size(), 4u);
    // A held purchase ends the visit with "no answer" and an unchanged balance, unlike a cancelled
    // one, which reports status 0.
    EXPECT_EQ(held[0],
              "shop  market  diamond_pack_1  sku crowdrun_diamonds_100  US$0.99  no answer  diamonds 0 -> 0");
    // This file carries the held purchase over to the second run.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "store-ledger.json"));

    const std::vector<std::string> lines = Run("complete");
    // One line more than the first run: the redelivered purchase, reported before the shop visit.
    // The balance runs through the lines: 0 + 100 redelivered, + 100 bought now, - 50 for gold,
    // leaving 150.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(
        lines[0],
        "purchase  diamond_pack_1  sku crowdrun_diamonds_100  sim-tx-1  redelivered  diamonds 0 -> 100");
    EXPECT_EQ(
        lines[1],
        "shop  market  diamond_pack_1  sku crowdrun_diamonds_100  US$0.99  status 1  diamonds 100 -> 200");
    EXPECT_EQ(lines[2], "shop  market  GOLD +5000 for 50 diamonds  diamonds 200 -> 150");
    EXPECT_EQ(lines[3], "shop  weapon  Uzi for 1000 coins  equipped Uzi");
    // The outfit chosen is left open, so only the start of the line and the price are checked.
    EXPECT_TRUE(lines[4].starts_with("shop  outfit  page 1  head")) << lines[4];
    EXPECT_TRUE(lines[4].ends_with(" for 1000 coins")) << lines[4];
    const std::string log = ServicesLog();
    // The log must show the purchase being started, processed and confirmed.
    for (const char* call :
         {"store initiatePurchase", "store processPurchase", "store confirmPendingPurchase"})
        EXPECT_NE(log.find(call), std::string::npos) << call;
}

TEST_F(ShopVisitTest, ACancelledPurchaseGivesNothing) {
    const std::vector<std::string> lines = Run("cancel");
    // Asserted first because an empty list would make the next line read out of bounds.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "shop  market  diamond_pack_1  sku crowdrun_diamonds_100  US$0.99  status 0  diamonds 0 -> 0");
}

}  // namespace
