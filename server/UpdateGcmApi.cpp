/*
 * Posts the push token and remembers in the preference store that the server accepted it. No
 * callback is passed, so the outcome shows only in that flag and the log.
 */
#include "server/UpdateGcmApi.h"

#include "engine/data/Prefs.h"
#include "server/ApiIdentity.h"
#include "server/UrlEscape.h"

namespace Myapi {

void UpdateGcmApi::update() {
    RequestPost(ApiManager::baseAppUrl + std::string(ApiManager::UpdateGcmId) +
                    "platform=" + EscapeUrl(platform) + "&userid=" + EscapeUrl(DeviceId()) +
                    "&gcm=" + EscapeUrl(PushToken()),
                {});
}

// Any other answer leaves the stored flag as it was.
void UpdateGcmApi::Process(const ApiResultOb* data) {
    // An empty or null answer carries no record.
    if (data && data->status == 1) engine::Prefs::Installed().SetInt("mem_send_gcm_ok", 1);
}

void UpdateGcmApi::OnError(const std::string& error) {
    engine::Log::Debug("mysdk: api log err=" + error);
}

}  // namespace Myapi
