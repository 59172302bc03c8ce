#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AndroidPlugin.h"

namespace kalvo::plugin::Android {

class DeviceUtilClient;

// The arguments of one answer of the device object: a country code, or the advertising id when
// that was asked.
struct GetCountryCodeArgs {
    std::string CountryCode;
};

// The answer event of a DeviceUtilClient: handlers of (sender, arguments). Handlers are attached
// on the main thread and run on the plugin's thread.
class CountryCodeEvent final {
public:
    using Handler = std::function<void(const DeviceUtilClient& sender, const GetCountryCodeArgs& args)>;

    CountryCodeEvent& operator+=(Handler handler);
    [[nodiscard]] bool HasHandlers() const;
    // Runs every handler, in the order attached.
    void Raise(const DeviceUtilClient& sender, const GetCountryCodeArgs& args) const;

private:
    mutable std::mutex mutex;
    std::vector<Handler> handlers;
};

// The proxy that drives the plugin's device object ("com.kalvo.plugin.util.DeviceUtil") and
// receives its answers as the "IFGetCountry" callback. Each request uses a client of its own, so
// the answers of two requests never reach each other's handlers. A request waiting for its answer
// keeps the client alive.
class DeviceUtilClient final : public platform::IFGetCountry,
                               public std::enable_shared_from_this<DeviceUtilClient> {
public:
    // A new client, with its device object made from the current activity and the client itself.
    [[nodiscard]] static std::shared_ptr<DeviceUtilClient> Create();

    DeviceUtilClient(const DeviceUtilClient&) = delete;
    DeviceUtilClient& operator=(const DeviceUtilClient&) = delete;

    // The device object this client drives.
    std::unique_ptr<platform::DeviceUtil> deviceUtil;
    // Raised for every answer that comes while it has handlers.
    CountryCodeEvent onGetCountryCode;

    // "getCountryCode" with the flag; the answer comes through `onGetCountryCode`. Main thread.
    std::string getCountryCode(bool isRequestPermission);
    // "getLanguageCode": the device's language, at once. Main thread.
    std::string getLanguageCode();
    // "getAdsIdentify": the advertising id comes through `onGetCountryCode`. Main thread.
    void getAdsIdentify();

    // The callback; called by the plugin on its own thread.
    void ongetCountry(const std::string& countryCode) override;

private:
    DeviceUtilClient() = default;
};

}  // namespace kalvo::plugin::Android
