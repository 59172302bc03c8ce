/*
 * Checks the values, events and pointer behaviour of sliders, input fields, scroll areas, buttons
 * and canvas groups. Some tests call a widget directly; others place it on a canvas and drive it
 * with the scripted finger, so the input passes through the event system first. Listeners append
 * to local lists, which show both what was reported and what stayed silent. A test of the event
 * type itself covers listeners that change the list while it is being called.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::RectTransform;

class WidgetsTest : public ui_test::UiTest {};

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    auto* slider = Create("Slider")->AddComponent<engine::Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    slider->SetMaxValue(20);
    slider->SetMinValue(10);
    EXPECT_FLOAT_EQ(slider->value(), 10) << "raised into the new range";
    slider->SetValue(14.6f);
    slider->SetWholeNumbers(true);
    slider->SetValue(15);
    slider->SetValue(99);
    slider->SetValueWithoutNotify(12);
    // Rounding 14.6 and then setting 15 give a single 15 between them, 99 is cut to the maximum
    // 20, and the silent 12 is missing.
    EXPECT_EQ(seen, (std::vector<float>{10, 14.6f, 15, 20}));
    // The silent change did take effect: (12 - 10) / (20 - 10) = 0.2.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(WidgetsTest, SliderFollowsThePointerAlongItsRect) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    // The track covers x 140 to 940.
    engine::Image* track = MakeImage("Track", canvas, {540, 500}, {800, 40});
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    auto* fill = Create("Fill", &track->transform())->AddComponent<RectTransform>();
    slider->SetFillRect(fill);
    slider->SetMaxValue(100);
    finger->Press({340, 500}).Drag({400, 0}, 4);
    StepFrames(1);
    // The press alone sets the value: (340 - 140) / 800 is a quarter of the range.
    EXPECT_FLOAT_EQ(slider->value(), 25);
    StepFrames(4);
    // Four drag frames bring the finger to x = 740, and 600 / 800 gives 75. The fill shows the
    // same fraction through its right anchor.
    EXPECT_FLOAT_EQ(slider->value(), 75);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    slider->gameObject().AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    // A press at x = 140, the track's left end, would set 0 if the slider still reacted.
    finger->Release().Press({140, 500});
    StepFrames(2);
    EXPECT_FLOAT_EQ(slider->value(), 75) << "a non-interactable group holds it";
}

TEST_F(WidgetsTest, InputFieldLimitsCharactersAndReportsEdits) {
    auto* field = Create("Name")->AddComponent<engine::InputField>();
    auto* shown = Create("Shown")->AddComponent<engine::Text>();
    field->SetTextComponent(shown);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->onValueChanged.AddListener([&changes](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&ends](const std::string& t) { ends.push_back(t); });
    field->SetCharacterLimit(4);
    // The limit counts characters, so four of them keep five bytes here; a cut by bytes would drop
    // the space.
    field->SetText("Zoë Smith");  // ë is two bytes, one character
    EXPECT_EQ(field->text(), "Zoë ");
    EXPECT_EQ(shown->text(), "Zoë ");
    field->SetText("Zoë ");
    field->SetTextWithoutNotify("Bo");
    // Setting the same text again and setting "Bo" silently add nothing to the list.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë "}));
    field->DeactivateInputField();
    EXPECT_TRUE(ends.empty()) << "no edit was open";
    field->ActivateInputField();
    field->DeactivateInputField();
    // The end of an edit reports the current text even though it was not changed during that edit.
    EXPECT_EQ(ends, (std::vector<std::string>{"Bo"}));
}

TEST_F(WidgetsTest, ClickFocusesAnInputField) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* field = MakeImage("Field", canvas, {540, 960})->gameObject().AddComponent<engine::InputField>();
    finger->TapElement("Field");
    // One frame for the press and one for the release.
    StepFrames(2);
    EXPECT_TRUE(field->isFocused());
}

TEST_F(WidgetsTest, ScrollRectDragMovesTheContentWithinItsBounds) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::Image* view = MakeImage("View", canvas, {540, 960}, {600, 400});  // y 760..1160
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    auto* content = Create("Content", &view->transform())->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // The content is 1000 high in a 400 high view, which leaves 600 to scroll. It hangs from the
    // view's top edge at y = 1160.
    content->SetSizeDelta({0, 1000});
    scroll->SetContent(content);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1) << "top edge showing";
    finger->Press({540, 900}).Drag({30, 300}, 3);
    StepFrames(4);
    // The finger ends at y = 1200, above the view's top edge, and the content still follows for
    // the full 300.
    EXPECT_FLOAT_EQ(content->ScreenRect().yMax(), 1160 + 300);
    EXPECT_FLOAT_EQ(content->ScreenRect().x, 240) << "horizontal scrolling is off";
    // The finger is still down, so this continues the same drag. Following it fully would move the
    // content 1300, but the limit is 600, where the bottom edges meet.
    finger->Drag({0, 1000}, 1).Release();
    StepFrames(2);
    EXPECT_FLOAT_EQ(content->ScreenRect().yMin(), 760) << "clamped at the bottom edge";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
    scroll->SetNormalizedPosition({0, 0.5f});
    // Halfway through the 600 puts the top edge 300 above the view's.
    EXPECT_FLOAT_EQ(content->ScreenRect().yMax(), 1160 + 300);
}

TEST_F(WidgetsTest, ButtonCallsItsListenersOnClickWhileInteractable) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage("Ok", canvas, {540, 960})->gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    finger->TapElement("Ok");
    // The first tap has to be finished before the group is switched off, or its click would be
    // blocked too.
    StepFrames(2);
    // The group sits on the canvas, not on the button, so the block has to reach down the tree.
    canvas->gameObject().AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    finger->TapElement("Ok");
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ListenerChangesDuringAnInvocationApplyFromTheNextOne) {
    engine::UiEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the listener is added, because the lambda reads its own id through the
    // reference when it runs.
    int selfId = 0;
    selfId = event.AddListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        // The lambda goes on using its captures after this call, so the event must keep it alive
        // until it returns.
        event.RemoveListener(selfId);
        event.AddListener([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    event.AddListener([&](int v) { calls.push_back("always" + std::to_string(v)); });
    event.Invoke(1);
    event.Invoke(2);
    // "added1" is missing because the new listener joins too late for the first call; "once2" is
    // missing because the removal holds from the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "always1", "always2", "added2"}));
}

TEST_F(WidgetsTest, CanvasGroupsCombineDownTheTree) {
    engine::GameObject* outer = Create("Outer");
    engine::GameObject* inner = Create("Inner", &outer->transform());
    outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* own = inner->AddComponent<engine::CanvasGroup>();
    own->SetAlpha(0.5f);
    // Alpha multiplies down the tree, 0.5 * 0.5, while a single non-interactable group is enough
    // to block what lies below it.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::CombinedAlpha(*inner), 0.25f);
    outer->GetComponent<engine::CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(engine::CanvasGroup::CombinedInteractable(*inner));
    // Cuts the inner object off from the outer group, so its own 0.5 and its own interactable
    // state remain.
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(engine::CanvasGroup::CombinedInteractable(*inner));
    EXPECT_FLOAT_EQ(engine::CanvasGroup::CombinedAlpha(*inner), 0.5f);
    own->SetAlpha(3);
    // Alpha is clamped, so 3 is stored as 1.
    EXPECT_FLOAT_EQ(own->alpha(), 1);
}

}  // namespace
