/*
 * Checks a text formatter through two tables of parameterized cases and two standalone tests. One
 * table passes a number and a count of significant digits to FormatGeneral. The other runs a
 * stored lambda that calls Format under a log capture, then compares both the text and whether a
 * "format: " line was logged. The standalone tests limit how much a badly malformed pattern may
 * log, and repeat some conversions while a comma-decimal global locale is in force.
 */
#include "engine/util/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct GeneralCase {
    // A float initializer such as 0.1f is widened to double here and becomes about 0.1000000015.
    // Seven significant digits round that tail away, so the table can expect "0.1".
    double value;
    int significant;
    const char* expected;
};

class FormatGeneralTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTest, MatchesDotNetGeneralForm) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.significant), c.expected) << "value " << c.value;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Plain or exponent form depends on the decimal exponent after rounding. With 7 digits, 1234567
// (exponent 6) stays plain while 12345678 (exponent 7) becomes 1.234568E+07; at the small end
// 0.0001 (exponent -4) stays plain and 0.00001 becomes 1E-05. With 3 digits the upper switch comes
// sooner, so 1234.5 gives 1.23E+03. Negative zero loses its sign, and a digit count of 0 still
// prints 0.5 in full.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    ::testing::Values(GeneralCase{12.5, 7, "12.5"}, GeneralCase{1.0f / 3.0f, 7, "0.3333333"},
                      GeneralCase{12345678, 7, "1.234568E+07"}, GeneralCase{0.00001, 7, "1E-05"},
                      GeneralCase{0.0001, 7, "0.0001"}, GeneralCase{-0.75, 7, "-0.75"},
                      GeneralCase{100, 7, "100"}, GeneralCase{1234567, 7, "1234567"}, GeneralCase{0, 7, "0"},
                      GeneralCase{-0.0, 7, "0"}, GeneralCase{std::nan(""), 7, "NaN"},
                      GeneralCase{kInf, 7, "Infinity"}, GeneralCase{-kInf, 7, "-Infinity"},
                      // Rounding first may move the exponent across the switch point.
                      GeneralCase{9999999.6, 7, "1E+07"}, GeneralCase{9999999.4, 7, "9999999"},
                      GeneralCase{0.000099999996, 7, "0.0001"}, GeneralCase{0.1f, 7, "0.1"},
                      GeneralCase{1e100, 7, "1E+100"}, GeneralCase{-1.5e-300, 7, "-1.5E-300"},
                      GeneralCase{123.456, 3, "123"}, GeneralCase{1234.5, 3, "1.23E+03"},
                      // Halfway cases round away from zero.
                      GeneralCase{0.125, 2, "0.13"}, GeneralCase{2.5, 1, "3"}, GeneralCase{-2.5, 1, "-3"},
                      GeneralCase{0.5, 0, "0.5"}, GeneralCase{1.0 / 3.0, 17, "0.33333333333333331"}));

// A case computes its text when run, so debug lines go to the test's capture.
struct FormatCase {
    // CaseName turns this into part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<std::string()> format;
    const char* expected;
    // True for patterns with a malformed or unusable placeholder. The default of false also makes
    // a case fail when a well-formed pattern logs a problem.
    bool logs = false;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, ProducesExpectedText) {
    const auto& c = GetParam();
    // The capture must exist before c.format() runs, because problem lines are logged during that
    // call.
    LogCapture log;
    EXPECT_EQ(c.format(), c.expected);
    // Comparing with c.logs checks both directions: bad patterns must log and good ones must stay
    // silent. The captured lines are printed on a mismatch.
    EXPECT_EQ(log.Contains("format: "), c.logs) << ::testing::PrintToString(log.Lines());
}

// Replaces the default numeric suffix, so a failure reads
// Table/FormatTest.ProducesExpectedText/ZeroPad instead of ending in an index.
std::string CaseName(const ::testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

// A placeholder that cannot be used stays in the output as written, while valid ones around it are
// still expanded: "{x} {0}" with 1 gives "{x} 1". Widths count characters, not bytes, so the
// two-byte "é" in width 3 gets two spaces. A negative value that rounds to zero drops its sign.
// The F2 case expects 1.00 because 1.005f is really about 1.004999995, just below the halfway
// point.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatTest,
    ::testing::Values(
        FormatCase{"Plain", [] { return Format("Level {0} of {1}", 3, 10); }, "Level 3 of 10"},
        FormatCase{"Reordered", [] { return Format("{1}-{0}-{1}", "a", std::string("b")); }, "b-a-b"},
        FormatCase{"NoArguments", [] { return Format("just text"); }, "just text"},
        FormatCase{"FloatGeneral", [] { return Format("{0}", 1.0f / 3.0f); }, "0.3333333"},
        FormatCase{"DoubleGeneral", [] { return Format("{0}", 12345678.0); }, "1.234568E+07"},
        FormatCase{"Int64AndUnsigned",
                   [] { return Format("{0} {1}", std::int64_t{-9'000'000'000}, 4'000'000'000u); },
                   "-9000000000 4000000000"},
        FormatCase{"Int64Min", [] { return Format("{0}", std::numeric_limits<std::int64_t>::min()); },
                   "-9223372036854775808"},
        FormatCase{"BoolCharView", [] { return Format("{0} {1} {2}", true, 'x', std::string_view("view")); },
                   "True x view"},
        FormatCase{"NullCString", [] { return Format("[{0}]", static_cast<const char*>(nullptr)); }, "[]"},
        FormatCase{"ZeroPad", [] { return Format("{0:000}", 7); }, "007"},
        FormatCase{"ZeroPadWider", [] { return Format("{0:000}", 1005); }, "1005"},
        FormatCase{"ZeroPadNegative", [] { return Format("{0:000}", -5); }, "-005"},
        FormatCase{"ZeroPadFloatRounds", [] { return Format("{0:000}", 2.5f); }, "003"},
        FormatCase{"CustomDecimals", [] { return Format("{0:0.00}", 3.14159); }, "3.14"},
        FormatCase{"CustomDecimalsInt", [] { return Format("{0:0.00}", 5); }, "5.00"},
        FormatCase{"CustomOptional", [] { return Format("{0:0.##} {1:0.##}", 1.5, 2.0); }, "1.5 2"},
        FormatCase{"CustomGrouped", [] { return Format("{0:#,##0}", 1234567); }, "1,234,567"},
        FormatCase{"CustomHalfAway", [] { return Format("{0:0.00}", 0.125); }, "0.13"},
        FormatCase{"CustomNegativeZero", [] { return Format("{0:0.00}", -0.001); }, "0.00"},
        FormatCase{"Fixed", [] { return Format("{0:F2}", 1.005f); }, "1.00"},
        FormatCase{"FixedDefault", [] { return Format("{0:F}", 2.0); }, "2.00"},
        FormatCase{"FixedCarry", [] { return Format("{0:F1}", 9.96); }, "10.0"},
        FormatCase{"FixedZero", [] { return Format("{0:F0}", 0.4f); }, "0"},
        FormatCase{"FixedLowerCase", [] { return Format("{0:f3}", -1.5); }, "-1.500"},
        FormatCase{"Number", [] { return Format("{0:N0}", 1234567.8); }, "1,234,568"},
        FormatCase{"NumberInt", [] { return Format("{0:N2}", -1234); }, "-1,234.00"},
        FormatCase{"Digits", [] { return Format("{0:D4}", 42); }, "0042"},
        FormatCase{"GeneralDigits", [] { return Format("{0:G3}", 3.14159); }, "3.14"},
        FormatCase{"NonFiniteFixed", [] { return Format("{0:F2}", std::nan("")); }, "NaN"},
        FormatCase{"AlignRight", [] { return Format("[{0,5}]", 42); }, "[   42]"},
        FormatCase{"AlignLeft", [] { return Format("[{0,-5:0.0}]", 1.25); }, "[1.3  ]"},
        FormatCase{"AlignUtf8", [] { return Format("[{0,3}]", "é"); }, "[  é]"},
        FormatCase{"StringIgnoresFormat", [] { return Format("{0:000}", "abc"); }, "abc"},
        FormatCase{"Escapes", [] { return Format("{{{0}}} {{}}", 1); }, "{1} {}"},
        FormatCase{"IndexBeyond", [] { return Format("{0} and {2}", 1, 2); }, "1 and {2}", true},
        FormatCase{"NotANumber", [] { return Format("{x} {0}", 1); }, "{x} 1", true},
        FormatCase{"EmptyPlaceholder", [] { return Format("{}", 1); }, "{}", true},
        FormatCase{"Unclosed", [] { return Format("a {0} b {1", 1, 2); }, "a 1 b {1", true},
        FormatCase{"LoneClose", [] { return Format("a } {0}", 1); }, "a } 1", true},
        FormatCase{"NestedOpen", [] { return Format("{0{1}}", 1, 2); }, "{0{1}}", true},
        FormatCase{"UnknownFormat", [] { return Format("{0:X4}", 255); }, "{0:X4}", true},
        FormatCase{"DigitsOnFloat", [] { return Format("{0:D3}", 1.5); }, "{0:D3}", true},
        FormatCase{"HugeIndex", [] { return Format("{99999999999}", 1); }, "{99999999999}", true},
        FormatCase{"HugeWidth", [] { return Format("{0,999999}", 1); }, "{0,999999}", true}),
    CaseName);

// A long pattern full of bad placeholders is copied through once: each problem line quotes only the
// start of the pattern, and only the first few problems get a line of their own.
TEST(FormatProblemsTest, LongMalformedPatternLogsABoundedAmount) {
    // Each repeat holds two problems, a non-numeric placeholder and a lone closing brace. The
    // finished pattern is 600,000 characters long with 200,000 problems, so one log line for each
    // would be plain to see.
    std::string pattern;
    for (int i = 0; i < 100'000; ++i)
        pattern += "{x} } ";
    LogCapture log;
    EXPECT_EQ(Format(pattern, 1), pattern);
    std::size_t logged = 0;
    for (const auto& line : log.Lines())
        logged += line.size();
    // The limit covers the individually logged problems together with the "more problems in"
    // summary checked below.
    EXPECT_LE(log.Lines().size(), 9u);
    // One line quoting the whole pattern would alone exceed this limit 300 times over.
    EXPECT_LT(logged, 2000u);
    EXPECT_TRUE(log.Contains("more problems in"));
}

// Restores the "C" locale even when a check fails.
class CommaLocaleTest : public ::testing::Test {
protected:
    // setlocale changes the whole process, so a comma locale left in place would reach later tests
    // in the same run. GoogleTest calls TearDown after a failed ASSERT or a skip as well.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocaleTest, OutputIgnoresTheGlobalLocale) {
    const char* found = nullptr;
    // The same locale goes by different spellings on different systems. A successful setlocale
    // call also makes that locale current, so the loop stops at the first hit and needs no second
    // call.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
    // Without this check a locale that uses a point would let the comparisons below pass without
    // proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatGeneral(12.5), "12.5");
    EXPECT_EQ(FormatGeneral(12345678), "1.234568E+07");
    // The comma still groups thousands in 1,234,567 although the active locale uses it as the
    // decimal mark. The tie -2.25 rounds away from zero to -2.3.
    EXPECT_EQ(Format("{0} {1:0.00} {2:N0} {3:F1}", 0.75f, 3.14159, 1234567, -2.25),
              "0.75 3.14 1,234,567 -2.3");
}

}  // namespace
}  // namespace engine
