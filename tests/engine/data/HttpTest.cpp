/*
 * Checks HttpClient end to end against a real HTTP server on the loopback address. The HttpTest
 * fixture owns that server, whose routes provoke the behaviour under test, and a client that is
 * driven by polling: a test starts a request, PollUntilIdle hands the result to the callback on
 * the test's own thread, and the expectations then look at the HttpResult. RunOne wraps that
 * sequence for a single request, while tests about pending counts, order or cancelling call the
 * client directly. The default timeout and the query escaping are checked without a server.
 */
#include "engine/data/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/support/LocalHttpServer.h"

namespace engine {
namespace {

// Upper bound on any wait for the local server; far above what a request takes.
constexpr double kMaxWaitSeconds = 20;
constexpr size_t kBigBodyBytes = 5 * 1024 * 1024;

// The i / 251 term keeps the pattern from simply repeating every 256 bytes: i = 0 gives 0, while i
// = 256 gives 1792 + 1, which is 1 after the mask. A lost, doubled or swapped block therefore
// changes the content as well as, perhaps, the size. The route and the test both call this
// function, so they agree on the expected bytes.
std::string BigBody() {
    std::string body(kBigBodyBytes, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return body;
}

// A port on 127.0.0.1 that nothing listens on: bound by the system, then released.
int RefusingPort() {
    // The zeroed sin_port asks the system to pick a free port, and getsockname then reveals which
    // one it picked. As listen is not called and the socket is closed again, a connection to that
    // port is refused at once instead of hanging.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // getsockname reads the available room from this variable and writes the used size back into
    // it, so it cannot be a plain sizeof expression.
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Members are built in the order they are declared and destroyed in reverse. The mutex, condition
// variable and flag stand above the server because the /slow handler uses them from a server
// thread for as long as the server exists.
class HttpTest : public ::testing::Test {
protected:
    // A /slow handler may still be waiting when the test body ends, as after a client timeout.
    // Releasing it here, before the members are destroyed, spares the fixture the rest of the
    // handler's 30-second wait.
    void TearDown() override { ReleaseSlowAnswers(); }

    // Runs one request to completion and returns what its single callback received.
    HttpResult RunOne(const std::function<void(HttpClient::Callback)>& start) {
        // Kept optional so that "no callback ran" differs from "a callback delivered an empty
        // result"; the count beside it also catches a callback that runs twice.
        std::optional<HttpResult> received;
        int calls = 0;
        start([&](const HttpResult& result) {
            received = result;
            ++calls;
        });
        // The callback handed to start runs inside this call, on this thread, so the two locals it
        // writes need no lock.
        EXPECT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
        EXPECT_EQ(calls, 1);
        // If no callback came, the expectations above have already failed, and a default result
        // lets the test go on instead of reading an empty optional.
        return received.value_or(HttpResult{});
    }

    HttpResult Get(const std::string& path) {
        return RunOne([&](HttpClient::Callback done) { client.Get(server.Url(path), std::move(done)); });
    }

    // The flag is set under the mutex the handler waits with, so the wake-up cannot fall between
    // the handler's check and its sleep. It stays set, so later /slow requests of the same test
    // are answered without waiting.
    void ReleaseSlowAnswers() {
        std::lock_guard lock(slowMutex);
        slowReleased = true;
        slowWake.notify_all();
    }

    // Static, with the fixture passed as self, because it is called from the server's own
    // initializer. Only /slow uses self.
    static void Routes(httplib::Server& s, HttpTest* self) {
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // matches[0] is the whole path and matches[1] the digits in the parentheses, so
            // /status/404 answers with status 404 and the body "status 404".
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("v"), "text/plain");
        });
        // Answers "<content type>\n<body exactly as received>".
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        // Answers the decoded form fields, one "key=value" line each, in key order.
        s.Post("/fields", [](const httplib::Request& req, httplib::Response& res) {
            std::string lines;
            for (const auto& [key, value] : req.params)
                lines += key + "=" + value + "\n";
            res.set_content(lines, "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(BigBody(), "application/octet-stream");
        });
        // A plain answer one byte over the request limit.
        s.Get("/over", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxAnswerBytes + 1, 'o'), "application/octet-stream");
        });
        // Text far beyond both limits, which the server compresses since the client accepts gzip: the
        // limit counts the decoded bytes.
        s.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxDownloadBytes * 2, 'a'), "text/plain");
        });
        // A body that never ends.
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                // One 64 KiB block, built once and sent again on each call. The provider is called
                // again as long as it returns true, so the body goes on until a write fails, which
                // happens after the client has dropped the connection.
                static const std::string chunk(64 * 1024, 'e');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo?v=moved"); });
        // Holds its answer until the test releases it (or a safety bound passes).
        s.Get("/slow", [self](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(self->slowMutex);
            // The wait gives up the mutex while it sleeps, so the test can take it to set the
            // flag. The predicate covers a release that came before the wait began as well as
            // spurious wake-ups.
            self->slowWake.wait_for(lock, std::chrono::seconds(30), [self] { return self->slowReleased; });
            res.set_content("late", "text/plain");
        });
    }

    std::mutex slowMutex;
    std::condition_variable slowWake;
    bool slowReleased = false;
    test::LocalHttpServer server{[this](httplib::Server& s) { Routes(s, this); }};
    HttpClient client;  // declared last: closes its connections before the server stops
};

// ---- status codes ----

struct StatusCase {
    int status;
    bool ok;
};

class HttpStatusTest : public HttpTest, public ::testing::WithParamInterface<StatusCase> {};

// Success is a status below 400; at 400 and above the status and body still arrive.
TEST_P(HttpStatusTest, StatusDecidesSuccessAndBodyIsKept) {
    const auto [status, ok] = GetParam();
    const HttpResult result = Get("/status/" + std::to_string(status));
    EXPECT_EQ(result.ok, ok);
    EXPECT_EQ(result.status, status);
    // A 204 answer carries no body by definition, so the text the route sets does not reach the
    // client and is not compared.
    if (status != 204) {
        EXPECT_EQ(result.body, "status " + std::to_string(status));
    }
    // The error text is tied to ok in both directions: empty on success, filled on failure, even
    // though a 400 or 503 did bring a complete answer.
    EXPECT_EQ(result.error.empty(), ok) << result.error;
}

// 399 and 400 sit on either side of the boundary between success and failure.
INSTANTIATE_TEST_SUITE_P(Codes, HttpStatusTest,
                         ::testing::Values(StatusCase{200, true}, StatusCase{204, true},
                                           StatusCase{399, true}, StatusCase{400, false},
                                           StatusCase{404, false}, StatusCase{500, false},
                                           StatusCase{503, false}));

// The status and body are those of the final /echo answer; the redirect itself does not show in
// the result.
TEST_F(HttpTest, FollowsRedirects) {
    const HttpResult result = Get("/redirect");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "moved");
}

// ---- failures without an answer ----

TEST_F(HttpTest, SlowAnswerPastTheTimeoutFails) {
    // Far shorter than the handler's 30-second hold, so the client has to give up first. Status 0
    // then says that no answer arrived.
    client.SetTimeoutSeconds(0.3);
    const HttpResult result = Get("/slow");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

TEST_F(HttpTest, RefusedConnectionFails) {
    const std::string url = "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/";
    const HttpResult result = RunOne([&](HttpClient::Callback done) { client.Get(url, std::move(done)); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

// Does without RunOne because it has to look at the state between the call and the first poll.
// Even a request that cannot be started counts as pending and reports its failure from polling, so
// a caller is not re-entered from within Get.
TEST_F(HttpTest, MalformedUrlFailsInsidePollNotInsideTheCall) {
    int calls = 0;
    HttpResult received;
    client.Get("no scheme here", [&](const HttpResult& result) {
        received = result;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.Pending(), 1);
    EXPECT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received.ok);
    EXPECT_FALSE(received.error.empty());
}

// Zero and negative values leave the setting as it was. They are tried while the default is in
// force, so 20 must still be there afterwards. Both 20.0 and 2.5 are exact in binary, which allows
// a plain comparison.
TEST(HttpClientTest, TimeoutDefaultsToTwentySecondsAndIgnoresNonsense) {
    HttpClient client;
    EXPECT_EQ(client.TimeoutSeconds(), 20.0);
    client.SetTimeoutSeconds(0);
    client.SetTimeoutSeconds(-1);
    EXPECT_EQ(client.TimeoutSeconds(), 20.0);
    client.SetTimeoutSeconds(2.5);
    EXPECT_EQ(client.TimeoutSeconds(), 2.5);
}

// ---- bodies ----

TEST_F(HttpTest, DownloadsAFiveMegabyteBodyExactly) {
    const HttpResult result =
        RunOne([&](HttpClient::Callback done) { client.Download(server.Url("/big"), std::move(done)); });
    EXPECT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.body.size(), kBigBodyBytes);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both five-megabyte bodies on a
    // mismatch.
    EXPECT_TRUE(result.body == BigBody());
}

// A hostile or broken server cannot make the game hold more than a request's limit: the request
// fails with an error (and no body) long before the timeout.
TEST_F(HttpTest, AnswersBeyondTheLimitFailThatRequest) {
    for (const char* path : {"/over", "/bomb", "/endless"}) {
        const auto start = std::chrono::steady_clock::now();
        const HttpResult result = Get(path);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_TRUE(result.body.empty()) << path;
        EXPECT_NE(result.error.find("answer larger than"), std::string::npos) << path << ": " << result.error;
        // Ten seconds is half the default timeout, so passing means the size limit ended the
        // request and not the clock.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << path;
    }
}

// Downloads (images, files) have a larger limit: the plain answer passes, the others still fail.
TEST_F(HttpTest, DownloadsHaveTheirOwnLargerLimit) {
    const auto download = [&](const char* path) {
        return RunOne([&](HttpClient::Callback done) { client.Download(server.Url(path), std::move(done)); });
    };
    // The same answer, one byte over the limit for Get, fits within the limit for Download.
    EXPECT_TRUE(download("/over").ok);
    for (const char* path : {"/bomb", "/endless"}) {
        const HttpResult result = download(path);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_NE(result.error.find("answer larger than"), std::string::npos) << path << ": " << result.error;
    }
}

TEST_F(HttpTest, PostFormEncodesTheWholeTextAsUtf8) {
    // Given a single string, PostForm sends it as one escaped text without a key. A space becomes
    // %20 and not a plus sign, the newline becomes %0A, and the two UTF-8 bytes of ü become
    // %C3%BC. The "&" and "=" are escaped too, so the server cannot take them for field
    // separators.
    const std::string record = "{\"message\":\"a b&c=d/ü\",\n\"n\":1}";
    const HttpResult result = RunOne(
        [&](HttpClient::Callback done) { client.PostForm(server.Url("/echo"), record, std::move(done)); });
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body,
              "application/x-www-form-urlencoded\n"
              "%7B%22message%22%3A%22a%20b%26c%3Dd%2F%C3%BC%22%2C%0A%22n%22%3A1%7D");
}

TEST_F(HttpTest, PostFormFieldsArriveDecoded) {
    // The raw body keeps the fields in the order given here. A field with an empty value is still
    // sent, as "empty=", and the "&" and "=" inside the name value are escaped so that they do not
    // split it.
    const HttpClient::Fields fields = {{"name", "Jürgen & co = 1"}, {"score", "10"}, {"empty", ""}};
    const HttpResult raw = RunOne(
        [&](HttpClient::Callback done) { client.PostForm(server.Url("/echo"), fields, std::move(done)); });
    EXPECT_EQ(raw.body,
              "application/x-www-form-urlencoded\n"
              "name=J%C3%BCrgen%20%26%20co%20%3D%201&score=10&empty=");
    const HttpResult decoded = RunOne(
        [&](HttpClient::Callback done) { client.PostForm(server.Url("/fields"), fields, std::move(done)); });
    // The same fields in key order, since the route walks the server's sorted parameters: empty,
    // name, score.
    EXPECT_EQ(decoded.body, "empty=\nname=Jürgen & co = 1\nscore=10\n");
}

TEST_F(HttpTest, PostRawSendsBytesUnchanged) {
    // The length is given because the literal starts with a zero byte, at which a plain conversion
    // would stop. It counts 3 control bytes, 8 letters and spaces, the line ending of 2 and the
    // literal's closing zero, so the body also ends in a zero byte.
    const std::string bytes("\0\x01\xFFraw body\r\n", 14);
    const HttpResult result = RunOne([&](HttpClient::Callback done) {
        client.PostRaw(server.Url("/echo"), bytes, "application/octet-stream", std::move(done));
    });
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "application/octet-stream\n" + bytes);
}

// ---- many requests, callbacks and cancelling ----

TEST_F(HttpTest, ManyRequestsAtOnceEachCompleteOnceOnThePollingThread) {
    constexpr int kRequests = 200;
    std::vector<int> calls(kRequests, 0);
    std::vector<std::string> bodies(kRequests);
    int offThread = 0;
    const auto pollingThread = std::this_thread::get_id();
    for (int i = 0; i < kRequests; ++i) {
        // Holds a space, a two-byte character, "&" and "=", which would cut or split the query if
        // they were not escaped.
        const std::string value = "request " + std::to_string(i) + " ü&=";
        // The index is captured by value because the callback runs after the loop has moved on.
        // Both vectors already have their full size, so answers may arrive in whatever order.
        client.Get(server.Url("/echo?v=" + HttpClient::EscapeQueryValue(value)), [&, i](const HttpResult& r) {
            ++calls[i];
            bodies[i] = r.body;
            if (std::this_thread::get_id() != pollingThread) ++offThread;
        });
    }
    EXPECT_EQ(client.Pending(), kRequests);
    ASSERT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
    EXPECT_EQ(offThread, 0);
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(bodies[i], "request " + std::to_string(i) + " ü&=") << i;
    }
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
    std::vector<std::string> order;
    // A std::function, so that the lambda can call itself by name. It is captured by reference and
    // has to outlive the polling below.
    std::function<void(int)> chain = [&](int step) {
        // The step is captured by value because chain has returned by the time the answer comes.
        // PollUntilIdle must count a request started inside a callback, or it would return after
        // "1" instead of going on to "3".
        client.Get(server.Url("/echo?v=" + std::to_string(step)), [&, step](const HttpResult& result) {
            order.push_back(result.body);
            if (step < 3) chain(step + 1);
        });
    };
    chain(1);
    ASSERT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(HttpTest, CancelAllRunsNoCallbacks) {
    int calls = 0;
    for (int i = 0; i < 10; ++i)
        client.Get(server.Url("/echo?v=x"), [&](const HttpResult&) { ++calls; });
    // Polling once before the cancel means that CancelAll meets requests the client has already
    // begun to work on. The later polls check that no late result slips through.
    client.Poll();
    client.CancelAll();
    EXPECT_EQ(client.Pending(), 0);
    EXPECT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
    client.Poll();
    EXPECT_EQ(calls, 0);
}

// Whichever request finishes first cancels the rest, including ones finished in the same Poll.
TEST_F(HttpTest, CancelAllFromACallbackStopsTheRemainingCallbacks) {
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        // Cancels while the client is still handing out results, so CancelAll has to cope with
        // being called from inside polling.
        client.Get(server.Url("/echo?v=x"), [&](const HttpResult&) {
            ++calls;
            client.CancelAll();
        });
    }
    EXPECT_TRUE(client.PollUntilIdle(kMaxWaitSeconds));
    EXPECT_EQ(calls, 1);
}

// ---- escaping ----

struct EscapeCase {
    // Views with a length, so a row can hold a zero byte. The literals they point to live for the
    // whole run.
    std::string_view raw;
    std::string_view escaped;
};

class EscapeQueryValueTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeQueryValueTest, KeepsUnreservedAndEncodesUtf8Bytes) {
    EXPECT_EQ(HttpClient::EscapeQueryValue(GetParam().raw), GetParam().escaped);
}

// Escaping works byte by byte: the key symbol is four UTF-8 bytes and gives four escapes. The last
// row states its length because a view made from "\0" alone would be empty and repeat the first
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeQueryValueTest,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"AZaz09-._~", "AZaz09-._~"}, EscapeCase{" ", "%20"},
                      EscapeCase{"a+b&c=d", "a%2Bb%26c%3Dd"},
                      EscapeCase{"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
                      EscapeCase{"%", "%25"}, EscapeCase{"ü", "%C3%BC"}, EscapeCase{"🔑", "%F0%9F%94%91"},
                      EscapeCase{"\"\n\t", "%22%0A%09"}, EscapeCase{std::string_view("\0", 1), "%00"}));

}  // namespace
}  // namespace engine
