#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/JsonMap.h"
#include "engine/util/Log.h"
#include "server/ApiManager.h"
#include "server/ApiRecords.h"
#include "server/BaseApi.h"

namespace Myapi {

namespace api_detail {

// True for an answer that carries no record: empty, blank or JSON null.
bool IsNoRecord(std::string_view text);

}  // namespace api_detail

// How an answer text reads as a TObj.
template <class TObj>
struct AnswerReading {
    std::optional<TObj> record;  // the mapped and sanitized record; none for no record or an error
    std::string error;           // why the text is no TObj; empty when it is one or holds no record
};

// Reads a server answer: an empty, blank or JSON-null text holds no record (and is no error); any
// other text must map onto a TObj, which is then sanitized. A plain function over text; never throws.
template <class TObj>
[[nodiscard]] AnswerReading<TObj> ReadAnswer(std::string_view text) {
    AnswerReading<TObj> reading;
    if (api_detail::IsNoRecord(text)) return reading;
    reading.record = engine::FromJson<TObj>(text, &reading.error);
    if constexpr (requires(TObj & r) { Sanitize(r); }) {
        if (reading.record) Sanitize(*reading.record);
    }
    return reading;
}

// The request-class pattern: one object of T for the run, answers mapped onto a TObj. Each request
// carries its caller's callback, which receives the sanitized record, or null on any failure,
// exactly once; `callBack` holds the callback of the answer being handled (and then stays). An
// empty, blank or JSON-null answer hands null to Process without an error.
template <class T, class TObj>
class SingleTonApi : public BaseApi {
public:
    // The record, or null; valid only during the call.
    using Callback = std::function<void(const TObj* data)>;

    // The one object of T, made at the first use.
    [[nodiscard]] static T& Instance() {
        if (!_instance) {
            if (ApiManager::Instance)
                if (T* registered = ApiManager::Instance->checkApi<T>()) return *registered;
            _instance = std::make_unique<T>();
            AddReset([] { _instance.reset(); });
        }
        return *_instance;
    }

    // The callback of the answer being handled.
    Callback callBack;

    void onLoadOk(const std::string& data) override {
        if (api_detail::IsNoRecord(data)) {
            Process(nullptr);
            return;
        }
        std::string error;
        std::optional<TObj> record = engine::FromJson<TObj>(data, &error);
        if (!record) {
            OnError(error);
            return;
        }
        if constexpr (requires(TObj & r) { Sanitize(r); }) Sanitize(*record);
        Process(&*record);
    }

    void onLoadErr(const std::string& err) override { OnError(err); }

    // Both do nothing here; each request class says what they do.
    virtual void OnError(const std::string& /*error*/) {}
    virtual void Process(const TObj* /*data*/) {}

protected:
    // Sends a request whose answer goes to `callback`.
    void RequestGet(const std::string& url, Callback callback) { SendGet(url, For(std::move(callback))); }
    void RequestPost(const std::string& url, Callback callback) { SendPost(url, For(std::move(callback))); }
    void RequestPost(const std::string& url, const std::string& data, Callback callback) {
        SendPost(url, data, For(std::move(callback)));
    }

    // The standard Process: hands the record to the callback.
    void HandOver(const TObj* data) {
        if (callBack) callBack(data);
    }
    // The standard OnError: null to the callback, then the error line.
    void Fail(const std::string& error) {
        if (callBack) callBack(nullptr);
        engine::Log::Debug("mysdk: api log err=" + error);
    }

private:
    Answer For(Callback callback) {
        return [this, callback = std::move(callback)](bool success, const std::string& text) {
            callBack = callback;
            if (success) {
                onLoadOk(text);
            } else {
                onLoadErr(text);
            }
        };
    }

    inline static std::unique_ptr<T> _instance;
};

}  // namespace Myapi
