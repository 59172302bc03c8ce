/*
 * Sends the game server's requests through the engine's HTTP client and turns each answer into one
 * call of the caller's result. The request methods differ in how they send the body; Complete
 * builds the callback they share.
 */
#include "server/ApiManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"

namespace Myapi {

// A second copy leaves before Instance is touched. Clearing listApi drops the pointers without
// deleting the objects.
void ApiManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    isLoading = false;
    listApi.clear();
}

void ApiManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::HttpClient::Callback ApiManager::Complete(std::string_view doneLine, Result result) {
    // The callback outlives this call, so it owns copies of the line and the result. It captures
    // nothing of the component.
    return [doneLine = std::string(doneLine), result = std::move(result)](const engine::HttpResult& answer) {
        if (!answer.ok) {
            engine::Log::Debug(answer.error + "=" + answer.error);
            if (result) result(false, answer.error);
            return;
        }
        engine::Log::Debug(doneLine);
        if (result) result(true, answer.body);
    };
}

void ApiManager::getRequest(const std::string& url, Result result) {
    engine::Log::Debug("mysdk: api get request=" + url);
    engine::HttpClient::Main().Get(url, Complete("mysdk: api get complete!", std::move(result)));
}

void ApiManager::postRequest(const std::string& url, Result result) {
    // The explicit string_view selects the form overload; a bare {} would also fit the byte
    // vector.
    postRequest(url, std::string_view(), std::move(result));
}

void ApiManager::postRequest(const std::string& url, std::string_view data, Result result) {
    engine::Log::Debug("mysdk: api postRequest=" + url);
    engine::HttpClient::Main().PostForm(url, data,
                                        Complete("mysdk: api Form upload complete!", std::move(result)));
}

void ApiManager::postRequest(const std::string& url, const std::vector<std::uint8_t>& data, Result result) {
    engine::Log::Debug("mysdk: api postRequest=" + url);
    // Built from the range, the string keeps zero bytes in the data.
    engine::HttpClient::Main().PostRaw(url, std::string(data.begin(), data.end()), "application/json",
                                       Complete("mysdk: api Form upload complete!", std::move(result)));
}

void ApiManager::FailWithoutTransport(Result result) {
    // Posted, not called directly, so the caller's own code finishes before its result runs.
    engine::MainThreadDispatcher::Main().Post([result = std::move(result)] {
        const std::string error = "no game-server transport";
        engine::Log::Debug(error + "=" + error);
        if (result) result(false, error);
    });
}

}  // namespace Myapi
