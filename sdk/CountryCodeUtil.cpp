/*
 * Maps country codes to languages and language codes to countries, using two constant tables and
 * no other state. One direction upper-cases its input and scans the culture names for the first
 * hit; the other lower-cases its input and looks for an exact key. An unknown country code gives
 * "default", while an unknown language code comes back lower-cased, so its result alone does not
 * show a miss.
 */
#include "sdk/CountryCodeUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/util/Log.h"

namespace {

// Culture names in search order; the first that contains the code wins, so the order decides
// ("gb" finds "cy-GB" before "en-GB").
constexpr std::array<std::string_view, 149> kCultureNames = {
    "af-ZA", "ar-AE", "ar-BH", "ar-DZ", "ar-EG",  "ar-IQ", "ar-JO", "ar-KW", "ar-LB", "ar-LY",  "ar-MA",
    "ar-OM", "ar-QA", "ar-SA", "ar-SY", "ar-TN",  "ar-YE", "az-AZ", "be-BY", "bg-BG", "bs-BA",  "ca-ES",
    "cs-CZ", "cy-GB", "da-DK", "de-AT", "de-CH",  "de-DE", "de-LI", "de-LU", "dv-MV", "el-GR",  "en-AU",
    "en-BZ", "en-CA", "en-CB", "en-GB", "en-IE",  "en-JM", "en-NZ", "en-PH", "en-TT", "en-US",  "en-ZA",
    "en-ZW", "es-AR", "es-BO", "es-CL", "es-CO",  "es-CR", "es-DO", "es-EC", "es-ES", "es-GT",  "es-HN",
    "es-MX", "es-NI", "es-PA", "es-PE", "es-PR",  "es-PY", "es-SV", "es-UY", "es-VE", "et-EE",  "eu-ES",
    "fa-IR", "fi-FI", "fo-FO", "fr-BE", "fr-CA",  "fr-CH", "fr-FR", "fr-LU", "fr-MC", "gl-ES",  "gu-IN",
    "he-IL", "hi-IN", "hr-BA", "hr-HR", "hu-HU",  "hy-AM", "id-ID", "is-IS", "it-CH", "it-IT",  "ja-JP",
    "ka-GE", "kk-KZ", "kn-IN", "ko-KR", "kok-IN", "ky-KG", "lt-LT", "lv-LV", "mi-NZ", "mk-MK",  "mn-MN",
    "mr-IN", "ms-BN", "ms-MY", "mt-MT", "nb-NO",  "nl-BE", "nl-NL", "nn-NO", "ns-ZA", "pa-IN",  "pl-PL",
    "ps-AR", "pt-BR", "pt-PT", "qu-BO", "qu-EC",  "qu-PE", "ro-RO", "ru-RU", "sa-IN", "se-FI",  "se-NO",
    "se-SE", "sk-SK", "sl-SI", "sq-AL", "sr-BA",  "sr-SP", "sv-FI", "sv-SE", "sw-KE", "syr-SY", "ta-IN",
    "te-IN", "th-TH", "tl-PH", "tn-ZA", "tr-TR",  "tt-RU", "uk-UA", "ur-PK", "uz-UZ", "vi-VN",  "xh-ZA",
    "zh-CN", "zh-HK", "zh-MO", "zh-SG", "zh-TW",  "zu-ZA",
};

// Keys must be lower case, as they are compared with lower-cased input, and must match whole:
// "zh-Hans" finds "cn", but "zh" and "vi-VN" find nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLanguageToCountry = {{
    {"sq", "al"},
    {"hy", "am"},
    {"ps", "af"},
    {"fa", "af"},
    {"vi", "vn"},
    {"ar", "ae"},
    {"ca", "ad"},
    {"zh-hans", "cn"},
}};

std::string MapAscii(std::string_view text, int (*map)(int)) {
    std::string out(text);
    // The lambda takes unsigned char because toupper and tolower are undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [map](unsigned char c) { return static_cast<char>(map(c)); });
    return out;
}

}  // namespace

std::string CountryCodeUtil::getLanguageCodeFromCountryCode(std::string_view countryCode) {
    if (countryCode.empty()) return "default";
    const std::string code = MapAscii(countryCode, ::toupper);
    for (std::string_view name : kCultureNames) {
        // The language part of each name is lower case, so upper-cased letters can match only
        // after the hyphen: "ca" becomes "CA", passes over "ca-ES" and stops at "en-CA", giving
        // "en".
        if (name.find(code) == std::string_view::npos) continue;
        // Cutting at the hyphen, not after two characters, keeps a three-letter language such as
        // "kok" whole.
        std::string result(name.substr(0, name.find('-')));
        engine::Log::Debug("mysdk: getLanguageCodeFromCountryCode countryCode=" + code + ", re=" + result);
        return result;
    }
    return "default";
}

std::string CountryCodeUtil::convertToCountryCode(std::string_view code) {
    std::string lower = MapAscii(code, ::tolower);
    for (const auto& [language, country] : kLanguageToCountry)
        if (lower == language) return std::string(country);
    return lower;
}
