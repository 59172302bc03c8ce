// The string tables shipped with the game.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/JsonDecoder.h"
#include "sdk/GameHelper.h"
#include "tests/sdk/SdkFixture.h"

namespace {

// The parameter is a table's file name under Langs/, without extension.
class StringTablesTest : public sdk_test::SdkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StringTablesTest, EachTableIsAnObjectOfTextsWhoseKeysTheDefaultTableHas) {
    const engine::TextAsset* base = engine::Resources::LoadText("Langs/default");
    const engine::TextAsset* table = engine::Resources::LoadText(std::string("Langs/") + GetParam());
    ASSERT_NE(base, nullptr);
    ASSERT_NE(table, nullptr);
    const MyJson::JsonValue baseValue = MyJson::JsonDecoder::DecodeText(base->text);
    const MyJson::JsonValue value = MyJson::JsonDecoder::DecodeText(table->text);
    ASSERT_NE(value.AsObject(), nullptr);
    EXPECT_GE(value.AsObject()->size(), 10u);
    // The check runs one way: a table may lack keys of the default table but not add its own,
    // "_street" excepted. Keys missing from a table are caught by the scan of the game code below.
    for (const auto& [key, text] : *value.AsObject()) {
        EXPECT_TRUE(text.IsString()) << key;
        EXPECT_TRUE(baseValue.AsObject()->Contains(key) || key == "_street") << GetParam() << ": " << key;
    }
}

// "default" is in the list as well; compared with itself its keys always match, but its size and
// value types are still checked.
INSTANTIATE_TEST_SUITE_P(Languages, StringTablesTest,
                         ::testing::Values("default", "en", "es", "de", "tr", "vi", "ru", "ja"));

// Every key literal ("_…") in the arguments of the game code's table look-ups.
std::set<std::string> KeysAskedByGameCode() {
    // Two levels above the resource folder lies the root that holds the source folders scanned
    // below.
    const std::filesystem::path root =
        std::filesystem::path(CROWDRUN_RESOURCES_DIR).parent_path().parent_path();
    // Takes everything from the opening bracket to the next semicolon, line breaks included, so
    // calls spread over lines and keys chosen by a conditional are found.
    const std::regex call(R"(getStringWithKey\(([^;]*))");
    // Needs a quote, an underscore and at least one more character: from ("_level",
    // StateCapText::FirstCap, "Level ") it takes _level and passes over "Level ".
    const std::regex key(R"re("(_[A-Za-z0-9_]+)")re");
    std::set<std::string> keys;
    for (const char* folder :
         {"core", "runner", "battle", "base", "server", "ads", "sdk", "content", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            // The regex iterators point into the string they search, so source, and arguments
            // below, must be named objects that outlive their loops. The default-built end serves
            // both loops.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
                const std::string arguments = (*it)[1];
                for (std::sregex_iterator k(arguments.begin(), arguments.end(), key); k != end; ++k)
                    keys.insert((*k)[1]);
            }
        }
    }
    return keys;
}

TEST(StringTableKeysTest, EveryKeyTheGameAsksForIsInEveryTable) {
    const std::set<std::string> keys = KeysAskedByGameCode();
    // An empty scan would let the loops below pass without checking anything; this known key shows
    // that the folders and patterns still match.
    ASSERT_TRUE(keys.contains("_level")) << "the scan finds the game's look-ups";
    for (const char* language : {"default", "en", "es", "de", "tr", "vi", "ru", "ja"}) {
        const engine::TextAsset* table = engine::Resources::LoadText(std::string("Langs/") + language);
        ASSERT_NE(table, nullptr) << language;
        const MyJson::JsonValue value = MyJson::JsonDecoder::DecodeText(table->text);
        ASSERT_NE(value.AsObject(), nullptr) << language;
        for (const std::string& key : keys)
            EXPECT_TRUE(value.AsObject()->Contains(key)) << language << ": " << key;
    }
}

class ShippedLanguageTest : public sdk_test::SdkTest {};

TEST_F(ShippedLanguageTest, TurkishCapitalisesWithTheDottedCapitalI) {
    // The preferences come before the spawn, because Awake runs at once and the lines after it
    // already expect Turkish text.
    prefs().SetString("mem_languageCode", "tr");
    prefs().SetString("mem_countryCode", "tr");
    Spawn<kalvo::sdk::GameHelper>("GameHelper");
    // Turkish pairs i with İ and ı with I; ordinary upper-casing would end the word in SIZ. The
    // last argument, "FREE", must not appear, as the table has the key.
    EXPECT_EQ(MutilLanguage::getStringWithKey("_free", StateCapText::AllCap, "FREE"), "ÜCRETSİZ");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::FirstCapOnly, ""), "Bonus seviye");
}

TEST_F(ShippedLanguageTest, RussianAndGermanTables) {
    // This preference alone picks Russian; no language or country code is stored.
    prefs().SetString("mem_set_lang", "ru");
    Spawn<kalvo::sdk::GameHelper>("GameHelper");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::AllCap, ""), "БОНУСНЫЙ УРОВЕНЬ");
    // Switches the table on the live instance, with no new GameHelper.
    MutilLanguage::Instance().setLang("de");
    // Upper-casing ß gives SS, so a text in capitals can be longer than its source.
    EXPECT_EQ(MutilLanguage::getStringWithKey("_street", StateCapText::AllCap, ""), "STRASSE");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_level", StateCapText::FirstCap, "Level "), "Level ");
}

}  // namespace
