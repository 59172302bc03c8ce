/*
 * Reads the client's identity values from the live helper components at each call, with a fallback
 * while a helper does not exist.
 */
#include "server/ApiIdentity.h"

#include "platform/Services.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"

namespace Myapi {

using kalvo::sdk::FIRhelper;
using kalvo::sdk::GameHelper;

std::string DeviceId() {
    // A live GameHelper's id is returned even when empty; the platform is not asked then.
    if (GameHelper::Instance) return GameHelper::Instance->deviceid;
    return platform::Services::Android().DeviceUniqueIdentifier();
}

std::string PushToken() {
    return FIRhelper::Instance ? FIRhelper::Instance->gcm_id : std::string();
}

std::string CountryCode() {
    return GameHelper::Instance ? GameHelper::Instance->countryCode : std::string();
}

std::string AdsIdentify() {
    return GameHelper::Instance ? GameHelper::Instance->AdsIdentify : std::string();
}

}  // namespace Myapi
