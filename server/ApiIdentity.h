#pragma once

#include <string>

namespace Myapi {

// Who the client is on the game server, read afresh at every request.

// The device id (`GameHelper::deviceid`; the platform's device id while there is no GameHelper).
[[nodiscard]] std::string DeviceId();
// The push token (`FIRhelper::gcm_id`), empty while there is none.
[[nodiscard]] std::string PushToken();
// The device's country code (`GameHelper::countryCode`), empty while unknown.
[[nodiscard]] std::string CountryCode();
// The advertising id (`GameHelper::AdsIdentify`), empty while unknown.
[[nodiscard]] std::string AdsIdentify();

}  // namespace Myapi
