/*
 * Feeds small JSON documents to ReadAdsRegions and checks what comes back in the reading, what
 * lands in the region table, and what reaches the preferences and the simulated Android plugin.
 * Each test starts from a complete region text and changes just the part under test, so a failure
 * points at that part. The table belongs to the fixture and is passed to each read, which lets the
 * tests see whether a failed or ignored reading left earlier contents in place.
 */
#include "ads/AdsRegionReader.h"

#include <gtest/gtest.h>

#include "engine/data/Prefs.h"
#include "platform/Services.h"
#include "tests/support/EngineFixture.h"

namespace kalvo::sdk {
namespace {

// A complete region entry with `extra` members appended.
std::string Entry(const std::string& extra = {}, const std::string& fullDelta = "30") {
    // Both arguments are pasted in as raw JSON. `fullDelta` may therefore be a number, a quoted
    // string, true or null, and `extra` has to begin with its own comma because it follows the
    // last member directly.
    return R"({"typeBanner":0,"fullTotalOfday":50,"fullLevelStart":3,"defaultFullNumover":2,"fullDeltatime":)" +
           fullDelta + R"(,"giftTotalOfday":40,"giftDeltatime":20)" + extra + "}";
}

class AdsRegionReaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        services = platform::Services::InstallSimulated();
    }
    // The base teardown runs first, while the preferences and services are still installed; they
    // are taken away after it.
    void TearDown() override {
        EngineTest::TearDown();
        platform::Services::Reset();
        engine::Prefs::Install(nullptr);
    }
    static engine::Prefs& prefs() { return engine::Prefs::Installed(); }

    AdsRegionReading Read(const std::string& text) { return ReadAdsRegions(text, table, 1); }

    AdsRegionTable table;
    platform::SimulatedServices services;
};

TEST_F(AdsRegionReaderTest, EveryMemberBecomesARegionInDocumentOrder) {
    const auto reading =
        Read(R"({"default":)" + Entry() + R"(,"vn":)" +
             Entry(R"(,"step_show_full":"cir:1,2","interval_showfull":"1,3,2;5,5,4;8,20,3")") + "}");
    ASSERT_FALSE(reading.error) << *reading.error;
    EXPECT_TRUE(reading.rebuilt);
    ASSERT_EQ(table.size(), 2u);
    const ObjectAdsCf& vn = *table.at("vn");
    EXPECT_EQ(vn.fullTotalOfday, 50);
    EXPECT_EQ(vn.fullLevelStart, 3);
    EXPECT_EQ(vn.fullDefaultNumover, 2);
    EXPECT_EQ(vn.fullDeltatime, 30000);
    EXPECT_EQ(vn.giftDeltatime, 20000);
    EXPECT_EQ(vn.fullStepShowCircle, std::vector<int>{6}) << "every format uses the live adapter";
    // The row 5,5,4 is dropped because its end is not above its start, and the reading still
    // succeeds.
    EXPECT_EQ(vn.listIntervaltoString(), "1,3,2;8,20,3");
}

struct NumberCase {
    const char* value;
    int ms;  // fullDeltatime read, or -1 when the reading fails
};

class DeltaNumberTest : public AdsRegionReaderTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(DeltaNumberTest, SecondsBecomeMillisecondsFromTheNearestInteger) {
    const auto reading = Read(R"({"default":)" + Entry({}, GetParam().value) + "}");
    // A failed number has to name both its region and its key in the error, and the region it
    // belongs to must not reach the table.
    if (GetParam().ms < 0) {
        ASSERT_TRUE(reading.error);
        EXPECT_NE(reading.error->find("\"default\""), std::string::npos) << *reading.error;
        EXPECT_NE(reading.error->find("\"fullDeltatime\""), std::string::npos) << *reading.error;
        EXPECT_TRUE(table.empty());
        return;
    }
    ASSERT_FALSE(reading.error) << *reading.error;
    EXPECT_EQ(table.at("default")->fullDeltatime, GetParam().ms);
}

// Halves go to the even neighbour: 2.5 gives 2 s and 3.5 gives 4 s. 2147484 s would be 2147484000
// ms, above the int range, so it is held at 2147483647, and -3 is held at 0. 3e9 does not fit an
// int even as seconds and fails. A quoted number is read, exponent included, but a leading space
// or trailing letter makes it an error.
INSTANTIATE_TEST_SUITE_P(Numbers, DeltaNumberTest,
                         testing::Values(NumberCase{"45", 45000}, NumberCase{"2.5", 2000},
                                         NumberCase{"3.5", 4000}, NumberCase{"2.6", 3000},
                                         NumberCase{R"("45")", 45000}, NumberCase{R"("4.5e1")", 45000},
                                         NumberCase{"2147484", 2147483647}, NumberCase{"-3", 0},
                                         NumberCase{"3e9", -1}, NumberCase{"true", -1},
                                         NumberCase{R"(" 45")", -1}, NumberCase{R"("45s")", -1},
                                         NumberCase{"null", -1}));

TEST_F(AdsRegionReaderTest, AMissingRequiredKeyEndsTheReadingWithTheRegionsReadBeforeIt) {
    std::string second = Entry();
    // 19 is the exact length of the removed text, so the entry stays valid JSON and lacks just
    // this key.
    second.replace(second.find(R"(,"giftDeltatime":20)"), 19, "");
    const auto reading =
        Read(R"({"default":)" + Entry() + R"(,"us":)" + second + R"(,"vn":)" + Entry() + "}");
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(*reading.error, "ads region \"us\": key \"giftDeltatime\" is missing");
    // "us" fails and "vn" comes after it, so neither is stored; "default" was complete before the
    // failure and stays.
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.contains("default"));
}

TEST_F(AdsRegionReaderTest, EmptyOrUndecodableTextChangesNothing) {
    table["kept"] = std::make_shared<ObjectAdsCf>("kept");
    for (const char* text : {"", "   ", "{"}) {
        const auto reading = Read(text);
        EXPECT_FALSE(reading.error) << text;
        // No error is given for such text, so `rebuilt` is what tells a caller that the table was
        // left as it was.
        EXPECT_FALSE(reading.rebuilt) << text;
        EXPECT_TRUE(table.contains("kept")) << text;
    }
}

TEST_F(AdsRegionReaderTest, ADocumentOrEntryThatIsNotAnObjectIsAnError) {
    // This text decodes but has the wrong shape, which is an error, unlike the undecodable text in
    // the test above.
    EXPECT_TRUE(Read("45").error);
    EXPECT_TRUE(Read(R"(["default"])").error);
    const auto reading = Read(R"({"default":7})");
    ASSERT_TRUE(reading.error);
    EXPECT_NE(reading.error->find("\"default\""), std::string::npos);
}

TEST_F(AdsRegionReaderTest, DirectKeysAreStoredForEveryMemberSoTheLastOneWins) {
    const auto reading = Read(
        R"({"default":)" +
        Entry(R"(,"cf_open_ad_level_show":4,"cf_count_open_show_ads_open":2,"Sdk_version_show_banner":21,)"
              R"("cf_show_splash_wait":3,"cf_open_ad_showat":1,"cf_open_ad_deltime":20)") +
        R"(,"vn":)" + Entry(R"(,"cf_open_ad_level_show":6,"cf_open_ad_type":0,"cf_open_ad_showat":2)") + "}");
    ASSERT_FALSE(reading.error) << *reading.error;
    // "vn" overwrites the 4 stored for "default". The count checked next appears in "default"
    // alone, so a later member without the key leaves it standing.
    EXPECT_EQ(prefs().GetInt("cf_open_ad_level_show"), 6);
    EXPECT_EQ(prefs().GetInt("cf_count_open_show_ads_open"), 2);
    // Some keys are stored under another name: Sdk_version_show_banner goes to
    // android_build_ver_show_bn, and cf_show_splash_wait to cf_wait_splash.
    EXPECT_EQ(prefs().GetInt("android_build_ver_show_bn"), 21);
    EXPECT_EQ(prefs().GetInt("cf_wait_splash"), 3);
    // The fallback of -9 tells a stored 0 from a key that was not written.
    EXPECT_EQ(prefs().GetInt("cf_open_ad_type", -9), 0);
    EXPECT_EQ(table.at("default")->countWaitSplash, 3);
    std::vector<std::string> handed;
    for (const auto& entry : services.journal->Calls("android"))
        if (entry.call == "configAppOpenAd") handed.push_back(entry.args);
    // The first number is the type, the second the show-at and the last the delta time. "vn" names
    // no delta time and gets 30, so the 20 of "default" is not carried over.
    EXPECT_EQ(handed, (std::vector<std::string>{"1, 1, 0, 20", "0, 2, 0, 30"}))
        << "once per member with a show-at, the scene's type when the member names none";
}

TEST_F(AdsRegionReaderTest, AShowAtOfMinusOneHandsNothingToThePlugin) {
    ASSERT_FALSE(Read(R"({"default":)" + Entry(R"(,"cf_open_ad_showat":-1)") + "}").error);
    EXPECT_EQ(services.journal->Count("android", "configAppOpenAd"), 0);
}

TEST_F(AdsRegionReaderTest, ABadIntervalRowOrAWrongTypeIsAnError) {
    auto reading = Read(R"({"default":)" + Entry(R"(,"interval_showfull":"a,3,2")") + "}");
    ASSERT_TRUE(reading.error);
    EXPECT_NE(reading.error->find("interval_showfull"), std::string::npos);
    // A number may arrive in quotes, but a step given as a bare number is not turned into text.
    reading = Read(R"({"default":)" + Entry(R"(,"step_show_full":6)") + "}");
    ASSERT_TRUE(reading.error);
    EXPECT_NE(reading.error->find("step_show_full"), std::string::npos);
}

}  // namespace
}  // namespace kalvo::sdk
