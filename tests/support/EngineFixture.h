#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadDispatcher.h"
#include "engine/util/Random.h"

namespace testing_support {

// A fresh scene for every test: an exactly representable step (1/32 s), a seeded engine random, a
// fixed clock, an empty dispatcher queue and a log capture.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 32.0f;
    static constexpr std::int64_t kEpochMs = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

    void SetUp() override {
        engine::Random::InitState(12345);
        engine::Clock::SetFixed(kEpochMs);
        engine::MainThreadDispatcher::Main().Clear();
        scene = std::make_unique<engine::Scene>();
        scene->SetFixedStep(kStep);
    }

    void TearDown() override {
        scene.reset();
        engine::Clock::UseSystem();
        engine::Random::Reset();
    }

    engine::GameObject* Create(const char* name, engine::Transform* parent = nullptr) {
        return scene->CreateGameObject(name, parent);
    }
    void StepFrames(int n) { scene->StepFrames(n); }

    std::unique_ptr<engine::Scene> scene;
    engine::LogCapture log;
};

}  // namespace testing_support
