#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/util/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "platform/SimulatedAnalytics.h"
#include "platform/SimulatedAndroidPlugin.h"
#include "platform/SimulatedAttribution.h"
#include "platform/SimulatedEngineAnalytics.h"
#include "platform/SimulatedPush.h"
#include "sdk/MutilLanguage.h"
#include "sdk/SdkUtil.h"
#include "tests/support/EngineFixture.h"

namespace sdk_test {

// A fresh world for SDK tests: the engine fixture's scene, fixed clock and log capture, plus an
// in-memory preference store, fresh simulated phone services, the game's content root and no
// string table yet.
class SdkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        sim = platform::Services::InstallSimulated();
        platform::Services::AttachScene(*scene);
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        MutilLanguage::ResetInstance();
        kalvo::sdk::SdkUtil::ForgetAndroidBuildVersion();
    }

    void TearDown() override {
        // Objects first: their OnDestroy still talks to the services.
        EngineTest::TearDown();
        platform::Services::Reset();
        engine::MainThreadDispatcher::Main().Clear();
        MutilLanguage::ResetInstance();
        engine::Resources::Clear();
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        engine::Prefs::Install(nullptr);
        if (!tempRoot.empty()) std::filesystem::remove_all(tempRoot);
    }

    [[nodiscard]] static engine::Prefs& prefs() { return engine::Prefs::Installed(); }

    // A new object named `name` carrying a new T (Awake runs at once).
    template <class T>
    T* Spawn(const char* name) {
        return Create(name)->AddComponent<T>();
    }

    // Waits until every simulated service thread has delivered what it was asked, then runs
    // `frames` frames so the answers handed to the main thread are applied.
    void Settle(int frames = 1) {
        sim.android->WaitIdle();
        sim.push->WaitIdle();
        sim.analytics->WaitIdle();
        StepFrames(frames);
    }

    // Switches the resource root to a fresh temporary folder; `Write` puts texts into it.
    void UseTempResources() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        tempRoot = std::filesystem::temp_directory_path() /
                   ("crowdrun-sdk-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(tempRoot);
        std::filesystem::create_directories(tempRoot);
        engine::Resources::SetRoot(tempRoot);
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = tempRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    platform::SimulatedServices sim;
    std::filesystem::path tempRoot;
};

}  // namespace sdk_test
