/*
 * Gives media tests a clean start by resetting the process-wide media state around the engine
 * fixture's own set-up and tear-down.
 */
#pragma once

#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClips.h"
#include "engine/media/AudioJournal.h"
#include "engine/media/AudioListener.h"
#include "engine/media/CameraScreen.h"
#include "engine/media/Material.h"
#include "engine/media/RenderSettings.h"
#include "tests/support/EngineFixture.h"

namespace media_testing {

// The engine fixture with every process-wide media table emptied before and after each test.
class MediaTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        ResetMedia();
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The engine goes first, so whatever its tear-down still writes to the media tables is
        // cleared as well.
        EngineTest::TearDown();
        ResetMedia();
    }

private:
    // A new process-wide media table needs its reset here, or its contents carry over into the
    // next test.
    static void ResetMedia() {
        engine::AudioJournal::Clear();
        engine::AudioListener::Reset();
        engine::AudioClips::Clear();
        engine::AnimationClipTable::Clear();
        engine::AnimatorControllerTable::Clear();
        engine::CameraScreen::Reset();
        engine::MaterialLibrary::Clear();
        engine::RenderSettings::Reset();
    }
};

}  // namespace media_testing
