#pragma once

#include <string>
#include <string_view>

// Language codes from country codes and back. Static members only; any thread.
class CountryCodeUtil final {
public:
    CountryCodeUtil() = delete;

    // The language of the first culture name (language-COUNTRY) that contains the upper-cased
    // code, e.g. "gb" → "cy", "us" → "en", "vn" → "vi"; "default" for an empty or unknown code.
    [[nodiscard]] static std::string getLanguageCodeFromCountryCode(std::string_view countryCode);
    // A country code from a language-like code: "vi" → "vn", "ar" → "ae", "zh-hans" → "cn" and a few
    // more; any other code comes back lower-cased.
    [[nodiscard]] static std::string convertToCountryCode(std::string_view code);
};
