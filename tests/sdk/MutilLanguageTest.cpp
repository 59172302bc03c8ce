/*
 * Exercises the string tables behind MutilLanguage, from choosing a language to the text shown by
 * a TextMutil label. The fixture writes small JSON tables, and DeviceWith stores a country and
 * language before spawning the GameHelper that the table choice depends on. Lookups then go
 * through the chosen table, the default table and last the caller's own default. Later tests
 * change the language at run time, through reInitRes or setLang, and check that registered labels
 * follow. The capitalisation cases call ApplyStateCap directly and need no table.
 */
#include "sdk/MutilLanguage.h"

#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"
#include "sdk/GameHelper.h"
#include "sdk/TextMutil.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using kalvo::sdk::GameHelper;

// String tables written per test into a temporary resource root.
class MutilLanguageTest : public sdk_test::SdkTest {
protected:
    // The es and cy tables lack some keys of the default one on purpose, so a test can tell a
    // translated text from one that fell back.
    void SetUp() override {
        SdkTest::SetUp();
        UseTempResources();
        Write("Langs/default.json",
              R"({"_hello":"Hello","_bonuslevel":"Bonus Level","_only_default":"Base"})");
        Write("Langs/es.json", R"({"_hello":"Hola","_bonuslevel":"nivel extra"})");
        Write("Langs/cy.json", R"({"_hello":"Helo"})");
        Write("Langs/fr.json", R"({"a":"bc"})");  // exactly 10 characters
        // The country comes only where a test sets it, never from a late answer.
        sim.android->SetCountryAnswer(std::nullopt);
    }

    // A device-services object whose country and language are set before its own start-up runs.
    GameHelper* DeviceWith(const std::string& country, const std::string& language) {
        // Both preferences must be written before Spawn, because the object reads them while
        // starting. A player choice in mem_set_lang has to be stored before this call too.
        prefs().SetString("mem_countryCode", country);
        prefs().SetString("mem_languageCode", language);
        sim.android->SetLanguageAnswer(language);
        return Spawn<GameHelper>("GameHelper");
    }

    static std::string Text(const char* key) {
        return MutilLanguage::getStringWithKey(key, StateCapText::None, "<none>");
    }
};

TEST_F(MutilLanguageTest, NoTableYetGivesTheCallersDefault) {
    EXPECT_EQ(MutilLanguage::Find(), nullptr);
    // The caller's default is capitalised like a text that was found, hence the upper-case result.
    EXPECT_EQ(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::AllCap, "Bonus Level"),
              "BONUS LEVEL");
    EXPECT_EQ(MutilLanguage::Find(), nullptr) << "a lookup does not create the table";
}

struct ChoiceCase {
    const char* name;
    const char* country;
    const char* language;
    const char* playerChoice;  // null: none stored
    const char* expectedTable;
    const char* expectedHello;
};

class MutilLanguageChoiceTest : public MutilLanguageTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MutilLanguageChoiceTest, ChoosesTheTableAndFallsBack) {
    const ChoiceCase& c = GetParam();
    // A null leaves the preference absent, which is a different case from a stored "default".
    if (c.playerChoice) prefs().SetString("mem_set_lang", c.playerChoice);
    DeviceWith(c.country, c.language);
    // The code names the language chosen, not a file that was found: country de gives "de"
    // although no such table exists, and the texts then come from the default table.
    EXPECT_EQ(MutilLanguage::Instance().languageCode4mutil, c.expectedTable);
    EXPECT_EQ(Text("_hello"), c.expectedHello);
    EXPECT_EQ(Text("_only_default"), "Base") << "the default table fills what the chosen one lacks";
    EXPECT_EQ(Text("_missing"), "<none>");
}

// The order of choice is the player's stored language, then the device language, then the language
// of the country, then "default". A device language of en is passed over in favour of the country,
// so gb with en gives cy. A stored "default" does not count as a choice, so us with es still gives
// es.
INSTANTIATE_TEST_SUITE_P(
    Cases, MutilLanguageChoiceTest,
    ::testing::Values(ChoiceCase{"DeviceLanguage", "us", "es", nullptr, "es", "Hola"},
                      ChoiceCase{"EnFallsToTheCountry", "gb", "en", nullptr, "cy", "Helo"},
                      ChoiceCase{"CountryWithoutTable", "de", "en", nullptr, "de", "Hello"},
                      ChoiceCase{"NothingKnown", "", "", nullptr, "default", "Hello"},
                      ChoiceCase{"PlayerChoiceWins", "gb", "es", "cy", "cy", "Helo"},
                      ChoiceCase{"StoredDefaultIsNoChoice", "us", "es", "default", "es", "Hola"},
                      ChoiceCase{"TenCharactersAreEnoughToLoad", "fr", "fr", nullptr, "fr", "Hello"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MutilLanguageTest, MissingDefaultTableLeavesOnlyCallerDefaults) {
    // This second call puts the tables written by SetUp out of reach, so not even the default
    // table can be loaded.
    UseTempResources();
    DeviceWith("", "");
    EXPECT_TRUE(MutilLanguage::Instance().dicStringCurr.empty());
    EXPECT_EQ(Text("_hello"), "<none>");
}

TEST_F(MutilLanguageTest, ReloadingAddsTheCountrysLanguageAndRefreshesRegisteredTexts) {
    auto* go = Create("Caption");
    auto* text = go->AddComponent<engine::Text>();
    auto* label = go->AddComponent<TextMutil>();
    label->key = "_hello";
    DeviceWith("", "en");
    // The label needs a frame to start, register itself in listTxt and write its first text.
    StepFrames(1);
    EXPECT_EQ(text->text(), "Hello");
    ASSERT_EQ(MutilLanguage::Instance().listTxt.size(), 1u);

    // Stands in for a country that becomes known after start-up: mx leads to es. The reload lays
    // the Spanish texts over those already loaded, which is why _only_default still reads Base.
    GameHelper::Instance->countryCode = "mx";
    MutilLanguage::Instance().reInitRes();
    EXPECT_EQ(text->text(), "Hola");
    EXPECT_EQ(Text("_only_default"), "Base") << "keys absent from the new table keep their text";
    EXPECT_TRUE(log.Contains("mysdk: mutil lang reInitRes lang=es"));

    // A destroyed label must leave listTxt, or the next refresh would reach a component that no
    // longer exists.
    engine::Destroy(go);
    EXPECT_TRUE(MutilLanguage::Instance().listTxt.empty());
}

TEST_F(MutilLanguageTest, ReloadingIgnoresTenCharacterTablesAndKeepsARealLanguage) {
    DeviceWith("", "en");
    GameHelper::Instance->countryCode = "fr";
    MutilLanguage::Instance().reInitRes();
    // The reload wants more than 10 characters, and the fr table has exactly 10, so its key a
    // never enters the table.
    EXPECT_EQ(Text("a"), "<none>") << "10 characters are too short for a reload";

    // With es already in place, the country gb, which would otherwise lead to cy, must not replace
    // it.
    MutilLanguage::Instance().languageCode4mutil = "es";
    GameHelper::Instance->countryCode = "gb";
    MutilLanguage::Instance().reInitRes();
    EXPECT_EQ(MutilLanguage::Instance().languageCode4mutil, "es");
}

TEST_F(MutilLanguageTest, SetLangRebuildsTheTableAndRefreshesTexts) {
    auto* go = Create("Caption");
    auto* text = go->AddComponent<engine::Text3D>();
    auto* label = go->AddComponent<TextMutil>();
    label->key = "_hello";
    // The type has to match the component on the object, here a Text3D, for the label to write to
    // it.
    label->typeText = TypeText::Text_Mesh_pro;
    label->stateCap = StateCapText::AllCap;
    DeviceWith("us", "es");
    StepFrames(1);
    EXPECT_EQ(text->text(), "HOLA");
    // Unlike reInitRes, setLang starts from an empty table. The cy table has no _bonuslevel, so
    // the default text returns instead of the Spanish "nivel extra". The label's AllCap setting is
    // applied again on the refresh, giving HELO from Helo.
    MutilLanguage::Instance().setLang("cy");
    EXPECT_EQ(prefs().GetString("mem_set_lang"), "cy");
    EXPECT_EQ(text->text(), "HELO");
    EXPECT_EQ(Text("_bonuslevel"), "Bonus Level") << "the Spanish text was discarded";
}

TEST_F(MutilLanguageTest, TextMutilWithEmptyKeyKeepsItsTextAndAMissingKeyBlanksIt) {
    DeviceWith("us", "es");
    auto* go = Create("Caption");
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("as placed");
    auto* label = go->AddComponent<TextMutil>();
    EXPECT_TRUE(label->isView);
    // Lets the label start up with its empty key, to show that starting does not wipe the placed
    // text either.
    StepFrames(1);
    EXPECT_FALSE(label->setText());
    EXPECT_EQ(text->text(), "as placed");
    // The return value says that a key was there to apply, not that a text was found: an unknown
    // key returns true and leaves the text blank.
    EXPECT_TRUE(label->setText("_nope"));
    EXPECT_EQ(text->text(), "");
    // isView follows the enabled state of the label, already true when the component is added and
    // false once it is disabled.
    label->SetEnabled(false);
    EXPECT_FALSE(label->isView);
}

struct CapCase {
    const char* text;
    StateCapText state;
    const char* language;
    const char* expected;
};

class CapitalisationTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapitalisationTest, FollowsUnicodeRulesOfTheLanguage) {
    const CapCase& c = GetParam();
    EXPECT_EQ(MutilLanguage::ApplyStateCap(c.text, c.state, c.language), c.expected);
}

// FirstCap raises the first letter and leaves the rest, while FirstCapOnly also lowers the rest:
// "hEllo wORLD" becomes "HEllo wORLD" or "Hello world". A value outside the enum leaves the text
// as it is. Turkish pairs i with İ and ı with I, so the language must be passed on. "straße" grows
// to "STRASSE", and first letters such as ấ take several bytes, so working byte by byte would
// break these rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalisationTest,
    ::testing::Values(CapCase{"hEllo wORLD", StateCapText::FirstCapOnly, "default", "Hello world"},
                      CapCase{"hEllo wORLD", StateCapText::FirstCap, "default", "HEllo wORLD"},
                      CapCase{"hEllo wORLD", StateCapText::AllCap, "default", "HELLO WORLD"},
                      CapCase{"hEllo wORLD", StateCapText::AllLow, "default", "hello world"},
                      CapCase{"hEllo wORLD", StateCapText::None, "default", "hEllo wORLD"},
                      CapCase{"hEllo", static_cast<StateCapText>(9), "default", "hEllo"},
                      CapCase{"", StateCapText::AllCap, "default", ""},
                      CapCase{"x", StateCapText::FirstCap, "default", "X"},
                      CapCase{"x", StateCapText::FirstCapOnly, "default", "X"},
                      CapCase{"istanbul", StateCapText::AllCap, "tr", "İSTANBUL"},
                      CapCase{"istanbul", StateCapText::FirstCap, "tr", "İstanbul"},
                      CapCase{"ISPARTA", StateCapText::AllLow, "tr", "ısparta"},
                      CapCase{"istanbul", StateCapText::AllCap, "default", "ISTANBUL"},
                      CapCase{"straße", StateCapText::AllCap, "de", "STRASSE"},
                      CapCase{"ấn tượng", StateCapText::FirstCapOnly, "vi", "Ấn tượng"},
                      CapCase{"đƯỜNG", StateCapText::FirstCapOnly, "vi", "Đường"},
                      CapCase{"бОНУСНЫЙ уровень", StateCapText::FirstCapOnly, "ru", "Бонусный уровень"},
                      CapCase{"ёлка", StateCapText::AllCap, "ru", "ЁЛКА"},
                      CapCase{"ボーナス", StateCapText::AllCap, "ja", "ボーナス"}));

}  // namespace
