/*
 * Checks how a country code is turned into a flag sprite or texture, with a second code as the
 * fallback. The flag sprites are registered in SetUp, before the first lookup, and each test then
 * reads the shared manager without changing it. Random picks are tested against the same supported
 * list.
 */
#include "sdk/FlagManager.h"

#include <set>

#include "content/FlagSprites.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

class FlagManagerTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        ASSERT_EQ(content::RegisterFlagSprites(), 20);
    }
};

TEST_F(FlagManagerTest, EverySupportedCodeHasItsFlag) {
    const FlagManager& flags = FlagManager::Instance();
    ASSERT_EQ(flags.listFlagSuport,
              (std::vector<std::string>{"br", "cn", "de", "eg", "es", "fr", "gb", "id", "in", "it",
                                        "ja", "kr", "mx", "my", "pe", "ru", "th", "tr", "us", "vn"}));
    for (const std::string& code : flags.listFlagSuport) {
        const auto sprite = flags.getFlagSprite(code, "us");
        ASSERT_TRUE(sprite.has_value()) << code;
        EXPECT_EQ(sprite->name, code);
        EXPECT_TRUE(flags.getFlagTexture(code, "us").has_value()) << code;
        EXPECT_TRUE(flags.hasFlag(code));
    }
    EXPECT_TRUE(log.Contains("abc: getFlagSprite countrycode=vn"));
}

TEST_F(FlagManagerTest, UnknownOrEmptyCodeShowsTheDefaultFlag) {
    const FlagManager& flags = FlagManager::Instance();
    // The list holds ja and not jp, so jp is a true miss here, and the empty string takes the same
    // path to the default.
    for (const char* code : {"jp", ""}) {
        const auto sprite = flags.getFlagSprite(code, "us");
        ASSERT_TRUE(sprite.has_value());
        EXPECT_EQ(sprite->name, "us");
        EXPECT_FALSE(flags.hasFlag(code));
    }
    EXPECT_TRUE(log.Contains("abc: getFlagSprite defaultcode=us"));
    EXPECT_EQ(flags.getFlagTexture("jp", "xx"), std::nullopt) << "none when the default is missing too";
    EXPECT_TRUE(log.Contains("abc: getFlagTexture defaultcode=xx"));
}

TEST_F(FlagManagerTest, RandomFlagsStayInsideTheSupportedList) {
    const FlagManager& flags = FlagManager::Instance();
    std::set<std::string> seen;
    // If the 20 codes are drawn evenly, a given one stays unseen with a chance of 0.95 to the
    // power 2000, less than 1 in 10 to the 44, so the size check below does not fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        const std::string code = flags.getRanDomFlagSuport();
        ASSERT_TRUE(flags.hasFlag(code)) << code;
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 20u) << "every supported code comes up";
}

}  // namespace
}  // namespace kalvo::sdk
