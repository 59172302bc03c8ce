#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

class TextMutil;

// The capitalisation applied to a looked-up text.
enum class StateCapText {
    None = 0,          // unchanged
    FirstCap = 1,      // first character upper case, the rest unchanged
    FirstCapOnly = 2,  // all lower case, then the first character upper case
    AllCap = 3,        // all upper case
    AllLow = 4,        // all lower case
};

// The string table of the player's language: "Langs/" + language code, with "Langs/default"
// filling the keys the chosen table lacks. Created on first use and kept for the run (not a scene
// object). Main thread only.
class MutilLanguage final {
public:
    // The single instance, created with an empty table on first use.
    [[nodiscard]] static MutilLanguage& Instance();
    // The instance when one exists, else null (never creates it).
    [[nodiscard]] static MutilLanguage* Find();
    // Forgets the instance, so the next Instance() starts empty (tests).
    static void ResetInstance();

    MutilLanguage(const MutilLanguage&) = delete;
    MutilLanguage& operator=(const MutilLanguage&) = delete;

    // The current table: key → text.
    std::unordered_map<std::string, std::string> dicStringCurr;
    // The language of the current table.
    std::string languageCode4mutil;
    // The texts that are refreshed when the table changes.
    std::vector<engine::Ref<TextMutil>> listTxt;

    // Loads the table of the chosen language (the player's choice, else the device's language,
    // else the country's), filled from the default table. Called once at start and by setLang.
    void initRes();
    // After the country became known: loads the country's language over the default table and
    // refreshes every registered text, unless a real language is loaded already or the player
    // chose one.
    void reInitRes();
    // Saves the player's choice "mem_set_lang", rebuilds the table and refreshes every text.
    void setLang(std::string_view lang);

    // The text of `key` in the current table, or `defaulttxt` when the key is absent or there is no
    // table yet, capitalised as `stateCap` says (Unicode rules of the table's language).
    [[nodiscard]] static std::string getStringWithKey(std::string_view key, StateCapText stateCap,
                                                      std::string_view defaulttxt);
    // `text` (UTF-8) capitalised as `state` says, with the case rules of `languageCode` ("tr" upper-
    // cases i to İ; "default" uses the language-neutral rules). Any thread.
    [[nodiscard]] static std::string ApplyStateCap(std::string_view text, StateCapText state,
                                                   std::string_view languageCode);

    // Registers / unregisters a text for refreshes (TextMutil does it itself).
    void Register(TextMutil& text);
    void Unregister(const TextMutil& text);

private:
    MutilLanguage() = default;

    [[nodiscard]] static std::string ChooseLanguage();
    // Calls setText on every live registered text.
    void RefreshTexts();
};
