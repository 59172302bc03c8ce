// engine::HttpClient round trips to a local cpp-httplib server on 127.0.0.1: one request at a time
// (request, answer, callback, then the next), and batches started together and polled until done.
//
// One run (RelWithDebInfo, g++ 12, 15-core machine shared with other builds):
//   GET one at a time        ~0.70 ms   ~1.4 k round trips/s
//   form POST one at a time  ~1.2 ms    ~0.8 k round trips/s
//   GET batch of 8           ~1.0 ms    ~7.8 k requests/s
//   GET batch of 64          ~6.7 ms    ~9.5 k requests/s (at most 8 connections to one host)

#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/Http.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Far above any round trip on the loopback; a batch that does not finish in time is an error.
constexpr double kMaxWaitSeconds = 20;

test::LocalHttpServer& Server() {
    static test::LocalHttpServer server([](httplib::Server& s) {
        s.Get("/ping",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
    });
    return server;
}

void BM_HttpGetRoundTrip(benchmark::State& state) {
    engine::HttpClient client;
    const std::string url = Server().Url("/ping");
    int failures = 0;
    for (auto _ : state) {
        client.Get(url, [&](const engine::HttpResult& result) { failures += result.ok ? 0 : 1; });
        if (!client.PollUntilIdle(kMaxWaitSeconds)) ++failures;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.SetItemsProcessed(state.iterations());
}

void BM_HttpPostFormRoundTrip(benchmark::State& state) {
    engine::HttpClient client;
    const std::string url = Server().Url("/echo");
    const std::string record = R"({"uid":"player-1","level":12,"coins":3400,"message":"a short record"})";
    int failures = 0;
    for (auto _ : state) {
        client.PostForm(url, record,
                        [&](const engine::HttpResult& result) { failures += result.ok ? 0 : 1; });
        if (!client.PollUntilIdle(kMaxWaitSeconds)) ++failures;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.SetItemsProcessed(state.iterations());
}

// `state.range(0)` GETs started at once, then polled until all have answered.
void BM_HttpGetBatch(benchmark::State& state) {
    engine::HttpClient client;
    const std::string url = Server().Url("/ping");
    const auto batch = state.range(0);
    int failures = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i) {
            client.Get(url, [&](const engine::HttpResult& result) { failures += result.ok ? 0 : 1; });
        }
        if (!client.PollUntilIdle(kMaxWaitSeconds)) ++failures;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.SetItemsProcessed(state.iterations() * batch);
}

BENCHMARK(BM_HttpGetRoundTrip)->UseRealTime();
BENCHMARK(BM_HttpPostFormRoundTrip)->UseRealTime();
BENCHMARK(BM_HttpGetBatch)->Arg(8)->Arg(64)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
