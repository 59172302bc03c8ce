#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ObjectAdsCf.h"

namespace kalvo::sdk {

// The ads configuration per region code ("default" or a lower-case country code). Entries are
// shared: the configuration in force stays usable when the table is rebuilt.
using AdsRegionTable = std::map<std::string, std::shared_ptr<ObjectAdsCf>, std::less<>>;

// What one reading of the remote ads document did.
struct AdsRegionReading {
    // The document held an object: `regions` was cleared and refilled (up to an error).
    bool rebuilt = false;
    // Why the reading stopped early, naming the region and the key; none when it went through.
    std::optional<std::string> error;
};

// Reads the remote ads document (the text of "ads_region_android"): one object member per
// region, each read into a new `ObjectAdsCf` (which starts from the saved configuration) and added
// to `regions` in document order. Settings that the document stores directly ("cf_wait_splash",
// "android_build_ver_show_bn", the app-open keys) are written as each member is read, and a
// member carrying "cf_open_ad_showat" other than −1 hands its app-open settings to the plugin,
// with `appOpenTypeDefault` as the type when it names none. An empty or undecodable text changes
// nothing. A value that is not an object, a missing required key, a value of the wrong type or a
// number outside the 32-bit range ends the reading with an error; the members read before it
// stay. Numbers go to the nearest integer (an exact half to the even one); a numeric string is
// taken as its number. Main thread (it writes the preference store).
[[nodiscard]] AdsRegionReading ReadAdsRegions(std::string_view text, AdsRegionTable& regions,
                                              int appOpenTypeDefault);

}  // namespace kalvo::sdk
