/*
 * Checks the two lookups between country and language codes with tables of inputs and expected
 * results, plus the debug line that one of them writes. Both lookups ignore letter case, but they
 * differ on a miss: one answers "default", the other returns the input in lower case.
 */
#include "sdk/CountryCodeUtil.h"

#include <gtest/gtest.h>

#include "engine/util/Log.h"

namespace {

// Both suites share this pair. The input is a country code in the first and a language code in the
// second.
struct Case {
    const char* input;
    const char* expected;
};

class LanguageFromCountryTest : public ::testing::TestWithParam<Case> {
protected:
    engine::LogCapture log;  // keeps the lookups' debug lines out of the test output
};

TEST_P(LanguageFromCountryTest, FirstCultureNameContainingTheCodeWins) {
    EXPECT_EQ(CountryCodeUtil::getLanguageCodeFromCountryCode(GetParam().input), GetParam().expected);
}

// The order of the culture names decides the result, not the main language of the country: "gb"
// gives "cy" and "es" gives "ca". Reordering that list would break these rows. An empty code must
// be caught as a miss, since an empty string is contained in every name.
INSTANTIATE_TEST_SUITE_P(Codes, LanguageFromCountryTest,
                         ::testing::Values(Case{"gb", "cy"}, Case{"es", "ca"}, Case{"in", "gu"},
                                           Case{"ch", "de"}, Case{"be", "fr"}, Case{"us", "en"},
                                           Case{"mx", "es"}, Case{"br", "pt"}, Case{"vn", "vi"},
                                           Case{"se", "se"}, Case{"VN", "vi"}, Case{"ru", "ru"},
                                           Case{"jp", "ja"}, Case{"tr", "tr"}, Case{"de", "de"},
                                           Case{"kg", "ky"}, Case{"", "default"}, Case{"xx", "default"},
                                           Case{"zz", "default"}));

class CountryFromLanguageTest : public ::testing::TestWithParam<Case> {};

TEST_P(CountryFromLanguageTest, MapsTheFewKnownCodesAndLowerCasesTheRest) {
    EXPECT_EQ(CountryCodeUtil::convertToCountryCode(GetParam().input), GetParam().expected);
}

// "US" is not a known language code, so it falls through to "us", and an empty input stays empty.
INSTANTIATE_TEST_SUITE_P(Codes, CountryFromLanguageTest,
                         ::testing::Values(Case{"sq", "al"}, Case{"hy", "am"}, Case{"ps", "af"},
                                           Case{"fa", "af"}, Case{"VI", "vn"}, Case{"ar", "ae"},
                                           Case{"ca", "ad"}, Case{"zh-Hans", "cn"}, Case{"US", "us"},
                                           Case{"", ""}));

TEST(CountryCodeUtilTest, LogsTheMatch) {
    engine::LogCapture log;
    (void)CountryCodeUtil::getLanguageCodeFromCountryCode("gb");
    // The line shows the code in upper case although "gb" was passed in.
    EXPECT_TRUE(log.Contains("mysdk: getLanguageCodeFromCountryCode countryCode=GB, re=cy"));
}

}  // namespace
