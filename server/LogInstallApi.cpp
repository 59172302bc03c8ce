#include "server/LogInstallApi.h"

#include "core/AppConfig.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "server/ApiIdentity.h"
#include "server/UrlEscape.h"

namespace Myapi {
namespace {

constexpr std::string_view kCheckKey = "key_is_check_install";
// Stored once the endpoint has the install: no check is sent again.
constexpr int kInstallKnown = 10;
// Failed answers after which no check is sent again, in this or any later run.
constexpr int kMaxFailedAnswers = 3;
// Advertising ids this short are placeholders, not ids.
constexpr size_t kMinAdsIdLength = 4;

}  // namespace

void LogInstallApi::check() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    if (prefs.GetInt(kCheckKey, 0) > kMaxFailedAnswers - 1 || isRequesting ||
        !engine::Application::internetReachable())
        return;
    const std::string adsId = AdsIdentify();
    if (adsId.size() < kMinAdsIdLength) return;
    isRequesting = true;
    RequestGet(ApiManager::API_LOG_INSTALL + "package_name=" + EscapeUrl(AppConfig::appid) +
                   "&idfa=" + EscapeUrl(adsId) + "&country=" + EscapeUrl(CountryCode()),
               {});
}

void LogInstallApi::Process(const LogInstallOb* data) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    if (data && data->status == 1) {
        engine::Log::Debug("mysdk: api check install ok");
        prefs.SetInt(kCheckKey, kInstallKnown);
        return;
    }
    engine::Log::Debug("mysdk: api check install status err");
    const int count = prefs.GetInt(kCheckKey, 0) + 1;
    prefs.SetInt(kCheckKey, count);
    if (count < kMaxFailedAnswers) {
        engine::Log::Debug("mysdk: api check install re check ischeck=" + std::to_string(count));
        isRequesting = false;
        check();
    }
}

void LogInstallApi::OnError(const std::string& error) {
    engine::Log::Debug("mysdk: api check install err=" + error);
}

}  // namespace Myapi
