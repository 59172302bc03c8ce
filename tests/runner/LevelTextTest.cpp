/*
 * Pins down how level data turns into text and back: reading integers, rounding to 16 bits,
 * writing numbers, and joining or splitting lists of module codes. Input that doesn't fit gives an
 * empty optional instead of a partial value. MapString::Parse follows the same length rule as
 * LevelText::IsPresent, so a very short text counts as absent even if its items are good.
 */
#include "runner/LevelText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "runner/MapString.h"

namespace {

TEST(LevelTextTest, TenCharactersOrFewerAreAbsent) {
    EXPECT_FALSE(LevelText::IsPresent(""));
    EXPECT_FALSE(LevelText::IsPresent("1000,20001"));  // 10
    EXPECT_TRUE(LevelText::IsPresent("1000,200011"));  // 11
}

// Spaces around the number and a single sign are accepted; a second sign, a fraction, a hex prefix
// or trailing letters are not.
TEST(LevelTextTest, ParseInt32) {
    const std::pair<const char*, std::optional<int>> table[] = {{"0", 0},
                                                                {"-5", -5},
                                                                {"+7", 7},
                                                                {" 42 ", 42},
                                                                {"2147483647", 2147483647},
                                                                {"-2147483648", INT32_MIN},
                                                                {"2147483648", std::nullopt},
                                                                {"", std::nullopt},
                                                                {"12a", std::nullopt},
                                                                {"1.5", std::nullopt},
                                                                {"--1", std::nullopt},
                                                                {"+-1", std::nullopt},
                                                                {" ", std::nullopt},
                                                                {"0x10", std::nullopt}};
    for (const auto& [text, expected] : table)
        EXPECT_EQ(LevelText::ParseInt32(text), expected) << '"' << text << '"';
}

// Wrapping would turn 70000 into 70000 - 65536 = 4464, a plausible but wrong value.
TEST(LevelTextTest, Int16IsMalformedOutsideItsRangeNotWrapped) {
    EXPECT_EQ(LevelText::ToInt16(32767.0), 32767);
    EXPECT_EQ(LevelText::ToInt16(-32768.0), -32768);
    EXPECT_EQ(LevelText::ToInt16(32768.0), std::nullopt);
    EXPECT_EQ(LevelText::ToInt16(70000.0), std::nullopt);
    EXPECT_EQ(LevelText::ToInt16(-40000.0), std::nullopt);
    EXPECT_EQ(LevelText::ToInt16(2.5), 2);  // halves to even
    EXPECT_EQ(LevelText::ToInt16(3.5), 4);
}

TEST(LevelTextTest, NumbersUseAFullStopInAnyLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the name is
    // copied first.
    const std::string saved = previous ? previous : "C";
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(LevelText::Number(12.5f), "12.5");
    EXPECT_EQ(LevelText::Number(0.8f), "0.8");
    EXPECT_EQ(LevelText::Number(240.0f), "240");
    EXPECT_EQ(LevelText::Number(1e8f), "1E+08");
    // The locale belongs to the whole process and GTEST_SKIP returns from the test, so it is
    // restored before that.
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_SKIP() << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(MapStringTest, JoinsAndParsesBack) {
    const std::vector<int> codes{1003, 2005, 0, 4000, 2002, 1007};
    const std::string text = MapString::Join(codes);
    EXPECT_EQ(text, "1003,2005,0,4000,2002,1007");
    EXPECT_EQ(MapString::Parse(text), codes);
    EXPECT_EQ(MapString::Join({}), "");
}

// One bad item spoils the whole text. The first four are longer than ten characters, so it is the
// item that fails them; 99999999999 is all digits but overflows an int.
TEST(MapStringTest, ATextWithANonIntegerItemDoesNotParse) {
    EXPECT_EQ(MapString::Parse("1003,2005,x,4000"), std::nullopt);
    EXPECT_EQ(MapString::Parse("1003,2005,,4000"), std::nullopt);
    EXPECT_EQ(MapString::Parse("1003,2005,4000,"), std::nullopt);
    EXPECT_EQ(MapString::Parse("99999999999,1"), std::nullopt);
    EXPECT_EQ(MapString::Parse("1003,2005"), std::nullopt) << "absent: 9 characters";
}

}  // namespace
