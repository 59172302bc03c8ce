#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::Tweens;

// Writes the position from a timed sequence (phase 5) and reads it back in LateUpdate (phase 8).
class Stage final : public engine::Component {
public:
    int writtenFrame = 0;
    int startFrame = 0;
    float xAtStart = -1;
    float xInLateUpdate = -1;

    engine::Routine PlaceAfterOneFrame() {
        co_await engine::NextFrame();
        transform().SetPosition({5, 0, 0});
        writtenFrame = engine::Time::frameCount();
    }

protected:
    void LateUpdate() override {
        if (engine::Time::frameCount() == writtenFrame) xInLateUpdate = transform().position().x;
    }
};

class TweenFrameOrderTest : public testing_support::EngineTest {};

TEST_F(TweenFrameOrderTest, TweensRunAfterTimedSequencesAndBeforeLateUpdate) {
    engine::GameObject* go = Create("stage");
    auto* stage = go->AddComponent<Stage>();
    StepFrames(1);
    stage->StartRoutine(stage->PlaceAfterOneFrame());
    Tweens::MoveX(go->transform(), 10, 1).SetEase(Ease::Linear).OnStart([stage] {
        stage->startFrame = engine::Time::frameCount();
        stage->xAtStart = stage->transform().position().x;
    });
    StepFrames(1);
    ASSERT_EQ(stage->writtenFrame, 2);
    EXPECT_EQ(stage->startFrame, 2);
    EXPECT_EQ(stage->xAtStart, 5.0f);                      // the tween saw the sequence's write of this frame
    EXPECT_FLOAT_EQ(stage->xInLateUpdate, 5 + 5.0f / 32);  // LateUpdate saw the tween's write
}

}  // namespace
