#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Myapi {

// The base of every request class: hands requests to the transport (`ApiManager::Instance`) and
// routes each answer to the request class. Every request gets exactly one answer, on the main
// thread; an answer that arrives after its request object is gone is dropped. An error thrown by a
// caller's callback while it handles an answer is caught and logged, and the callback is not called
// again.
class BaseApi {
public:
    // Called after an answer has been handled, with the transport's success flag.
    using Completion = std::function<void(bool success)>;

    BaseApi();
    virtual ~BaseApi();
    BaseApi(const BaseApi&) = delete;
    BaseApi& operator=(const BaseApi&) = delete;

    // The answer text is written to the debug log.
    bool isLogContent = true;

    // The transport delivered `data` (any status below 400).
    virtual void onLoadOk(const std::string& data) = 0;
    // The request failed on the network or with an HTTP error status.
    virtual void onLoadErr(const std::string& err) = 0;

    // Forgets every request object made so far (tests: a new run in the same process). Answers
    // still in flight for them are dropped when they arrive.
    static void ResetAllInstances();

protected:
    // One request's own handling of its answer: success and the body or the error text.
    using Answer = std::function<void(bool success, const std::string& text)>;

    // Requests whose answers go to onLoadOk / onLoadErr, then to `completion`.
    void GetRequest(const std::string& url, Completion completion = {});
    void PostRequest(const std::string& url, Completion completion = {});
    void PostRequest(const std::string& url, const std::string& data, Completion completion = {});
    void PostRequest(const std::string& url, const std::vector<std::uint8_t>& bytes,
                     Completion completion = {});

    // The same four with the answer handled by `answer` instead of onLoadOk / onLoadErr.
    void SendGet(const std::string& url, Answer answer, Completion completion = {});
    void SendPost(const std::string& url, Answer answer, Completion completion = {});
    void SendPost(const std::string& url, const std::string& data, Answer answer, Completion completion = {});
    void SendPost(const std::string& url, const std::vector<std::uint8_t>& bytes, Answer answer,
                  Completion completion = {});

    // Registers how to forget a request object of one kind; run by ResetAllInstances.
    static void AddReset(std::function<void()> reset);

private:
    enum class Kind { Get, PostEmpty, PostData };

    // The default answer handling: onLoadOk / onLoadErr.
    Answer Standard();
    // Wraps `answer` and `completion` into the transport's result: guarded, then the content line.
    std::function<void(bool, const std::string&)> Handle(Kind kind, Answer answer, Completion completion);

    // Reads null once this object is destroyed, so late answers find nothing to call.
    std::shared_ptr<BaseApi*> self;
};

}  // namespace Myapi
