/*
 * Wraps each request's handlers into one guarded result function and gives it to the transport or,
 * without one, to the transport's failure path. GetRequest and PostRequest use a handler that
 * calls the virtual onLoadOk or onLoadErr, while SendGet and SendPost take the caller's. The guard
 * watches a small shared cell that holds the request object's address until the destructor sets it
 * to null. Resets for request objects are collected in one list for the whole process.
 */
#include "server/BaseApi.h"

#include <exception>

#include "engine/util/Log.h"
#include "server/ApiManager.h"

namespace Myapi {
namespace {

// A local static is built on first use, so AddReset works even during the start-up of other static
// objects.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::string_view ContentLine(bool get, bool withData) {
    if (get) return "mysdk: api get content=";
    return withData ? "mysdk: apicontent=" : "mysdk: api post content=";
}

}  // namespace

// The cell stores this object's address, which stays right because copying is deleted.
BaseApi::BaseApi() : self(std::make_shared<BaseApi*>(this)) {}

BaseApi::~BaseApi() {
    *self = nullptr;
}

void BaseApi::ResetAllInstances() {
    // The list is moved out before it runs, because a reset that calls AddReset would otherwise
    // grow the vector during the loop. Such new entries wait for the next call.
    std::vector<std::function<void()>> resets = std::move(Resets());
    Resets().clear();
    for (auto& reset : resets)
        reset();
}

void BaseApi::AddReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

BaseApi::Answer BaseApi::Standard() {
    // The bare this is valid only because Handle checks the owner before it calls this function.
    return [this](bool success, const std::string& text) {
        if (success) {
            onLoadOk(text);
        } else {
            onLoadErr(text);
        }
    };
}

std::function<void(bool, const std::string&)> BaseApi::Handle(Kind kind, Answer answer,
                                                              Completion completion) {
    // Only a weak reference is held, so a pending request does not keep the cell alive.
    return [alive = std::weak_ptr<BaseApi*>(self), kind, answer = std::move(answer),
            completion = std::move(completion)](bool success, const std::string& text) {
        // The lock fails once the cell is gone; the null test covers a cell that another running
        // answer still holds.
        const auto owner = alive.lock();
        if (!owner || !*owner) return;
        // Game code throws nothing; a caller's callback may. It has had its answer, so it is not
        // called again: the error is logged and the request ends.
        try {
            if (answer) answer(success, text);
            // This is skipped when the answer handler throws.
            if (completion) completion(success);
        } catch (const std::exception& error) {
            engine::Log::Debug(std::string("mysdk: api callback err=") + error.what());
        } catch (...) {
            engine::Log::Debug("mysdk: api callback err=unknown error");
        }
        // The owner is tested again because a callback may have destroyed it. The lock above keeps
        // the cell readable until here.
        if (*owner && (*owner)->isLogContent)
            engine::Log::Debug(std::string(ContentLine(kind == Kind::Get, kind == Kind::PostData)) + text);
    };
}

void BaseApi::GetRequest(const std::string& url, Completion completion) {
    SendGet(url, Standard(), std::move(completion));
}
void BaseApi::PostRequest(const std::string& url, Completion completion) {
    SendPost(url, Standard(), std::move(completion));
}
void BaseApi::PostRequest(const std::string& url, const std::string& data, Completion completion) {
    SendPost(url, data, Standard(), std::move(completion));
}
void BaseApi::PostRequest(const std::string& url, const std::vector<std::uint8_t>& bytes,
                          Completion completion) {
    SendPost(url, bytes, Standard(), std::move(completion));
}

namespace {

// Hands `result` to the transport through `send`, or fails it at the next frame without one.
template <class Send>
void Dispatch(ApiManager::Result result, Send send) {
    if (ApiManager* transport = ApiManager::Instance) {
        send(*transport, std::move(result));
    } else {
        ApiManager::FailWithoutTransport(std::move(result));
    }
}

}  // namespace

void BaseApi::SendGet(const std::string& url, Answer answer, Completion completion) {
    // Capturing by reference works because Dispatch calls the lambda before it returns.
    Dispatch(Handle(Kind::Get, std::move(answer), std::move(completion)),
             [&](ApiManager& transport, ApiManager::Result result) {
                 transport.getRequest(url, std::move(result));
             });
}

void BaseApi::SendPost(const std::string& url, Answer answer, Completion completion) {
    Dispatch(Handle(Kind::PostEmpty, std::move(answer), std::move(completion)),
             [&](ApiManager& transport, ApiManager::Result result) {
                 transport.postRequest(url, std::move(result));
             });
}

void BaseApi::SendPost(const std::string& url, const std::string& data, Answer answer,
                       Completion completion) {
    Dispatch(Handle(Kind::PostData, std::move(answer), std::move(completion)),
             [&](ApiManager& transport, ApiManager::Result result) {
                 transport.postRequest(url, std::string_view(data), std::move(result));
             });
}

void BaseApi::SendPost(const std::string& url, const std::vector<std::uint8_t>& bytes, Answer answer,
                       Completion completion) {
    Dispatch(Handle(Kind::PostData, std::move(answer), std::move(completion)),
             [&](ApiManager& transport, ApiManager::Result result) {
                 transport.postRequest(url, bytes, std::move(result));
             });
}

}  // namespace Myapi
