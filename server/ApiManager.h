#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Http.h"

namespace Myapi {

class BaseApi;

// The one transport of the game-server client: GET and form or raw-body POST over the engine's
// HTTP client. Each request ends with exactly one call of its result, from the HTTP client's poll on
// the main thread (frame phase 2), also when this component is gone by then. Requests time out after
// the HTTP client's timeout (20 s by default). Scene component with a static `Instance`; a second copy
// destroys its object at creation.
class ApiManager final : public engine::Component {
public:
    // success, and the answer body or the error text.
    using Result = std::function<void(bool success, const std::string& text)>;

    // The first transport created, null while there is none.
    inline static ApiManager* Instance = nullptr;

    // The game server's base URL, ending with "/orvi2/". A setting: runs and tests point it at
    // their own server before the scene is built.
    inline static std::string baseAppUrl = "http://127.0.0.1:18080/orvi2/";
    // The install-tracking endpoint, ending with "/api/trackinginstall?". A setting like baseAppUrl.
    inline static std::string API_LOG_INSTALL = "http://127.0.0.1:18080/api/trackinginstall?";

    // Request paths, appended to baseAppUrl.
    static constexpr std::string_view Login = "servicelogin?";
    static constexpr std::string_view UpdateGcmId = "servicegcmid?";
    static constexpr std::string_view UpdatePlayerInfo = "serviceupdatemyinfo?";
    static constexpr std::string_view GetTowerInfo = "servicegetmytowerinfo?";
    static constexpr std::string_view GetTower4Attack = "servicegetotherplayernew?";
    static constexpr std::string_view UpdateBattleInfo = "serviceupdateotherplayertower?";
    static constexpr std::string_view GetTowerRevenge = "getlistrevenge?";
    static constexpr std::string_view API_LOG_EVENT = "savelogs?";
    static constexpr std::string_view API_GIFT_CODE = "checkgiftcode?";

    // Set false at creation; nothing reads it.
    bool isLoading = false;
    // A registry of request objects; nothing adds to it, so checkApi finds nothing.
    std::vector<BaseApi*> listApi;

    // An HTTP GET of `url`.
    void getRequest(const std::string& url, Result result);
    // A POST with an empty form body.
    void postRequest(const std::string& url, Result result);
    // A POST of `data` as form data: the whole text percent-encoded as UTF-8 (a space as "%20"),
    // content type "application/x-www-form-urlencoded".
    void postRequest(const std::string& url, std::string_view data, Result result);
    // A POST of the raw bytes with the content type "application/json".
    void postRequest(const std::string& url, const std::vector<std::uint8_t>& data, Result result);

    // The first registered request object that is a T, or null.
    template <class T>
    [[nodiscard]] T* checkApi() const {
        for (BaseApi* api : listApi)
            if (auto* found = dynamic_cast<T*>(api)) return found;
        return nullptr;
    }

    // Completes `result` with a failure at the next frame: what a request gets when there is no
    // transport to carry it.
    static void FailWithoutTransport(Result result);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The completion every transport request shares: debug lines, then `result`.
    static engine::HttpClient::Callback Complete(std::string_view doneLine, Result result);
};

}  // namespace Myapi
