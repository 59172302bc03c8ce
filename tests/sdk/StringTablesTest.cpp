// The string tables shipped with the game.
#include "core/JsonDecoder.h"
#include "sdk/GameHelper.h"
#include "tests/sdk/SdkFixture.h"

namespace {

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
    for (const auto& [key, text] : *value.AsObject()) {
        EXPECT_TRUE(text.IsString()) << key;
        EXPECT_TRUE(baseValue.AsObject()->Contains(key) || key == "_street") << GetParam() << ": " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StringTablesTest,
                         ::testing::Values("default", "en", "es", "de", "tr", "vi", "ru", "ja"));

class ShippedLanguageTest : public sdk_test::SdkTest {};

TEST_F(ShippedLanguageTest, TurkishCapitalisesWithTheDottedCapitalI) {
    prefs().SetString("mem_languageCode", "tr");
    prefs().SetString("mem_countryCode", "tr");
    Spawn<kalvo::sdk::GameHelper>("GameHelper");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_free", StateCapText::AllCap, "FREE"), "ÜCRETSİZ");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::FirstCapOnly, ""), "Bonus seviye");
}

TEST_F(ShippedLanguageTest, RussianAndGermanTables) {
    prefs().SetString("mem_set_lang", "ru");
    Spawn<kalvo::sdk::GameHelper>("GameHelper");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_bonuslevel", StateCapText::AllCap, ""), "БОНУСНЫЙ УРОВЕНЬ");
    MutilLanguage::Instance().setLang("de");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_street", StateCapText::AllCap, ""), "STRASSE");
    EXPECT_EQ(MutilLanguage::getStringWithKey("_level", StateCapText::FirstCap, "Level "), "Level ");
}

}  // namespace
