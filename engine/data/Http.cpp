#include "engine/data/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr double kDefaultTimeoutSeconds = 20;
// Redirect hops followed before a request fails, so a redirect loop cannot run forever.
constexpr long kMaxRedirects = 10;
// Longest single wait inside PollUntilIdle, so its deadline is checked regularly.
constexpr int kMaxWaitMs = 100;
constexpr long kFirstFailingStatus = 400;
// Connections opened to one host at a time; further requests wait inside curl for a free one, as a
// browser does, instead of flooding a small server with sockets.
constexpr long kMaxHostConnections = 8;

void EnsureCurlInitialised() {
    // curl_global_init is safe to call from any thread in this libcurl; it runs once here.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Debug("http: libcurl failed to initialise; every request will fail");
}

}  // namespace

// One transfer in flight: everything curl points into lives here until the transfer is removed.
struct HttpClient::Request {
    ~Request() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string postBody;
    std::string contentType;
    bool post = false;
    // Decoded answer bytes accepted before the transfer is aborted.
    std::size_t maxAnswer = HttpClient::kMaxAnswerBytes;
    bool tooLarge = false;
    std::string answer;
    char errorText[CURL_ERROR_SIZE] = {};
    Callback done;
};

namespace {

// Appends what curl decoded (after gzip or deflate), so the limit holds on the answer's real size
// whatever its transfer size; returning less than given makes curl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpClient::Request*>(user);
    const size_t bytes = size * count;
    if (bytes > request->maxAnswer - request->answer.size()) {
        request->tooLarge = true;
        return 0;
    }
    request->answer.append(data, bytes);
    return bytes;
}

}  // namespace

struct HttpClient::Impl {
    using Finished = std::vector<std::pair<std::unique_ptr<Request>, HttpResult>>;

    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Request>> inFlight;
    // Requests that failed before curl could take them; reported by the next Poll like any other.
    Finished failedAtStart;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // Bumped by CancelAll so a Poll that already collected finished requests stops running them.
    unsigned cancelGeneration = 0;

    void Remove(Request& request) { curl_multi_remove_handle(multi, request.easy); }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    EnsureCurlInitialised();
    impl->multi = curl_multi_init();
    assert(impl->multi && "curl_multi_init failed");
    curl_multi_setopt(impl->multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
}

HttpClient::~HttpClient() {
    CancelAll();
    curl_multi_cleanup(impl->multi);
}

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

void HttpClient::Get(std::string_view url, Callback done) {
    auto request = std::make_unique<Request>();
    request->done = std::move(done);
    Start(url, std::move(request));
}

void HttpClient::PostForm(std::string_view url, std::string_view text, Callback done) {
    PostRaw(url, EscapeQueryValue(text), "application/x-www-form-urlencoded", std::move(done));
}

void HttpClient::PostForm(std::string_view url, const Fields& fields, Callback done) {
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += EscapeQueryValue(key);
        body += '=';
        body += EscapeQueryValue(value);
    }
    PostRaw(url, std::move(body), "application/x-www-form-urlencoded", std::move(done));
}

void HttpClient::PostRaw(std::string_view url, std::string body, std::string_view contentType,
                         Callback done) {
    auto request = std::make_unique<Request>();
    request->post = true;
    request->postBody = std::move(body);
    request->contentType = contentType;
    request->done = std::move(done);
    Start(url, std::move(request));
}

void HttpClient::Download(std::string_view url, Callback done) {
    auto request = std::make_unique<Request>();
    request->maxAnswer = kMaxDownloadBytes;
    request->done = std::move(done);
    Start(url, std::move(request));
}

std::string HttpClient::EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

void HttpClient::SetTimeoutSeconds(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) {
        impl->timeoutSeconds = seconds;
    } else {
        Log::Debug("http: ignored timeout of " + std::to_string(seconds) + " s; it stays " +
                   std::to_string(impl->timeoutSeconds) + " s");
    }
}

double HttpClient::TimeoutSeconds() const {
    return impl->timeoutSeconds;
}

void HttpClient::Start(std::string_view url, std::unique_ptr<Request> request) {
    request->url = url;
    request->easy = curl_easy_init();
    CURL* easy = request->easy;
    if (!easy) {
        impl->failedAtStart.emplace_back(std::move(request), HttpResult{false, 0, {}, "out of memory"});
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(impl->timeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "crowdrun");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // An answer that announces a larger size is refused before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxAnswer));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (request->post) {
        request->headers =
            curl_slist_append(request->headers, ("Content-Type: " + request->contentType).c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        request->headers = curl_slist_append(request->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->postBody.size()));
    }
    if (const CURLMcode code = curl_multi_add_handle(impl->multi, easy); code != CURLM_OK) {
        impl->failedAtStart.emplace_back(std::move(request),
                                         HttpResult{false, 0, {}, curl_multi_strerror(code)});
        return;
    }
    impl->inFlight.emplace(easy, std::move(request));
}

namespace {

HttpResult ResultOf(CURL* easy, CURLcode code, const char* errorText, std::string body) {
    HttpResult result;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.body = std::move(body);
    if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status >= kFirstFailingStatus) {
        result.error = "HTTP " + std::to_string(result.status);
    }
    result.ok = result.error.empty();
    return result;
}

}  // namespace

void HttpClient::Poll() {
    int running = 0;
    curl_multi_perform(impl->multi, &running);

    // Collect first: callbacks may add or cancel transfers, which must not disturb the message queue.
    Impl::Finished finished = std::move(impl->failedAtStart);
    impl->failedAtStart.clear();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = impl->inFlight.find(message->easy_handle);
        if (it == impl->inFlight.end()) continue;
        auto request = std::move(it->second);
        impl->inFlight.erase(it);
        HttpResult result =
            ResultOf(request->easy, message->data.result, request->errorText, std::move(request->answer));
        if (request->tooLarge || message->data.result == CURLE_FILESIZE_EXCEEDED) {
            result = HttpResult{false,
                                result.status,
                                {},
                                "answer larger than " + std::to_string(request->maxAnswer) + " bytes"};
        }
        impl->Remove(*request);
        finished.emplace_back(std::move(request), std::move(result));
    }

    const unsigned generation = impl->cancelGeneration;
    for (auto& [request, result] : finished) {
        if (impl->cancelGeneration != generation) break;
        if (!result.ok) Log::Debug("http: " + request->url + " failed: " + result.error);
        if (request->done) request->done(result);
    }
}

int HttpClient::Pending() const {
    return static_cast<int>(impl->inFlight.size() + impl->failedAtStart.size());
}

void HttpClient::CancelAll() {
    ++impl->cancelGeneration;
    for (auto& [easy, request] : impl->inFlight)
        impl->Remove(*request);
    impl->inFlight.clear();
    impl->failedAtStart.clear();
}

bool HttpClient::PollUntilIdle(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
    Poll();
    while (Pending() > 0 && Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, kMaxWaitMs));
        curl_multi_poll(impl->multi, nullptr, 0, waitMs, nullptr);
        Poll();
    }
    return Pending() == 0;
}

}  // namespace engine
