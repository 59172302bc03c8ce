#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/DataServices.h"
#include "engine/data/Http.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PictureBytes.h"

namespace sdk_test {

// The SDK world with HTTP polled each frame and a fresh persistent-data folder.
class ImageTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::AttachDataServices(*scene);
        UseTempResources();
        dataDir = tempRoot / "data";
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir);
    }
    void TearDown() override {
        engine::HttpClient::Main().CancelAll();
        engine::Application::SetPersistentDataPath({});
        SdkTest::TearDown();
    }
    // Steps frames (sleeping a little in between) until `done` holds or `seconds` of wall time pass.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps until nothing is in flight.
    void Drain() {
        StepUntil([] { return engine::HttpClient::Main().Pending() == 0; });
        StepFrames(2);
    }

    std::filesystem::path dataDir;
};

}  // namespace sdk_test
