/*
 * Checks where UI elements land on the screen, given their anchors, pivot, offsets, scale and
 * canvas. Each test builds a small tree with the fixture's builders, sets layout values on a
 * RectTransform and compares what it reports with numbers worked out by hand. Screen rectangles
 * start at the bottom left, with y growing upward. Two tables drive parameterised suites, one for
 * plain layout at scale 1 and one for canvas scaling; the single tests cover nesting, local scale,
 * offsets and an element without a canvas.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;

// The tolerance of a thousandth of a pixel absorbs float rounding and shortened literals: 210
// units at 1.333333 instead of 4/3 are off by less than 0.0001 pixel. EXPECT rather than ASSERT
// lets the other fields still be reported when one is wrong.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One element directly on a 1080 × 1920 canvas at scale 1.
struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Anchors are fractions of the parent's rect: 0 is its left or bottom edge, 1 its right or top
    // edge.
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    // Added to the span between the anchors. With equal anchors it is the size itself; with
    // anchors at 0 and 1, -40 means 40 less than the parent.
    glm::vec2 sizeDelta;
    Rect screen;
};

// WithParamInterface adds the parameter alone, because the fixture already is a gtest test class
// and TestWithParam would bring in a second one.
class RectLayoutTest : public ui_test::UiTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, ScreenRectFollowsAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* rect = Create("Element", &canvas->transform())->AddComponent<RectTransform>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetAnchoredPosition(c.anchoredPosition);
    rect->SetSizeDelta(c.sizeDelta);
    ExpectRect(rect->ScreenRect(), c.screen);
}

// In CentredTopLeftPivot the anchors meet at (540, 960) and the position moves the pivot to (550,
// 940). The pivot is the top-left corner, so the bottom edge is 940 - 100 = 840. In
// StretchWithMargins the width is 1080 - 40 = 1040, and the central pivot splits the missing 40
// into 20 on each side; StretchShiftedByPivot has its pivot at the bottom left, so the position
// (5, 5) is the corner itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    testing::Values(
        LayoutCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        LayoutCase{"CentredTopLeftPivot",
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 1},
                   {10, -20},
                   {200, 100},
                   {550, 840, 200, 100}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 50}, {950, 1830, 100, 50}},
        LayoutCase{
            "StretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        LayoutCase{"StretchShiftedByPivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-40, -100}, {5, 5, 1040, 1820}},
        LayoutCase{"TopStripFullWidth", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        LayoutCase{"BottomHalf", {0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 960}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

class RectTransformTest : public ui_test::UiTest {};

TEST_F(RectTransformTest, NestedRectsLayOutAgainstTheirParent) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* panel = Create("Panel", &canvas->transform())->AddComponent<RectTransform>();
    panel->SetAnchors({0, 1}, {1, 1});  // a strip along the top
    panel->SetPivot({0.5f, 1});
    // Width is 1080 - 100 = 980, centred from x = 50. The anchors share y = 1, so the height is
    // exactly 400, hanging from 1920 down to 1520.
    panel->SetSizeDelta({-100, 400});
    auto* spacer = Create("Spacer", &panel->transform());  // no rect: passed over
    auto* child = Create("Child", &spacer->transform())->AddComponent<RectTransform>();
    child->SetAnchors({0.5f, 0}, {1, 1});  // the right half of the strip
    // The anchors span x 540 to 1030 of the strip, 490 wide. Taking 20 off around the default
    // central pivot leaves 470, starting at 550.
    child->SetSizeDelta({-20, -20});
    ExpectRect(panel->ScreenRect(), {50, 1520, 980, 400});
    ExpectRect(child->ScreenRect(), {550, 1530, 470, 380});
    // The local rect is measured from the element's own pivot, so a central pivot puts its corner
    // at minus half the size.
    ExpectRect(child->rect(), {-235, -190, 470, 380});
}

// The size delta of 10 must have no effect, and the second check needs the rect to follow a
// resolution set after the first read.
TEST_F(RectTransformTest, RootCanvasSpansTheScreenWhateverItsRect) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* own = canvas->gameObject().GetComponent<RectTransform>();
    own->SetSizeDelta({10, 10});
    ExpectRect(own->ScreenRect(), {0, 0, 1080, 1920});
    engine::Screen::SetResolution(720, 1280);
    ExpectRect(own->ScreenRect(), {0, 0, 720, 1280});
}

struct ScaleCase {
    int width;
    int height;
    // Weight between the two screen ratios: 0 takes the width's, 1 the height's.
    float match;
    float scale;
};

class CanvasScaleTest : public ui_test::UiTest, public testing::WithParamInterface<ScaleCase> {};

// The corner element reaches 10 + 200 = 210 units left and 10 + 100 = 110 units down from the
// screen's corner, and each unit is s pixels. At 540 × 960 with s = 0.5 that gives {435, 905, 100,
// 50}.
TEST_P(CanvasScaleTest, ReferenceResolutionIsFittedToTheScreen) {
    const ScaleCase& c = GetParam();
    engine::Screen::SetResolution(c.width, c.height);
    engine::Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // A 200 × 100 element in the top-right corner, 10 units in from the edges.
    auto* rect = Create("Element", &canvas->transform())->AddComponent<RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-10, -10});
    rect->SetSizeDelta({200, 100});
    const float s = c.scale;
    ExpectRect(rect->ScreenRect(), {c.width - 210 * s, c.height - 110 * s, 200 * s, 100 * s});
}

// On 1080 × 2400 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. Halfway between
// them is the geometric mean, sqrt(1.25) = 1.118034, not the average 1.125.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaleTest,
                         testing::Values(ScaleCase{1080, 1920, 0, 1}, ScaleCase{540, 960, 0.5f, 0.5f},
                                         ScaleCase{1080, 2400, 0, 1}, ScaleCase{1080, 2400, 1, 1.25f},
                                         ScaleCase{1080, 2400, 0.5f, 1.118034f},
                                         ScaleCase{1440, 2560, 0, 1.333333f}));

TEST_F(RectTransformTest, ChildOfAScaledCanvasIsInCanvasUnits) {
    engine::Screen::SetResolution(540, 960);
    engine::Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    auto* rect = Create("Full", &canvas->transform())->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // Both screen ratios are 0.5, so the canvas keeps its reference size in units while the
    // element covers half as many pixels each way.
    EXPECT_EQ(rect->size(), glm::vec2(1080, 1920));
    ExpectRect(rect->ScreenRect(), {0, 0, 540, 960});
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotDownTheTree) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* button = Create("Button", &canvas->transform())->AddComponent<RectTransform>();
    button->SetAnchors({0, 0}, {0, 0});
    button->SetPivot({0, 0});
    button->SetAnchoredPosition({100, 100});
    button->SetSizeDelta({200, 100});
    // The pivot is the bottom-left corner, so (100, 100) stays put while the size grows to 200 *
    // 1.5 by 100 * 2.
    button->transform().SetLocalScale({1.5f, 2, 1});
    ExpectRect(button->ScreenRect(), {100, 100, 300, 200});
    auto* icon = Create("Icon", &button->transform())->AddComponent<RectTransform>();
    icon->SetAnchors({1, 1}, {1, 1});
    icon->SetPivot({1, 1});
    icon->SetSizeDelta({50, 50});
    // The icon's corner sits on the button's scaled corner (400, 300), and its 50 units become 75
    // by 100 pixels through the parent's scale.
    ExpectRect(icon->ScreenRect(), {325, 200, 75, 100});
}

TEST_F(RectTransformTest, OffsetsAndScreenPositionMoveTheElement) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* rect = Create("Element", &canvas->transform())->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // Offsets run from each anchor to the matching corner: (0 + 10, 0 + 20) to (1080 - 30, 1920 -
    // 40).
    ExpectRect(rect->ScreenRect(), {10, 20, 1040, 1860});
    EXPECT_EQ(rect->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rect->offsetMax(), glm::vec2(-30, -40));
    // The anchors stay stretched, so a height of 1000 has to come from a delta of 1000 - 1920 =
    // -920.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 1000);
    EXPECT_FLOAT_EQ(rect->size().y, 1000);
    rect->SetScreenPosition({600, 500});
    EXPECT_EQ(rect->ScreenPosition(), glm::vec2(600, 500));
}

TEST_F(RectTransformTest, RectWithoutCanvasIsPlacedOnTheScreen) {
    auto* rect = Create("Loose")->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({10, 10});
    ExpectRect(rect->ScreenRect(), {0, 0, 10, 10});
    EXPECT_EQ(rect->canvas(), nullptr);
}

}  // namespace
