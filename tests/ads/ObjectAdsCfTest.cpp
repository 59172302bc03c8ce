/*
 * Checks how an ad configuration is loaded from the preferences, parsed from its compact text
 * forms and saved back. Constructing an ObjectAdsCf already performs the load, so tests write
 * preferences first and construct afterwards, or save one object and build a second to see what
 * was kept. Step texts list adapters in a circle and a fallback group; interval texts hold rows of
 * start, end and N.
 */
#include "ads/ObjectAdsCf.h"

#include <gtest/gtest.h>

#include "engine/data/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using Ids = std::vector<int>;

class ObjectAdsCfTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fresh in-memory store for each test acts as a new device, so no saved value can leak
        // from one test into the next.
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Install(nullptr);
    }
    static engine::Prefs& prefs() { return engine::Prefs::Installed(); }

    static std::string Rows(const ObjectAdsCf& config) { return config.listIntervaltoString(); }
};

TEST_F(ObjectAdsCfTest, ANewConfigurationOnAFreshDeviceUsesTheLiveAdapterAndTheDefaults) {
    const ObjectAdsCf config("us");
    // With no code stored, the load replaces the constructor's "us" by "default".
    EXPECT_EQ(config.countrycode, "default") << "the load takes the stored code";
    EXPECT_EQ(config.bnStepShowCircle, Ids{6});
    EXPECT_EQ(config.fullStepShowCircle, Ids{6});
    EXPECT_EQ(config.giftStepShowCircle, Ids{6});
    EXPECT_TRUE(config.bnStepShowRe.empty() && config.fullStepShowRe.empty() &&
                config.giftStepShowRe.empty());
    EXPECT_EQ(config.nativeStepShow, (Ids{0, 10}));
    EXPECT_EQ(config.fullTotalOfday, 200);
    EXPECT_EQ(config.giftTotalOfday, 200);
    EXPECT_EQ(config.fullLevelStart, 2);
    EXPECT_EQ(config.fullDeltatime, 30000);
    EXPECT_EQ(config.giftDeltatime, 30000);
    EXPECT_EQ(config.fullDefaultNumover, 1) << "2 before the load, 1 after it";
    EXPECT_TRUE(config.listIntervalShow.empty());
    EXPECT_EQ(config.countWaitSplash, 6);
    EXPECT_EQ(config.typeLoadStart, 1);
}

TEST_F(ObjectAdsCfTest, ASavedConfigurationIsWhatTheNextOneStartsFrom) {
    ObjectAdsCf config("default");
    config.fullTotalOfday = 7;
    config.fullLevelStart = 4;
    config.fullDefaultNumover = 3;
    config.fullDeltatime = 45000;
    config.giftTotalOfday = 9;
    config.giftDeltatime = 12000;
    config.countWaitSplash = 2;
    // The parser returns a value when a row cannot be read, so an empty result means success.
    ASSERT_FALSE(config.parserIntervalnumoverfull("1,3,2;8,20,3"));
    config.saveAllConfig();
    EXPECT_EQ(prefs().GetString("cf_step_full"), "cir:6");
    EXPECT_EQ(prefs().GetString("cf_step_gift"), "cir:6");
    EXPECT_EQ(prefs().GetString("cf_step_banner"), "cir:6");
    EXPECT_EQ(prefs().GetString("cf_fullNumover"), "1,3,2;8,20,3");
    EXPECT_EQ(prefs().GetInt("cf_fulldefaultnumover"), 3);
    EXPECT_EQ(prefs().GetInt("cf_wait_splash"), 2);

    // Built with another country code, to show that the saved values come from the shared
    // preferences and do not depend on the code passed in.
    const ObjectAdsCf next("us");
    EXPECT_EQ(next.fullTotalOfday, 7);
    EXPECT_EQ(next.fullLevelStart, 4);
    EXPECT_EQ(next.fullDefaultNumover, 3);
    EXPECT_EQ(next.fullDeltatime, 45000);
    EXPECT_EQ(next.giftTotalOfday, 9);
    EXPECT_EQ(next.giftDeltatime, 12000);
    EXPECT_EQ(next.countWaitSplash, 2);
    EXPECT_EQ(Rows(next), "1,3,2;8,20,3");
}

TEST_F(ObjectAdsCfTest, AFormatWithNoAdapterIsNotWrittenBack) {
    prefs().SetString("cf_step_full", "cir:1,2");
    ObjectAdsCf config("default");
    // The stored step must outlast a save with both lists empty; otherwise the next load would
    // find no adapters in it.
    config.fullStepShowCircle.clear();
    config.fullStepShowRe.clear();
    config.saveFullConfig();
    EXPECT_EQ(prefs().GetString("cf_step_full"), "cir:1,2") << "nothing written when both lists are empty";
    EXPECT_EQ(prefs().GetInt("cf_fullTotalOfday"), 200) << "the rest of the format is written";
}

struct IntervalCase {
    const char* text;
    const char* kept;  // the rows kept, as written back
    bool readable;     // every row's parts read as integers
};

class IntervalRowsTest : public ObjectAdsCfTest, public testing::WithParamInterface<IntervalCase> {};

// Dropping a row and reporting it are separate: a row can break the rules and vanish quietly,
// while a part that is not an integer is also reported to the caller.
TEST_P(IntervalRowsTest, KeepsTheRowsWithAnEndAboveTheStartAndAnNNotNegative) {
    ObjectAdsCf config("default");
    const auto bad = config.parserIntervalnumoverfull(GetParam().text);
    EXPECT_EQ(Rows(config), GetParam().kept);
    EXPECT_EQ(!bad.has_value(), GetParam().readable);
}

// 5,5,4 goes because its end equals its start. An N of 0 is kept and -1 is not. Rows of two or
// four parts are dropped without a report, and spaces and tabs around parts are ignored. A letter,
// or 99999999999 which overflows an int, is reported, yet the good row 4,6,2 after a bad one is
// still kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, IntervalRowsTest,
    testing::Values(IntervalCase{"1,3,2;5,5,4;8,20,3", "1,3,2;8,20,3", true},
                    IntervalCase{"1,3,0", "1,3,0", true}, IntervalCase{"1,3,-1", "", true},
                    IntervalCase{"1,3", "", true}, IntervalCase{"1,3,2,4", "", true},
                    IntervalCase{" 2 , 9 ,\t3 ", "2,9,3", true}, IntervalCase{"a,3,2;4,6,2", "4,6,2", false},
                    IntervalCase{"1,3,99999999999", "", false}, IntervalCase{"", "", true}));

TEST_F(ObjectAdsCfTest, AStoredRowThatDoesNotReadIsDroppedAtTheLoad) {
    prefs().SetString("cf_fullNumover", "1,3,2;x,4,1;5,9,3");
    const ObjectAdsCf config("default");
    EXPECT_EQ(Rows(config), "1,3,2;5,9,3");
    // A constructor has no result to return, so the bad row shows up in the log instead, and the
    // rows on both sides of it survive.
    EXPECT_TRUE(log.Contains("x,4,1"));
}

TEST_F(ObjectAdsCfTest, StepParsersAlwaysReadTheLiveAdapterWhateverTheyAreGiven) {
    ObjectAdsCf config("default");
    config.fullStepShowRe = {3};
    // Neither group of the given text is used: the circle becomes 6 rather than 1,2, and the 4
    // does not replace the fallback 3.
    config.parSerStepFull("cir:1,2#re:4");
    EXPECT_EQ(config.fullStepShowCircle, Ids{6});
    EXPECT_EQ(config.fullStepShowRe, Ids{3}) << "the fallback list keeps what it held";
    config.parSerStepGift("");
    EXPECT_EQ(config.giftStepShowCircle, Ids{6}) << "an empty step changes nothing";
}

TEST_F(ObjectAdsCfTest, TheStepGrammarReadsCircleAndFallbackGroups) {
    // Both lists start with a 9, so the checks show that a group replaces its list rather than
    // adding to it.
    Ids circle{9};
    Ids fallback{9};
    // The item x is skipped, the empty group between the two # signs and the unknown group are
    // ignored, and the space before 5 is trimmed.
    ObjectAdsCf::ParseStep("cir:1,x,2##re:4, 5#other:7", circle, fallback);
    EXPECT_EQ(circle, (Ids{1, 2}));
    EXPECT_EQ(fallback, (Ids{4, 5}));
    ObjectAdsCf::ParseStep("re:8", circle, fallback);
    EXPECT_EQ(circle, (Ids{1, 2})) << "a missing group leaves its list";
    EXPECT_EQ(fallback, Ids{8});
    // An empty list leaves out its whole group, so no bare label or stray # is written.
    EXPECT_EQ(ObjectAdsCf::StepToString({6}, {}), "cir:6");
    EXPECT_EQ(ObjectAdsCf::StepToString({1, 2}, {3}), "cir:1,2#re:3");
    EXPECT_EQ(ObjectAdsCf::StepToString({}, {3}), "re:3");
    EXPECT_EQ(ObjectAdsCf::StepToString({}, {}), "");
}

TEST_F(ObjectAdsCfTest, TheNativeListKeepsItsIntegerItems) {
    ObjectAdsCf config("default");
    config.parSerStepNative("0,x,10");
    EXPECT_EQ(config.nativeStepShow, (Ids{0, 10}));
    // An empty text leaves the list as it was instead of clearing it.
    config.parSerStepNative("");
    EXPECT_EQ(config.nativeStepShow, (Ids{0, 10}));
}

}  // namespace
