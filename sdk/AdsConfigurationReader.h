#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvo::sdk {

// Reads the per-region ads configuration, the value of "ads_region_android", into the ad
// scheduler; the error text (none when all went well) ends the remote reading of the launch.
[[nodiscard]] std::optional<std::string> ReadAdsConfiguration(std::string_view text);

}  // namespace kalvo::sdk
