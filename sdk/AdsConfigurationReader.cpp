#include "sdk/AdsConfigurationReader.h"

namespace kalvo::sdk {

// The ad scheduler's region reader is not wired in yet: nothing is read and nothing fails.
std::optional<std::string> ReadAdsConfiguration(std::string_view) {
    return std::nullopt;
}

}  // namespace kalvo::sdk
