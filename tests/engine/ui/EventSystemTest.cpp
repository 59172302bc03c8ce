/*
 * Checks which UI object a pointer hits and which handlers then hear about it. A test builds
 * canvases and images, queues steps on a scripted finger and plays them one per frame, so the
 * StepFrames count has to cover the part of the script under test. Recorder components append
 * entries such as "A.down" to the shared journal, and comparing it checks both the events and
 * their order. Tests that are only about picking leave the finger out and call Raycast directly.
 */
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Journal = std::vector<std::string>;
using ui_test::DragRecorder;
using ui_test::PressRecorder;
using ui_test::Recorder;

class EventSystemTest : public ui_test::UiTest {
protected:
    // Plays a whole tap: the first frame delivers the press, the second the release. With one
    // frame fewer the up and click entries would be absent from the journal.
    void Tap(glm::vec2 at) {
        finger->Tap(at);
        StepFrames(2);
    }
};

// Front is created first, so hierarchy order alone would put Back on top; sorting order 5 against
// 0 has to outweigh that. B's absence from the journal also shows that the covered image gets
// nothing.
TEST_F(EventSystemTest, HigherSortingOrderBeatsLaterInHierarchy) {
    engine::Canvas* front = MakeCanvas("Front", 5);
    engine::Canvas* back = MakeCanvas("Back", 0);
    MakeImage("A", front, {500, 500})->gameObject().AddComponent<Recorder>(journal);
    MakeImage("B", back, {500, 500})->gameObject().AddComponent<Recorder>(journal);
    Tap({500, 500});
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"}));
}

TEST_F(EventSystemTest, NestedCanvasSortsByItsRootUnlessItOverrides) {
    engine::Canvas* low = MakeCanvas("Low", 0);
    engine::Canvas* high = MakeCanvas("High", 1);
    engine::Image* holder = MakeImage("Holder", low, {500, 500}, {400, 400});
    // Takes the holder out of the picking, so that the contest is between Nested and Top.
    holder->SetRaycastTarget(false);
    auto* nested = holder->gameObject().AddComponent<engine::Canvas>();
    // Has no effect yet: without the override the nested canvas ranks with its root, 0 against 1
    // for High, and Top wins.
    nested->SetSortingOrder(10);
    MakeImage("Nested", holder, {200, 200})->gameObject().AddComponent<Recorder>(journal);
    MakeImage("Top", high, {500, 500})->gameObject().AddComponent<Recorder>(journal);
    Tap({500, 500});
    EXPECT_EQ(journal.front(), "Top.down");
    // Without this, front() would still return the entry of the first tap.
    journal.clear();
    // From here the canvas's own 10 is compared with High's 1, so Nested wins.
    nested->SetOverrideSorting(true);
    Tap({500, 500});
    EXPECT_EQ(journal.front(), "Nested.down");
}

TEST_F(EventSystemTest, LaterSiblingAndChildrenDrawOnTop) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* first = MakeImage("First", canvas, {500, 500}, {600, 600});
    MakeImage("Second", canvas, {500, 500});
    first->gameObject().AddComponent<Recorder>(journal);
    EXPECT_EQ(events().Raycast({500, 500})->gameObject().name(), "Second");
    // No frame is stepped between the raycasts, so reordering siblings has to change the pick at
    // once.
    first->transform().SetAsLastSibling();
    EXPECT_EQ(events().Raycast({500, 500})->gameObject().name(), "First");
    MakeImage("Child", first, {300, 300});
    EXPECT_EQ(events().Raycast({500, 500})->gameObject().name(), "Child");
    const std::vector<engine::Graphic*> all = events().RaycastAll({500, 500});
    ASSERT_EQ(all.size(), 3u);
    // The list runs front to back: Child lies over its parent First, and both lie over the earlier
    // sibling Second, which comes last.
    EXPECT_EQ(all[2]->gameObject().name(), "Second");
}

// One change to the upper of two overlapping images, and which of them the pointer then hits.
struct SkipCase {
    // Doubles as the suffix of the generated test name, so it must be unique among the cases and
    // free of spaces.
    const char* name;
    std::function<void(engine::Image& top)> change;
    // Name of the object expected under the pointer: Top if it can still be hit, Bottom if the hit
    // test has to pass through to the image behind.
    const char* hit;
};

class RaycastSkipTest : public EventSystemTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkipTest, PicksTheTopmostTargetThatCanBeHit) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Bottom", canvas, {500, 500});
    engine::Image* group = MakeImage("Group", canvas, {500, 500}, {1000, 1000});
    // The group also covers Bottom. As a raycast target it would catch the pointer itself, and the
    // cases that expect Bottom would get Group.
    group->SetRaycastTarget(false);
    engine::Image* top = MakeImage("Top", group, {500, 500});
    // Runs once the whole tree exists, because several changes reach for the parent of the image.
    GetParam().change(*top);
    engine::Graphic* hit = events().Raycast({500, 500});
    // Stops the test here on a miss, since the next line dereferences the hit.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), GetParam().hit);
}

// Puts the CanvasGroup on the image's parent rather than on the image, so the cases check how a
// group acts on its descendants. It calls AddComponent each time, so a case that changes two
// settings keeps the returned reference.
engine::CanvasGroup& GroupOf(engine::Image& top) {
    return *top.transform().parent()->gameObject().AddComponent<engine::CanvasGroup>();
}

// The raycast follows each change without a frame in between, so even a destroyed object has to be
// passed over immediately. The two alpha cases fix the rule that being invisible does not stop an
// image from being hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkipTest,
    testing::Values(
        SkipCase{"Unchanged", [](engine::Image&) {}, "Top"},
        SkipCase{"NotARaycastTarget", [](engine::Image& top) { top.SetRaycastTarget(false); }, "Bottom"},
        SkipCase{"GroupBlocksNoRaycasts", [](engine::Image& top) { GroupOf(top).SetBlocksRaycasts(false); },
                 "Bottom"},
        SkipCase{"TransparentGroupStillBlocks", [](engine::Image& top) { GroupOf(top).SetAlpha(0); }, "Top"},
        SkipCase{"DisabledGroupDoesNotCount",
                 [](engine::Image& top) {
                     engine::CanvasGroup& g = GroupOf(top);
                     g.SetBlocksRaycasts(false);
                     // The setting above would let the pointer through to Bottom; disabling the
                     // group has to cancel it, so Top is hit again.
                     g.SetEnabled(false);
                 },
                 "Top"},
        SkipCase{"InnerGroupIgnoresParents",
                 [](engine::Image& top) {
                     GroupOf(top).SetBlocksRaycasts(false);
                     // The inner group keeps its default of blocking raycasts and cuts off the
                     // outer group's setting, so Top stays hittable.
                     top.gameObject().AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
                 },
                 "Top"},
        SkipCase{"InactiveObject", [](engine::Image& top) { top.gameObject().SetActive(false); }, "Bottom"},
        SkipCase{"InactiveParent",
                 [](engine::Image& top) { top.transform().parent()->gameObject().SetActive(false); },
                 "Bottom"},
        SkipCase{"DisabledImage", [](engine::Image& top) { top.SetEnabled(false); }, "Bottom"},
        SkipCase{"Destroyed", [](engine::Image& top) { engine::Destroy(&top.gameObject()); }, "Bottom"},
        SkipCase{"MovedAway",
                 [](engine::Image& top) {
                     top.rectTransform()->SetAnchoredPosition({900, 900});
                 },
                 "Bottom"},
        SkipCase{"TransparentImageStillHit", [](engine::Image& top) { top.SetAlpha(0); }, "Top"}),
    [](const testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// All three images are stacked under (500, 500) with the label in front. The search for a handler
// starts at the image that was hit and climbs, stopping at the first object with an enabled
// handler, so Outer hears nothing while Button can take the press.
TEST_F(EventSystemTest, DownGoesToTheNearestHandlerUpTheParentChain) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* outer = MakeImage("Outer", canvas, {500, 500}, {800, 800});
    engine::Image* button = MakeImage("Button", outer, {400, 400}, {400, 400});
    engine::Image* label = MakeImage("Label", button, {200, 200});
    outer->gameObject().AddComponent<PressRecorder>(journal);
    button->gameObject().AddComponent<PressRecorder>(journal);
    Tap({500, 500});
    EXPECT_EQ(journal, (Journal{"Button.down", "Button.up"})) << "the label has no handler";
    journal.clear();
    button->gameObject().GetComponent<PressRecorder>()->SetEnabled(false);
    Tap({500, 500});
    EXPECT_EQ(journal, (Journal{"Outer.down", "Outer.up"})) << "a disabled handler is passed over";
    (void)label;
}

// The climb stops at an object, not at a single component: both recorders on it write the same
// entry, hence two identical lines.
TEST_F(EventSystemTest, EveryHandlerOnTheReceivingObjectGetsTheEvent) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* image = MakeImage("Both", canvas, {500, 500});
    image->gameObject().AddComponent<PressRecorder>(journal);
    image->gameObject().AddComponent<Recorder>(journal);
    finger->Press({500, 500});
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"Both.down", "Both.down"}));
}

// The press target is remembered until release. The up event goes to it wherever the finger lifts,
// while the click also requires the release to be over it.
TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheSameTarget) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* a = MakeImage("A", canvas, {300, 500});
    engine::Image* b = MakeImage("B", canvas, {700, 500});
    a->gameObject().AddComponent<Recorder>(journal);
    b->gameObject().AddComponent<Recorder>(journal);
    events().SetDragThreshold(1000);  // so that moving does not start a drag
    finger->Press({300, 500}).MoveTo({700, 500}).Release();
    StepFrames(3);
    EXPECT_EQ(journal, (Journal{"A.down", "A.up"})) << "up goes to the press target, no click";
    journal.clear();
    // Leaving the target on the way does not spoil the click; only the position at release, (310,
    // 490), decides.
    finger->Press({300, 500}).MoveTo({700, 500}).MoveTo({310, 490}).Release();
    StepFrames(4);
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"})) << "back over the target before lifting";
}

TEST_F(EventSystemTest, ClickOverAChildOfTheTargetCounts) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* button = MakeImage("Button", canvas, {500, 500}, {400, 400});
    MakeImage("Icon", button, {300, 200}, {100, 100});
    button->gameObject().AddComponent<Recorder>(journal);
    // Keeps the 100 px move from counting as a drag, so the journal holds press events alone.
    events().SetDragThreshold(1000);
    finger->Press({400, 500}).MoveTo({500, 500}).Release();
    StepFrames(3);
    EXPECT_EQ(journal, (Journal{"Button.down", "Button.up", "Button.click"}));
}

TEST_F(EventSystemTest, PressOnNothingSendsNothing) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas, {300, 500})->gameObject().AddComponent<Recorder>(journal);
    // The press at (900, 1800) finds no target, and passing over A later does not make A one, so
    // even the release above it stays silent.
    finger->Press({900, 1800}).MoveTo({300, 500}).Release();
    StepFrames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Pad", canvas, {500, 500}, {800, 800})->gameObject().AddComponent<Recorder>(journal);
    EXPECT_FLOAT_EQ(events().dragThreshold(), engine::EventSystem::kDefaultDragThreshold);
    // Six steps, six frames. At 506 the finger is 6 px from the press, still under the threshold;
    // at 512 it is 12 px away, so begin and the first drag arrive in the same frame. The number in
    // a drag entry is the movement of that frame, 512 - 506 = 6 and then 520 - 512 = 8, not the
    // distance from the press. Pad takes both press and drag, so it still gets its click, before
    // the end.
    finger->Press({500, 500}).MoveTo({506, 500}).Hold(1).MoveTo({512, 500}).MoveTo({520, 500}).Release();
    StepFrames(6);
    EXPECT_EQ(journal, (Journal{"Pad.down", "Pad.begin", "Pad.drag(6)", "Pad.drag(8)", "Pad.up", "Pad.click",
                                "Pad.end"}))
        << "6 px is under the threshold, 12 px from the press passes it; a still frame sends no drag";
}

TEST_F(EventSystemTest, DragThresholdIsSettable) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Pad", canvas, {500, 500}, {800, 800})->gameObject().AddComponent<DragRecorder>(journal);
    events().SetDragThreshold(3);
    // A move of 4 px passes the new threshold of 3, though it is less than the 6 px that the
    // default tolerates.
    finger->Press({500, 500}).MoveTo({504, 500});
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"Pad.begin", "Pad.drag"}));
}

// Press and drag handlers are looked up separately, each climbing from the hit image. When the
// drag begins on a different object than the press, the press is ended early: Item.up comes right
// after List.begin, with no click, and the release brings only List.end.
TEST_F(EventSystemTest, DragOnAnotherObjectCancelsThePress) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* list = MakeImage("List", canvas, {500, 500}, {800, 800});
    list->gameObject().AddComponent<DragRecorder>(journal);
    MakeImage("Item", list, {400, 400})->gameObject().AddComponent<PressRecorder>(journal);
    finger->Press({500, 500}).Drag({0, 40}, 2).Release();
    StepFrames(4);
    EXPECT_EQ(journal, (Journal{"Item.down", "List.begin", "Item.up", "List.drag", "List.drag", "List.end"}))
        << "the item takes the press, the list above it the drag; lifting sends the item nothing more";
}

// The HUD strip spans y 1680 to 1920, so (540, 1800) is inside and (540, 600) is not. It has no
// handler at all; a graphic under the pointer is enough.
TEST_F(EventSystemTest, PointerOverUiHitTestsTheCurrentPosition) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* hud = MakeImage("Hud", canvas, {540, 1800}, {1080, 240});
    finger->Press({540, 1800});
    StepFrames(1);
    EXPECT_TRUE(events().IsPointerOverGameObject());
    EXPECT_TRUE(engine::EventSystem::current()->IsPointerOverGameObject(0));
    hud->gameObject().SetActive(false);
    EXPECT_FALSE(events().IsPointerOverGameObject()) << "answered now, not at the last dispatch";
    hud->gameObject().SetActive(true);
    finger->MoveTo({540, 600});
    StepFrames(1);
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, HandlerRunsInTheInputPhaseBeforeUpdate) {
    struct Flag final : engine::Component, engine::IPointerDownHandler {
        // Must be set before the first frame is stepped, as both methods dereference it.
        std::vector<std::string>* journal = nullptr;
        void OnPointerDown(const engine::PointerEventData&) override { journal->push_back("down"); }
        void Update() override {
            // Polls the same press through Input, so the journal shows that handler and polling
            // see it in one frame, the handler first.
            if (engine::Input::GetMouseButtonDown(0)) journal->push_back("update");
        }
    };
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Button", canvas, {500, 500})->gameObject().AddComponent<Flag>()->journal = &journal;
    finger->Press({500, 500});
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"down", "update"}));
}

// Closer deactivates its own object in the middle of the down event. The Recorder added after it
// does not get even that event, and the later moves and the release reach nobody.
TEST_F(EventSystemTest, HandlerThatHidesItsPanelEndsTheGestureQuietly) {
    struct Closer final : engine::Component, engine::IPointerDownHandler {
        void OnPointerDown(const engine::PointerEventData&) override { gameObject().SetActive(false); }
    };
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* popup = MakeImage("Popup", canvas, {500, 500});
    popup->gameObject().AddComponent<Closer>();
    popup->gameObject().AddComponent<Recorder>(journal);
    finger->Press({500, 500}).Drag({0, 50}, 2).Release();
    StepFrames(4);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

}  // namespace
