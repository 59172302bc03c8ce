#include "sdk/AdsConfigurationReader.h"

#include "ads/AdsHelper.h"

namespace kalvo::sdk {

// Without a scheduler there is nothing to configure: nothing is read and nothing fails.
std::optional<std::string> ReadAdsConfiguration(std::string_view text) {
    if (AdsHelper* ads = AdsHelper::Instance) return ads->readRegionConfig(text);
    return std::nullopt;
}

}  // namespace kalvo::sdk
