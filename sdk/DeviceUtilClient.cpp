/*
 * Carries requests to the plugin's device object and its answers back to attached handlers. Create
 * links the two; a request goes out through deviceUtil, and its answer enters at ongetCountry,
 * which raises the event.
 */
#include "sdk/DeviceUtilClient.h"

#include "platform/Services.h"

namespace kalvo::plugin::Android {

CountryCodeEvent& CountryCodeEvent::operator+=(Handler handler) {
    std::lock_guard lock(mutex);
    // An empty std::function would throw when Raise calls it, so it is not stored.
    if (handler) handlers.push_back(std::move(handler));
    return *this;
}

bool CountryCodeEvent::HasHandlers() const {
    std::lock_guard lock(mutex);
    return !handlers.empty();
}

void CountryCodeEvent::Raise(const DeviceUtilClient& sender, const GetCountryCodeArgs& args) const {
    // Handlers run from a copy, outside the lock, so one may attach another without deadlock; the
    // newcomer first runs at the next Raise.
    std::vector<Handler> current;
    {
        std::lock_guard lock(mutex);
        current = handlers;
    }
    for (const auto& handler : current)
        handler(sender, args);
}

std::shared_ptr<DeviceUtilClient> DeviceUtilClient::Create() {
    std::shared_ptr<DeviceUtilClient> client(new DeviceUtilClient());
    // The device object takes the client as its callback, so the client must exist first.
    client->deviceUtil = platform::Services::Android().NewDeviceUtil(client);
    return client;
}

std::string DeviceUtilClient::getCountryCode(bool isRequestPermission) {
    return deviceUtil ? deviceUtil->getCountryCode(isRequestPermission) : std::string();
}

std::string DeviceUtilClient::getLanguageCode() {
    return deviceUtil ? deviceUtil->getLanguageCode() : std::string();
}

void DeviceUtilClient::getAdsIdentify() {
    if (deviceUtil) deviceUtil->getAdsIdentify();
}

void DeviceUtilClient::ongetCountry(const std::string& countryCode) {
    if (!onGetCountryCode.HasHandlers()) return;
    onGetCountryCode.Raise(*this, GetCountryCodeArgs{countryCode});
}

}  // namespace kalvo::plugin::Android
