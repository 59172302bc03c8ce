/*
 * Checks how a JSON product catalogue becomes InappCountryOb entries keyed by country, and how the
 * compact texts of an InappRcvObject turn into amounts. The parsing tests give parserDataSkus a
 * text and a map, then look products up through listWithId and listWithSku. The reward tests fill
 * money or items directly and call the getters, so they need no catalogue.
 */
#include "sdk/InappUtil.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/JsonDecoder.h"

namespace kalvo::sdk {
namespace {

using Catalogue = std::map<std::string, InappCountryOb, std::less<>>;

TEST(InappUtilTest, ReadsEveryProductArrayWithItsTypeAndReceiver) {
    Catalogue all;
    ASSERT_TRUE(InappUtil::parserDataSkus(R"({"default":{
        "consum":[{"id":"gems","pkg":"s_gems","price":"$1","receiver":{"money":"crystal:20","vipPoint":"3"}}],
        "non_consum":[{"id":"removeads","pkg":"s_noads","price":"$2","receiver":{"removeads":1,"other":5}}],
        "sub":[{"id":"vip","pkg":"s_vip","price":7}], "extra":[{"id":"x","pkg":"y"}]},
        "us":{"consum":[]}, "bad": 3})",
                                          all));
    ASSERT_EQ(all.size(), 2u);  // "bad" is not an object
    const InappCountryOb& def = all.at("default");
    // Three products, not four: the array named extra matches no product type and adds nothing.
    // The type follows the array, 0 for consum, 1 for non_consum and 2 for sub.
    ASSERT_EQ(def.listWithId.size(), 3u);
    EXPECT_EQ(def.listWithId.at("gems")->typeInapp, 0);
    EXPECT_EQ(def.listWithId.at("gems")->rcv.getCrystal(), 20);
    EXPECT_EQ(def.listWithId.at("gems")->rcv.vipPoint, 3);
    EXPECT_EQ(def.listWithId.at("removeads")->typeInapp, 1);
    EXPECT_EQ(def.listWithId.at("removeads")->rcv.removeads, 1);
    EXPECT_EQ(def.listWithId.at("vip")->typeInapp, 2);
    EXPECT_EQ(def.listWithId.at("vip")->price, "");  // not text
    EXPECT_EQ(def.listWithSku.at("s_noads"), def.listWithId.at("removeads"));
    // An empty product array still leaves an entry for its country.
    EXPECT_TRUE(all.at("us").listWithId.empty());
}

TEST(InappUtilTest, BadShapesLeaveAnEmptyCatalogue) {
    for (const char* text : {"[]", "null", "", "{not json", "\"text\""}) {
        // The map starts with an entry so that a failed parse is seen to discard earlier content,
        // not just to add nothing.
        Catalogue all{{"old", InappCountryOb("old")}};
        EXPECT_FALSE(InappUtil::parserDataSkus(text, all)) << text;
        EXPECT_TRUE(all.empty()) << text;
    }
}

TEST(InappUtilTest, ProductsWithoutTextIdsAndRepeatsAreSkippedKeepingTheFirst) {
    Catalogue all;
    ASSERT_TRUE(InappUtil::parserDataSkus(R"({"default":{"consum":[
        {"id":5,"pkg":"a"}, {"id":"b","pkg":null}, "text", {"id":"c","pkg":"s_c","price":"$1"},
        {"id":"c","pkg":"s_c2","price":"$2"}, {"id":"d","pkg":"s_c"}, {"id":"e","pkg":"s_e"}]}})",
                                          all));
    const InappCountryOb& def = all.at("default");
    // Only c and e survive. The second c repeats an id, and d repeats the package s_c, so a clash
    // in either index drops the product from both.
    ASSERT_EQ(def.listWithId.size(), 2u);
    EXPECT_EQ(def.listWithId.at("c")->price, "$1");
    EXPECT_EQ(def.listWithSku.at("s_c")->id, "c");
    EXPECT_TRUE(def.listWithId.contains("e"));
}

struct MoneyCase {
    const char* money;
    int gold;
    int crystal;
};

class InappMoneyTest : public testing::TestWithParam<MoneyCase> {};

TEST_P(InappMoneyTest, ReadsTheAmountsOfWellFormedPairs) {
    InappRcvObject rcv;
    rcv.money = GetParam().money;
    EXPECT_EQ(rcv.getGold(), GetParam().gold);
    EXPECT_EQ(rcv.getCrystal(), GetParam().crystal);
}

// A bad pair counts as 0 without stopping the next one, as gold:abc before crystal:7 shows. A
// third part spoils a pair, and 99999999999, too large for a 32-bit int, gives 0 instead of a
// wrapped number.
INSTANTIATE_TEST_SUITE_P(Pairs, InappMoneyTest,
                         testing::Values(MoneyCase{"gold:500,crystal:20", 500, 20}, MoneyCase{"gold", 0, 0},
                                         MoneyCase{"gold:abc,crystal:7", 0, 7}, MoneyCase{"gold:1:2", 0, 0},
                                         MoneyCase{"", 0, 0}, MoneyCase{"gold:99999999999", 0, 0}));

TEST(InappUtilTest, ItemsListTheirValuesAndSkipBadPairs) {
    InappRcvObject rcv;
    rcv.items = "gun:3#5,hat:2,bad:1#x,none";
    const auto items = rcv.getItems();
    // One unreadable value drops its whole pair, so bad:1#x does not leave a 1 behind.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("gun").listValue, (std::vector<int>{3, 5}));
    EXPECT_EQ(items.at("hat").listValue, (std::vector<int>{2}));
    // Counts listed values, not their sum: two for gun and one for hat.
    EXPECT_EQ(rcv.countAllItemRcv(), 3);
}

}  // namespace
}  // namespace kalvo::sdk
