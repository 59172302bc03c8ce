/*
 * Holds the interface strings of one language and hands them out by key with the requested
 * capitalisation. The language comes from the player's stored choice, else from the device, and
 * its table is laid over the default one, which fills the gaps. Texts on screen register
 * themselves and are set again after a language change. Lookups also work while no instance
 * exists, by using the caller's fallback text.
 */
#include "sdk/MutilLanguage.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/JsonDecoder.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/util/Log.h"
#include "sdk/CountryCodeUtil.h"
#include "sdk/GameHelper.h"
#include "sdk/TextMutil.h"

namespace {

constexpr std::string_view kSetLangKey = "mem_set_lang";
constexpr std::string_view kDefaultTable = "default";
// A table text must be longer than this to count: shorter texts are placeholders or damage.
constexpr int kMinTableLengthOnLoad = 9;
// Reloading is stricter by one character.
constexpr int kMinTableLengthOnReload = 10;

// Sole owner of the instance. Instance() fills it on demand, while Find() and getStringWithKey
// only look, so asking for a text does not create the object.
std::unique_ptr<MutilLanguage>& Slot() {
    static std::unique_ptr<MutilLanguage> instance;
    return instance;
}

// "en" counts as missing as well. A device reporting "en" is therefore asked for its country's
// language, and reInitRes may still replace an English start.
bool LanguageMissing(std::string_view language) {
    return language.empty() || language == "default" || language == "en";
}

// The player's language choice, empty when there is none ("default" or empty stored).
std::string PlayerChoice() {
    std::string choice = engine::Prefs::Installed().GetString(kSetLangKey, "");
    return choice == kDefaultTable ? std::string() : choice;
}

// The language of the device services, else the one of the device's country.
std::string DeviceLanguage() {
    const kalvo::sdk::GameHelper* device = kalvo::sdk::GameHelper::Instance;
    if (device && !LanguageMissing(device->languageCode)) return device->languageCode;
    return CountryCodeUtil::getLanguageCodeFromCountryCode(device ? device->countryCode : std::string());
}

// The text length as the phone counts it (UTF-16 units).
int TextLength(std::string_view text) {
    // Bytes would overstate the length: "é" takes two bytes in UTF-8 but one unit here, and an
    // emoji takes four bytes but two units.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .length();
}

// The table at "Langs/" + code when its text is longer than `minLength`, else none.
const engine::TextAsset* LoadTable(std::string_view code, int minLength) {
    const engine::TextAsset* asset = engine::Resources::LoadText("Langs/" + std::string(code));
    // The limit itself is too short: with `minLength` 9 a table needs at least 10 units, with 10
    // at least 11.
    if (!asset || TextLength(asset->text) <= minLength) return nullptr;
    return asset;
}

// Calls `put(key, text)` for every string member of the table; other members are reported.
template <class Put>
void ForEachEntry(const engine::TextAsset& asset, Put put) {
    const MyJson::JsonValue table = MyJson::JsonDecoder::DecodeText(asset.text);
    const MyJson::JsonObject* members = table.AsObject();
    if (!members) {
        engine::Log::Debug("mysdk: mutil lang table " + asset.name + " is not a JSON object");
        return;
    }
    for (const auto& [key, value] : *members) {
        if (const std::string* text = value.AsString())
            put(key, *text);
        else
            engine::Log::Debug("mysdk: mutil lang table " + asset.name + ": key " + key + " is not a text");
    }
}

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

MutilLanguage& MutilLanguage::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new MutilLanguage());
    return *slot;
}

MutilLanguage* MutilLanguage::Find() {
    return Slot().get();
}

// Destroys the instance, so references taken from Instance() earlier are no longer valid; the next
// call to Instance() makes a new one.
void MutilLanguage::ResetInstance() {
    Slot().reset();
}

std::string MutilLanguage::ChooseLanguage() {
    std::string code = PlayerChoice();
    if (code.empty()) code = DeviceLanguage();
    return code.empty() ? std::string(kDefaultTable) : code;
}

// Writes the language's table first, then lets the default table add what is absent. It does not
// clear `dicStringCurr`, so a caller switching languages must do that beforehand.
void MutilLanguage::initRes() {
    engine::Log::Debug("mysdk: mutil lang initRes 0");
    languageCode4mutil = ChooseLanguage();
    const engine::TextAsset* table = LoadTable(languageCode4mutil, kMinTableLengthOnLoad);
    bool isBase = languageCode4mutil == kDefaultTable;
    if (!table) {
        // The default table is taken here at any length, since there is nothing further to fall
        // back on. `languageCode4mutil` keeps the chosen code even though the strings are the
        // default ones.
        table = engine::Resources::LoadText("Langs/" + std::string(kDefaultTable));
        isBase = true;
    }
    if (table)
        ForEachEntry(*table,
                     [this](const std::string& key, const std::string& text) { dicStringCurr[key] = text; });
    if (!isBase) {
        if (const engine::TextAsset* base =
                engine::Resources::LoadText("Langs/" + std::string(kDefaultTable)))
            ForEachEntry(*base, [this](const std::string& key, const std::string& text) {
                // `try_emplace` leaves translated keys alone. If the language has "play" and the
                // default table has "play" and "quit", only "quit" is added.
                dicStringCurr.try_emplace(key, text);
            });
    }
    engine::Log::Debug("mysdk: mutil lang initRes 1");
}

// Second attempt for when the device's language or country becomes known after initRes. It acts
// only while the current language is still empty, "default" or "en".
void MutilLanguage::reInitRes() {
    engine::Log::Debug("mysdk: mutil lang reInitRes 0");
    if (!LanguageMissing(languageCode4mutil)) return;
    // A stored choice is final: a player who picked "en" must not be moved to the device's
    // language.
    if (!PlayerChoice().empty()) return;
    languageCode4mutil = DeviceLanguage();
    engine::Log::Debug("mysdk: mutil lang reInitRes languageCode4mutil=" + languageCode4mutil);
    if (languageCode4mutil.empty() || languageCode4mutil == kDefaultTable) return;
    const engine::TextAsset* table = LoadTable(languageCode4mutil, kMinTableLengthOnReload);
    if (!table) return;
    engine::Log::Debug("mysdk: mutil lang reInitRes lang=" + languageCode4mutil);
    // Overwrites key by key without clearing, so strings the new table lacks keep their earlier
    // text.
    ForEachEntry(*table,
                 [this](const std::string& key, const std::string& text) { dicStringCurr[key] = text; });
    RefreshTexts();
}

void MutilLanguage::setLang(std::string_view lang) {
    // Stored first because initRes reads the choice back from the preferences. Passing "default"
    // or an empty text amounts to no choice, and the device's language is used.
    engine::Prefs::Installed().SetString(kSetLangKey, lang);
    // Without the clear, strings of the previous language would survive: the default table adds
    // only absent keys, so it could not replace them.
    dicStringCurr.clear();
    initRes();
    RefreshTexts();
}

std::string MutilLanguage::getStringWithKey(std::string_view key, StateCapText stateCap,
                                            std::string_view defaulttxt) {
    const auto& slot = Slot();
    std::string text(defaulttxt);
    std::string language(kDefaultTable);
    if (slot) {
        if (auto it = slot->dicStringCurr.find(std::string(key)); it != slot->dicStringCurr.end())
            text = it->second;
        language = slot->languageCode4mutil;
    }
    // The fallback text is capitalised like a found one. Without an instance the language is
    // "default", which selects the root locale.
    return ApplyStateCap(text, stateCap, language);
}

std::string MutilLanguage::ApplyStateCap(std::string_view text, StateCapText state,
                                         std::string_view languageCode) {
    if (text.empty()) return {};
    // Case rules depend on the language: under "tr" a small "i" becomes a dotted capital "İ",
    // under the root locale a plain "I".
    const icu::Locale locale = languageCode.empty() || languageCode == kDefaultTable
                                   ? icu::Locale::getRoot()
                                   : icu::Locale(std::string(languageCode).c_str());
    icu::UnicodeString value = FromUtf8(text);
    auto upperFirst = [&locale](icu::UnicodeString& s) {
        // Measures the first code point, which may take two UTF-16 units. The old length is kept
        // for the replacement because upper-casing can change it: "ß" becomes "SS".
        const int32_t firstLength = U16_LENGTH(s.char32At(0));
        icu::UnicodeString first(s, 0, firstLength);
        first.toUpper(locale);
        s.replace(0, firstLength, first);
    };
    switch (state) {
        case StateCapText::FirstCap:
            // FirstCap leaves the rest as written, so "hELLO" becomes "HELLO"; FirstCapOnly lowers
            // everything first and gives "Hello".
            upperFirst(value);
            break;
        case StateCapText::FirstCapOnly:
            value.toLower(locale);
            upperFirst(value);
            break;
        case StateCapText::AllCap:
            value.toUpper(locale);
            break;
        case StateCapText::AllLow:
            value.toLower(locale);
            break;
        default:
            return std::string(text);
    }
    return ToUtf8(value);
}

void MutilLanguage::Register(TextMutil& text) {
    // A text already listed is not added again, otherwise each refresh would set it twice.
    for (const auto& known : listTxt)
        if (known.Get() == &text) return;
    listTxt.emplace_back(&text);
}

void MutilLanguage::Unregister(const TextMutil& text) {
    // Also sweeps out references whose text is already gone, so the list does not grow with dead
    // entries.
    std::erase_if(listTxt,
                  [&text](const engine::Ref<TextMutil>& known) { return !known || known.Get() == &text; });
}

void MutilLanguage::RefreshTexts() {
    // A refresh may register or destroy texts; walk a copy.
    const std::vector<engine::Ref<TextMutil>> current = listTxt;
    for (const auto& text : current)
        if (TextMutil* live = text.Get()) (void)live->setText();
}
