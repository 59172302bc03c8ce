#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/data/DataServices.h"
#include "engine/data/Http.h"
#include "engine/util/MainThreadDispatcher.h"
#include "server/ApiManager.h"
#include "server/BaseApi.h"
#include "tests/sdk/SdkFixture.h"
#include "tools/gameserver/GameServer.h"

namespace server_test {

// A fresh world for the game-server client: the SDK fixture's scene, prefs and simulated services,
// a real local game server on an ephemeral port, the transport on the scene and the HTTP client
// polled by the frame. Requests time out after half a second. Every request object is forgotten at
// the end, so each test starts with fresh singletons and an empty event-log queue.
class ServerTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        Myapi::BaseApi::ResetAllInstances();
        savedBase = Myapi::ApiManager::baseAppUrl;
        savedInstall = Myapi::ApiManager::API_LOG_INSTALL;
        engine::AttachDataServices(*scene);
        engine::HttpClient::Main().SetTimeoutSeconds(0.5);
        server = std::make_unique<gameserver::GameServer>(gameserver::GameServer::Options{});
        ASSERT_TRUE(server->ok());
        Myapi::ApiManager::baseAppUrl = server->BaseUrl();
        Myapi::ApiManager::API_LOG_INSTALL = server->InstallUrl();
        transport = Create("ApiManager")->AddComponent<Myapi::ApiManager>();
    }

    void TearDown() override {
        engine::HttpClient::Main().CancelAll();
        engine::HttpClient::Main().SetTimeoutSeconds(20);
        Myapi::BaseApi::ResetAllInstances();
        if (server) server->Release();
        server.reset();
        Myapi::ApiManager::baseAppUrl = savedBase;
        Myapi::ApiManager::API_LOG_INSTALL = savedInstall;
        SdkTest::TearDown();
    }

    // Steps frames until nothing is in flight or queued for the main thread (at most 5 s of wall time).
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            engine::HttpClient::Main().PollUntilIdle(0.02);
            StepFrames(1);
        } while ((engine::HttpClient::Main().Pending() > 0 ||
                  engine::MainThreadDispatcher::Main().Pending() > 0) &&
                 std::chrono::steady_clock::now() < deadline);
    }

    // Steps frames until `done` holds or `seconds` of wall time have passed.
    template <class Predicate>
    bool SettleUntil(Predicate done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::HttpClient::Main().PollUntilIdle(0.01);
            StepFrames(1);
        }
        return done();
    }

    // The path and query of the n-th request the server answered, without the "/orvi2/" prefix.
    [[nodiscard]] std::string Target(size_t n = 0) const {
        const auto journal = server->Journal();
        if (n >= journal.size()) return "<none>";
        const std::string& target = journal[n].target;
        return target.starts_with("/orvi2/") ? target.substr(7) : target;
    }

    std::string savedBase;
    std::string savedInstall;

    std::unique_ptr<gameserver::GameServer> server;
    Myapi::ApiManager* transport = nullptr;
};

}  // namespace server_test
