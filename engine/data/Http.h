#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What a finished request gives its callback.
struct HttpResult {
    // True only for a transfer that completed with a status below 400.
    bool ok = false;
    // The HTTP status; 0 when no answer arrived (network error, timeout, malformed URL).
    long status = 0;
    // The answer's bytes, also for a status of 400 or more.
    std::string body;
    // Why the request failed ("HTTP 404", curl's description of a network error or timeout);
    // empty when ok.
    std::string error;
};

// HTTP client on libcurl's multi interface. Requests run while Poll is called; each finished
// request's callback runs inside Poll, on the thread that calls it (the frame loop calls Main().Poll()
// in phase 2, so game callbacks run on the main thread). A callback is never run from inside the call
// that started the request. Requests follow redirects. Not thread-safe: one thread uses a client.
class HttpClient final {
public:
    using Callback = std::function<void(const HttpResult&)>;

    // Largest answer a request accepts, counted after decoding (gzip, deflate): a larger or endless
    // answer fails that request with an error instead of exhausting memory.
    static constexpr std::size_t kMaxAnswerBytes = 2 * 1024 * 1024;
    // The same for Download, which fetches images and files.
    static constexpr std::size_t kMaxDownloadBytes = 16 * 1024 * 1024;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    HttpClient();
    // Aborts what is still in flight without running callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client the frame loop polls.
    [[nodiscard]] static HttpClient& Main();

    // Starts a GET of `url`; `done` (may be empty) runs once, inside a later Poll. Answers above
    // kMaxAnswerBytes fail.
    void Get(std::string_view url, Callback done);

    // POSTs `text` percent-encoded as a whole (EscapeQueryValue) with content type
    // "application/x-www-form-urlencoded": the caller passes raw text, e.g. a JSON record.
    void PostForm(std::string_view url, std::string_view text, Callback done);

    // POSTs "k1=v1&k2=v2…" with every key and value escaped, as a form-encoded body.
    void PostForm(std::string_view url, const Fields& fields, Callback done);

    // POSTs `body` unchanged with the given content type.
    void PostRaw(std::string_view url, std::string body, std::string_view contentType, Callback done);

    // GETs `url` as raw bytes (an image, a file); the bytes arrive in the result's body. Answers
    // above kMaxDownloadBytes fail.
    void Download(std::string_view url, Callback done);

    // `value` with RFC 3986 unreserved characters (A–Z a–z 0–9 - . _ ~) kept and every other byte
    // of its UTF-8 text written as %XX (upper-case hex).
    [[nodiscard]] static std::string EscapeQueryValue(std::string_view value);

    // Total time allowed per request, in seconds, from its start; applies to requests started
    // afterwards. Default 20. Values of zero or less are ignored.
    void SetTimeoutSeconds(double seconds);
    [[nodiscard]] double TimeoutSeconds() const;

    // Advances every transfer without blocking, then runs the callbacks of the finished ones in
    // completion order. A callback may start new requests (they advance from the next Poll) or
    // call CancelAll (no further callbacks run, in this Poll or later).
    void Poll();

    // Requests started and not yet finished or cancelled.
    [[nodiscard]] int Pending() const;

    // Aborts every request in flight; their callbacks never run.
    void CancelAll();

    // For tests and tools: polls, waiting on the sockets in between, until nothing is pending or
    // `maxSeconds` of wall time have passed. True when nothing is pending.
    bool PollUntilIdle(double maxSeconds);

    // One transfer in flight (defined in Http.cpp).
    struct Request;

private:
    struct Impl;

    void Start(std::string_view url, std::unique_ptr<Request> request);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
