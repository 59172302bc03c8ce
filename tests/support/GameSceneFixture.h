#pragma once

#include <string>

#include <gtest/gtest.h>

#include "content/scene/GameScene.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Physics.h"
#include "platform/Services.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The game's own scene on in-memory prefs, the content's resources and simulated services, at the
// game's frame rate. The scene is built by `Build()`, so a test can save values first.
class GameSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        services = platform::Services::InstallSimulated();
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    void TearDown() override {
        EngineTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
    }

    void Build() { game = content::BuildGameScene(*scene); }

    // Taps the active element at `path` and lets the frames of the tap pass.
    void Tap(const std::string& path) {
        finger->TapElement(path);
        StepFrames(2);
    }

    [[nodiscard]] static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    decltype(platform::Services::InstallSimulated()) services;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
};

}  // namespace testing_support
