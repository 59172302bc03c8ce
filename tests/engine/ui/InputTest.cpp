/*
 * Checks the polled side of input: touches, mouse buttons and screen size as a component would
 * read them. The scripted finger feeds one step per frame, and the static Input and Screen getters
 * are read after the frame has run.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;

class InputTest : public ui_test::UiTest {};

TEST_F(InputTest, TouchFollowsTheFingerThroughItsPhases) {
    finger->Press({10, 20}).Hold(1).MoveTo({15, 20}).Release();
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                   TouchPhase::Ended};
    // A finger that lifts is still reported for one frame, as Ended, so touchCount stays 1 through
    // all four steps and drops to 0 in the frame after.
    for (TouchPhase phase : expected) {
        StepFrames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
    }
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(15, 20));
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchDownHasNoDeltaEvenAfterMovingWhileUp) {
    // The finger travels 200 px between the two steps, but a new touch must not report that jump
    // as its delta.
    finger->MoveTo({100, 100}).Press({300, 100});
    StepFrames(2);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, MissingTouchGivesADefaultAndADebugLine) {
    // With no finger down, index 0 is out of range; the call returns a Canceled touch and logs
    // instead of failing.
    const engine::Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Contains("GetTouch"));
}

TEST_F(InputTest, OnlyThePrimaryButtonIsEverPressed) {
    finger->Press({1, 1});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, PointerIsSampledBeforeUpdate) {
    struct Reader final : engine::Component {
        bool sawDown = false;
        // Latches the value, because the button counts as newly down only in the frame of the
        // press.
        void Update() override { sawDown = sawDown || Input::GetMouseButtonDown(0); }
    };
    auto* reader = Create("reader")->AddComponent<Reader>();
    finger->Press({1, 1});
    StepFrames(1);
    EXPECT_TRUE(reader->sawDown);
}

TEST_F(InputTest, ScreenDefaultsToAPortraitPhoneAndIsSettable) {
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 1080, 1920}));
    engine::Screen::SetResolution(1170, 2532);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 1170, 2532})) << "follows the screen until set";
    // The rectangle is x, y, width, height, so the top edge is 102 + 2329 = 2431.
    engine::Screen::SetSafeArea({0, 102, 1170, 2329});
    EXPECT_EQ(engine::Screen::safeArea().yMax(), 2431);
    // A zero width makes the whole call refused: the previous 1170 stays and a line is logged.
    engine::Screen::SetResolution(0, 100);
    EXPECT_EQ(engine::Screen::width(), 1170);
    EXPECT_TRUE(log.Contains("refused screen size"));
}

TEST_F(InputTest, MultiTouchSwitchIsKept) {
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
}

}  // namespace
