// MyJson::JsonDecoder::DecodeText against nlohmann::json::parse on the same two documents.
//
// One run (RelWithDebInfo, g++ 12, shared virtual machine, 10 interleaved repetitions, medians;
// the machine is noisy, about 20-25 % variation between repetitions):
//   RemoteConfig (51 KB):        MyJson 1030 us (48 MB/s)   nlohmann 1473 us (33 MB/s)
//   Army (200 records, 14 KB):   MyJson  218 us (62 MB/s)   nlohmann  401 us (34 MB/s)
// Ratio MyJson time / nlohmann time: 0.70 (remote configuration), 0.54 (army).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/JsonDecoder.h"

namespace {

// An object of many keys like the remote configuration: strings, numbers, arrays of objects and
// JSON texts carried inside strings (with escaped quotes and unicode escapes).
std::string MakeRemoteConfig() {
    std::string text = "{";
    int key = 0;
    auto addKey = [&](const std::string& value) {
        if (key > 0) text += ",";
        text += "\"config_key_" + std::to_string(key++) + "\":" + value;
    };
    while (text.size() < 50 * 1024) {
        addKey("\"ca-app-pub-3940256099942544/" + std::to_string(1000000 + key) + "\"");
        addKey(std::to_string(key * 37 % 1000) + "." + std::to_string(key % 10));
        addKey(key % 2 ? "true" : "false");
        std::string list = "[";
        for (int i = 0; i < 4; ++i) {
            if (i) list += ",";
            list += "{\"id\":" + std::to_string(i) + ",\"name\":\"Level " + std::to_string(i) +
                    "\",\"weight\":" + std::to_string(0.25 * i) + ",\"tags\":[1,2,3]}";
        }
        addKey(list + "]");
        addKey(
            "\"{\\\"interval\\\":30,\\\"enabled\\\":true,\\\"units\\\":[\\\"banner\\\",\\\"inter\\\"],"
            "\\\"title\\\":\\\"Caf\\u00e9 \\u2605\\\"}\"");
        addKey("\"line one\\nline two\\twith tab and \\\"quotes\\\"\"");
    }
    return text + "}";
}

// The saved army: records {typeEnemy, blood, power, armor, originBlood}.
std::string MakeArmy() {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) {
        if (i) text += ",";
        text += "{\"typeEnemy\":" + std::to_string(i % 10 == 9 ? 1 : 0) +
                ",\"blood\":" + std::to_string(100 + i) + ".5,\"power\":" + std::to_string(30 + i % 7) +
                ",\"armor\":" + std::to_string(i % 4) + ",\"originBlood\":" + std::to_string(100 + i) + ".5}";
    }
    return text + "]";
}

const std::string& RemoteConfig() {
    static const std::string text = MakeRemoteConfig();
    return text;
}

const std::string& Army() {
    static const std::string text = MakeArmy();
    return text;
}

void DecodeWithMyJson(benchmark::State& state, const std::string& text) {
    if (MyJson::JsonDecoder::DecodeText(text).IsNull()) {
        state.SkipWithError("document did not decode");
        return;
    }
    for (auto _ : state) {
        MyJson::JsonValue value = MyJson::JsonDecoder::DecodeText(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void DecodeWithNlohmann(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_RemoteConfig_MyJson(benchmark::State& state) {
    DecodeWithMyJson(state, RemoteConfig());
}
void BM_RemoteConfig_Nlohmann(benchmark::State& state) {
    DecodeWithNlohmann(state, RemoteConfig());
}
void BM_Army_MyJson(benchmark::State& state) {
    DecodeWithMyJson(state, Army());
}
void BM_Army_Nlohmann(benchmark::State& state) {
    DecodeWithNlohmann(state, Army());
}

BENCHMARK(BM_RemoteConfig_MyJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteConfig_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Army_MyJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Army_Nlohmann)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
