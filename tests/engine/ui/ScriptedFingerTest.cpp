/*
 * Checks that actions queued on a scripted finger reach the game as ordinary input, frame by
 * frame. Tests queue actions such as Press, Drag or TapElement, step the scene, then read Input
 * the way game code would. Queued actions are used up as frames are stepped, so the number of
 * steps decides which action is visible. Later tests cover control without the queue, removal of
 * the input source, and taps aimed at an element by name or path.
 */
#include "engine/input/ScriptedFinger.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Input;

// What the game reads in one frame.
struct Frame {
    bool down;
    bool held;
    bool up;
    glm::vec2 position;

    // Compares positions exactly, which works because the expected values are whole pixels.
    friend bool operator==(const Frame&, const Frame&) = default;
};

// gtest finds this by argument lookup and prints readable frames when a comparison fails, instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.position.x << ","
               << f.position.y << "}";
}

class ScriptedFingerTest : public ui_test::UiTest {
protected:
    // Steps `frames` frames and records what Input reports in each.
    std::vector<Frame> Record(int frames) {
        std::vector<Frame> seen;
        for (int i = 0; i < frames; ++i) {
            // Down and up edges last a single frame, so Input has to be read after each step;
            // stepping several frames at once would lose them.
            StepFrames(1);
            seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                            Input::GetMouseButtonUp(0), Input::mousePosition()});
        }
        return seen;
    }
};

TEST_F(ScriptedFingerTest, PressHoldReleaseGiveEdgesInTheirOwnFrames) {
    finger->Press({100, 200}).Hold(2).Release();
    // One frame for the press, two for the hold and one for the release.
    EXPECT_EQ(finger->queuedFrames(), 4);
    // The fifth row goes past the queue's end and shows that the release edge doesn't repeat.
    const std::vector<Frame> expected = {
        {true, true, false, {100, 200}},                                      // touched down
        {false, true, false, {100, 200}},                                     // held
        {false, true, false, {100, 200}},  {false, false, true, {100, 200}},  // lifted where it was
        {false, false, false, {100, 200}},                                    // queue empty: stays up
    };
    EXPECT_EQ(Record(5), expected);
    EXPECT_FALSE(finger->busy());
}

// One queued action and three recorded frames: with the queue empty the finger stays down in
// place, and the down edge shows in the first frame alone.
TEST_F(ScriptedFingerTest, FingerKeepsItsStateBetweenActions) {
    finger->Press({10, 10});
    EXPECT_EQ(Record(3), (std::vector<Frame>{{true, true, false, {10, 10}},
                                             {false, true, false, {10, 10}},
                                             {false, true, false, {10, 10}}}));
}

TEST_F(ScriptedFingerTest, DragIsSpreadEvenlyAndEndsExactlyAtTheDelta) {
    finger->Press({100, 100}).Drag({90, -30}, 3).Release();
    // Uses up the press frame, so the loop below sees just the three drag frames.
    StepFrames(1);
    std::vector<glm::vec2> positions;
    std::vector<glm::vec2> deltas;
    for (int i = 0; i < 3; ++i) {
        StepFrames(1);
        ASSERT_TRUE(Input::GetMouseButton(0));
        ASSERT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
        positions.push_back(Input::mousePosition());
        deltas.push_back(Input::GetTouch(0).deltaPosition);
    }
    // Each frame moves by (90, -30) / 3 = (30, -10), starting from the press at (100, 100).
    EXPECT_EQ(positions, (std::vector<glm::vec2>{{130, 90}, {160, 80}, {190, 70}}));
    EXPECT_EQ(deltas, (std::vector<glm::vec2>{{30, -10}, {30, -10}, {30, -10}}));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release happens where the drag ended, without a further move.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(190, 70));
}

TEST_F(ScriptedFingerTest, DragThatDoesNotDivideEvenlyStillEndsOnTheDelta) {
    finger->Press({0, 0}).Drag({10, 0}, 3);
    // One press frame and three drag frames. A step of 10 / 3 has no exact float value, yet the
    // last position has to come out at 10.
    StepFrames(4);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
}

TEST_F(ScriptedFingerTest, TapIsDownOneFrameAndUpTheNext) {
    finger->Tap({300, 400});
    EXPECT_EQ(Record(3), (std::vector<Frame>{{true, true, false, {300, 400}},
                                             {false, false, true, {300, 400}},
                                             {false, false, false, {300, 400}}}));
}

TEST_F(ScriptedFingerTest, RecordedScriptIsReplayedFrameByFrame) {
    // Each entry is one frame's state, finger down or not and where. The edges aren't in the
    // script; they follow from the change between neighbouring entries, as from the first to the
    // second.
    const engine::PointerScript script = {{false, {5, 5}}, {true, {5, 5}}, {true, {8, 9}}, {false, {8, 9}}};
    finger->Play(script).MoveTo({50, 50});
    EXPECT_EQ(Record(5), (std::vector<Frame>{{false, false, false, {5, 5}},
                                             {true, true, false, {5, 5}},
                                             {false, true, false, {8, 9}},
                                             {false, false, true, {8, 9}},
                                             {false, false, false, {50, 50}}}));
}

TEST_F(ScriptedFingerTest, IdleLiftsAndWaits) {
    finger->Press({1, 1}).Idle(2).Press({2, 2});
    const std::vector<Frame> seen = Record(4);
    // The press takes frame 0 and Idle frames 1 and 2. The first idle frame carries the release,
    // so the second press in frame 3 gives a fresh down edge.
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[2].held);
    EXPECT_TRUE(seen[3].down);
}

TEST_F(ScriptedFingerTest, ImmediateControlShowsInTheNextFrame) {
    finger->SetDown({40, 60});
    // Direct control changes the finger at once, but Input keeps its old reading until a frame
    // samples it.
    EXPECT_FALSE(Input::GetMouseButton(0)) << "not before the next input sample";
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    finger->SetPosition({45, 60});
    StepFrames(1);
    // The delta is taken against the previous frame's sample: (45, 60) - (40, 60).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    finger->SetUp();
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(ScriptedFingerTest, RemovingTheSourceLiftsTheFinger) {
    finger->Press({7, 7});
    StepFrames(1);
    // With no source left the held button must still get its up edge, at the last known position,
    // or the game would see a press that doesn't end.
    scene->System<engine::InputSystem>().SetSource(nullptr);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(7, 7));
}

TEST_F(ScriptedFingerTest, TapElementTapsTheCentreOfTheNamedElement) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("PlayButton", canvas, {540, 300}, {400, 120})
        ->gameObject()
        .AddComponent<ui_test::Recorder>(journal);
    finger->TapElement("PlayButton");
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(540, 300));
    // The tap's second frame lifts the finger on the same element, which completes the click after
    // the up event.
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"PlayButton.down", "PlayButton.up", "PlayButton.click"}));
}

TEST_F(ScriptedFingerTest, TapElementTakesAPathToTellSameNamedElementsApart) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    // Menu and Shop both fill the screen from (0, 0), so the centres given to their children are
    // screen pixels too.
    engine::Image* menu = MakeImage("Menu", canvas, {540, 960}, {1080, 1920});
    engine::Image* shop = MakeImage("Shop", canvas, {540, 960}, {1080, 1920});
    shop->SetRaycastTarget(false);
    MakeImage("Close", menu, {100, 100})->gameObject().AddComponent<ui_test::Recorder>(journal);
    MakeImage("Close", shop, {900, 1800})->gameObject().AddComponent<ui_test::Recorder>(journal);
    // Two objects are called "Close"; the parent in the path picks the one at (900, 1800) over the
    // one at (100, 100).
    finger->TapElement("Shop/Close");
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(900, 1800));
}

TEST_F(ScriptedFingerTest, TapElementLooksTheElementUpWhenTheTapStarts) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* later = MakeImage("Later", canvas, {200, 200});
    later->gameObject().SetActive(false);
    // The hold delays the tap by one frame. The element is inactive when the tap is queued and
    // becomes active before the second step, so the lookup has to happen when the tap begins.
    finger->Hold(1).TapElement("Later");
    StepFrames(1);
    later->gameObject().SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(200, 200));
}

TEST_F(ScriptedFingerTest, TapElementOnAMissingElementLeavesTheFingerAndSaysSo) {
    finger->TapElement("Nowhere");
    // A failed lookup leaves the finger up at its starting position, and the name must appear in
    // the log.
    EXPECT_EQ(Record(2), (std::vector<Frame>{{false, false, false, {0, 0}}, {false, false, false, {0, 0}}}));
    EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
